# dialogs_lib.sh -- finding and answering the game's dialogs under Wine.
# Sourced after wine_e2e_lib.sh (start_x has set DISPLAY).

# The X window of the top-level window captioned exactly $1, else nothing.
dialog_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Waits until the window captioned $1 shows, activates it and sets DIALOG.
wait_dialog() {
  wait_until 20 dialog_window "$1" >/dev/null || fail "no \"$1\" dialog"
  DIALOG=$(dialog_window "$1")
  xdotool windowactivate --sync "$DIALOG" 2>/dev/null || xdotool windowfocus --sync "$DIALOG"
}

# Waits until the window captioned $1 has gone.
wait_dialog_gone() {
  wait_until 20 bash -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1" \
    || fail "the \"$1\" dialog stayed open"
}

# Keys to the window with the focus.
keys() { xdotool key --clearmodifiers --delay 80 "$@"; }
