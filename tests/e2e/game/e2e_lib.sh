# e2e_lib.sh -- shared steps of the end-to-end tests: a private X server, the
# real game, keys through xdotool, checks on screenshots.
#
# Sourced by the test scripts. Every wait polls for a state with a deadline
# that only catches a hang (seconds): a busy machine (a build and other games
# beside the tests) runs the game, the X server and these scripts late, so no
# check counts on how soon something happens. How fast the game answers is
# measured in bench/. Where the game's progress matters (the turn banner
# over, a key read), the tests follow its own frame log.

set -euo pipefail

PEBBLON=${PEBBLON:?set PEBBLON to the game binary}
# The main window's caption between games; in play " - Round N" follows.
CAPTION="Pebblon ${PEBBLON_VERSION:?set PEBBLON_VERSION to the release (ctest sets it)}"
E2E_TMP=$(mktemp -d /tmp/pebblon-e2e.XXXXXX)
XVFB_PID=""
GAME_PID=""
WID=""
# PEBBLON_FRAME_LOG of every game start_game starts: one line per frame
# played, written as the frame ends. Frames run only in play (not during the
# turn banner, a pause, a dialog or between games).
FRAME_LOG="$E2E_TMP/frames.log"
FIELD_W=750
FIELD_H=450
STATUS_H=33

e2e_cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  if [ "${E2E_KEEP:-}" = "" ]; then rm -rf "$E2E_TMP"; else echo "kept $E2E_TMP" >&2; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$DISPLAY" ] && [ -n "$XVFB_PID" ]; then
    import -window root "$E2E_TMP/failure.png" 2>/dev/null || true
    echo "screen at failure: $E2E_TMP/failure.png" >&2
    E2E_KEEP=1
  fi
  exit 1
}

pass() { echo "ok: $*"; }

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

# A private X server on a free display, with a private home for the game's
# settings, runtime folder and no sound card.
start_x() {
  start_xvfb
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_CONFIG_HOME="$E2E_TMP/config"
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  export SDL_AUDIODRIVER=dummy
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# The main window of process $1 (its caption starts with $CAPTION).
find_window() {
  local id
  # --all: without it xdotool takes any window of the process or any so titled.
  id=$(xdotool search --all --onlyvisible --pid "$1" --name "^${CAPTION//./\\.}" 2>/dev/null | head -n1) || true
  [ -n "$id" ] && { WID=$id; return 0; }
  return 1
}

# Starts the game (a child of this shell, so that `wait` sees its exit),
# waits until it has painted its playfield (the frame log's "shown") and
# focuses its main window.
start_game() {
  WID=""
  rm -f "$FRAME_LOG"  # the last game's
  PEBBLON_FRAME_LOG=$FRAME_LOG "$PEBBLON" >"$E2E_TMP/game.out" 2>&1 &
  GAME_PID=$!
  wait_until 10 eval 'find_window "$GAME_PID" || ! running "$GAME_PID"' || fail "the main window did not appear"
  [ -n "$WID" ] && running "$GAME_PID" ||
    fail "the game ended before its window appeared: $(head -c 300 "$E2E_TMP/game.out")"
  wait_until 10 grep -q '^shown ' "$FRAME_LOG" || fail "the game did not paint its playfield"
  focus_game
}

# True once a pulled-down menu of the game shows: it is a window of its own.
menu_open() {
  [ "$(xdotool search --onlyvisible --pid "$GAME_PID" '' 2>/dev/null | wc -l)" -gt "$1" ]
}
# Opens a menu by its access key (alt+g, alt+h ...) and waits until it shows.
open_menu() {
  local before; before=$(xdotool search --onlyvisible --pid "$GAME_PID" '' 2>/dev/null | wc -l)
  xdotool key "$1"
  wait_until 10 menu_open "$before" || fail "the menu of $1 did not open"
}

focus_game() { xdotool windowfocus --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus "$WID"; }

# F2: a one-player game. Waits for its caption, then for its first frame:
# the turn banner is over and the game reads the keys.
new_game() {
  local before; before=$(frames_played)
  xdotool key F2
  wait_until 10 caption_is "$CAPTION - Round 1" || fail "no game after F2 (caption '$(caption)')"
  wait_until 15 played_since "$before" 1 || fail "no frame played 15 s after F2"
}

# The game reads the keyboard once a frame. A key that goes down after a
# frame's read is seen by the next one: a key held until two frames have
# ended since it went down has been read at least once (xdotool returns only
# once the X server has sent the key on). Where a key must be let go in time
# too, x_helper holds it (press, shoot): one program for the whole step,
# since on a busy machine every program a script starts comes late.

# Holds a key down for `seconds`; while the game plays, also until it has
# read the key (two frames). Paused or idle, no frame comes: `seconds` only.
hold() {
  local before
  xdotool keydown "$1"
  before=$(frames_played)
  sleep "$2"
  if [ "$(frames_played)" -gt "$before" ]; then wait_until 10 played_since "$before" 2 || true; fi
  xdotool keyup "$1"
}
# Holds a key down until the game has played `frames` frames (two or more)
# since it went down. Fails, with the key let go, when the game plays none
# for `seconds` (10 by default): the game is over, or stuck. KEY: a keycode
# or Control_L, Left, Right, Up, Down, space, Return, F4.
hold_frames() {
  "${X_HELPER:?set X_HELPER to the x_helper binary}" press "$1" "$2" "$FRAME_LOG" "${3:-10}"
}

# Screenshot (PNG) of the rectangle W x H at X,Y of the main window, as the
# screen shows it; X or Y below 0 count from the right or bottom edge, a W or
# H of 0 reaches that edge. x_helper takes it in one request: a look at a
# missile or a banner that lasts a moment comes in time on a busy machine,
# where import takes a second to start.
shot_window() {
  local out=$1 x=$2 y=$3 w=$4 h=$5
  if [ -n "${X_HELPER:-}" ]; then "$X_HELPER" grab "$WID" "$x" "$y" "$w" "$h" "$out"; return; fi
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  [ "$x" -ge 0 ] || x=$(( WIDTH + x ))
  [ "$y" -ge 0 ] || y=$(( HEIGHT + y ))
  [ "$w" -gt 0 ] || w=$(( WIDTH - x ))
  [ "$h" -gt 0 ] || h=$(( HEIGHT - y ))
  import -window root -crop "${w}x${h}+$(( X + x ))+$(( Y + y ))" +repage "$out"
}

# Screenshot of the playfield alone (the window has its designed size: the
# playfield is the 750 x 450 above the 33-pixel status bar).
shot_field() { shot_window "$1" 0 $(( -STATUS_H - FIELD_H )) "$FIELD_W" "$FIELD_H"; }

shot_status() { shot_window "$1" 0 "-$STATUS_H" 0 "$STATUS_H"; }

# White where the picture is yellow (the colour of the game's texts and
# missiles), black elsewhere.
yellow_mask() { convert "$1" -fuzz 12% -fill black +opaque yellow -fill white -opaque yellow "$2"; }

# The yellow of `image` that the star field `base` does not have, as a mask.
new_yellow() {
  yellow_mask "$1" "$E2E_TMP/_a.png"
  yellow_mask "$2" "$E2E_TMP/_b.png"
  convert "$E2E_TMP/_a.png" "$E2E_TMP/_b.png" -compose minus_src -composite "$3"
}

white_count() { convert "$1" -format '%[fx:round(mean*w*h)]' info:; }

# Bounding box "W H X Y" of the white pixels of a mask ("0 0 0 0" if none).
white_box() {
  if [ "$(white_count "$1")" -eq 0 ]; then echo "0 0 0 0"; return; fi
  convert "$1" -format '%@' info: | sed 's/[x+]/ /g'
}

# Number of pixels in which two pictures differ.
diff_count() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }

crop() { convert "$1" -crop "$2" +repage "$3"; }


# The game's settings file (set once start_x has chosen the config folder).
store_file() { echo "$XDG_CONFIG_HOME/Quillfen/Pebblon.conf"; }

# The value stored under exactly NAME ("" if none).
stored() { sed -n "s/^$1=//p" "$(store_file)"; }

# The main window's own size, "WIDTHxHEIGHT" (no frame: there is no window manager).
window_size() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  echo "${WIDTH}x${HEIGHT}"
}

window_size_is() { [ "$(window_size)" = "$1" ]; }

# The playfield fills the window's width and shows exactly 450 rows between
# the light menu bar and the status bar: the picture is shown one to one.
field_one_to_one() {
  local WINDOW X Y WIDTH HEIGHT SCREEN top
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  [ "$WIDTH" -eq "$FIELD_W" ] || return 1
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/window.png"
  top=$(( HEIGHT - STATUS_H - FIELD_H ))
  row_mean() { convert "$E2E_TMP/window.png" -crop "${WIDTH}x1+0+$1" +repage -format '%[fx:mean]' info:; }
  awk -v above="$(row_mean $(( top - 1 )))" -v first="$(row_mean "$top")" \
      -v last="$(row_mean $(( top + FIELD_H - 1 )))" -v below="$(row_mean $(( top + FIELD_H )))" \
      'BEGIN { exit !(above > 0.5 && first < 0.1 && last < 0.1 && below > 0.5) }'
}

# Closes the main window as the window manager's close box does and waits
# for a clean end.
close_game() {
  "$X_HELPER" close "$WID"
  wait_exit "$GAME_PID" 5 || fail "still running 5 s after the close"
  [ "$EXIT_RC" -eq 0 ] || fail "exit code $EXIT_RC after the close"
  [ -s "$(store_file)" ] || fail "no settings file after the close"
}

# Game > Exit through the menu's access letters (Alt+G, then X), and a clean
# end. $1, when given, comes before a failure's text.
exit_by_menu() {
  open_menu alt+g
  xdotool key x
  wait_exit "$GAME_PID" 5 || fail "${1:+$1: }still running 5 s after Game > Exit"
  [ "$EXIT_RC" -eq 0 ] || fail "${1:+$1: }exit code $EXIT_RC after Game > Exit"
}

# A missile in flight: a few new yellow pixels against the star field saved
# in $E2E_TMP/stars.png.
missile_seen() { shot_field "$E2E_TMP/fire.png" && missile_in "$E2E_TMP/fire.png"; }
missile_in() {
  new_yellow "$1" "$E2E_TMP/stars.png" "$E2E_TMP/fire_y.png"
  local n; n=$(white_count "$E2E_TMP/fire_y.png")
  [ "$n" -ge 4 ] && [ "$n" -le 40 ]
}
# Player 1's score panel (112x31+105+1 of the status bar) differs from the
# one saved in $E2E_TMP/score0c.png.
score_changed() {
  shot_window "$E2E_TMP/score1c.png" 105 $(( 1 - STATUS_H )) 112 31
  [ "$(diff_count "$E2E_TMP/score0c.png" "$E2E_TMP/score1c.png")" -gt 0 ]
}

# The ship sits still in the middle of the field: its square is the same in
# two looks two frames apart (a rock may pass by). Leaves the second look in
# $E2E_TMP/ship2.png.
ship_still() {
  shot_field "$E2E_TMP/s1.png"; wait_frames 2 || return 1; shot_field "$E2E_TMP/s2.png"
  crop "$E2E_TMP/s1.png" 27x27+362+212 "$E2E_TMP/ship1.png"
  crop "$E2E_TMP/s2.png" 27x27+362+212 "$E2E_TMP/ship2.png"
  [ "$(diff_count "$E2E_TMP/ship1.png" "$E2E_TMP/ship2.png")" -eq 0 ]
}

# A line of text one line above the middle of the field, as "Pause" and
# "Game Over" are written: its box (lw lh lx ly) of new yellow against the
# star field saved in $E2E_TMP/stars.png.
one_line() {  # one_line MINWIDTH MAXWIDTH
  shot_field "$E2E_TMP/line.png"
  new_yellow "$E2E_TMP/line.png" "$E2E_TMP/stars.png" "$E2E_TMP/line_y.png"
  read -r lw lh lx ly < <(white_box "$E2E_TMP/line_y.png")
  [ "$lh" -ge 12 ] && [ "$lh" -le 36 ] && [ "$lw" -ge "$1" ] && [ "$lw" -le "$2" ] &&
    [ $(( ly + lh )) -le 232 ] && [ $(( ly + lh )) -ge 205 ]
}

# The game runs: the field changes between two looks 0.2 s apart.
field_changes() {
  shot_field "$E2E_TMP/r1.png"; sleep 0.2; shot_field "$E2E_TMP/r2.png"
  [ "$(diff_count "$E2E_TMP/r1.png" "$E2E_TMP/r2.png")" -gt 0 ]
}

# The field stands still for 0.3 s.
field_still() {
  shot_field "$E2E_TMP/still1.png"; sleep 0.3; shot_field "$E2E_TMP/still2.png"
  [ "$(diff_count "$E2E_TMP/still1.png" "$E2E_TMP/still2.png")" -eq 0 ]
}

# Fires with `key` and looks for the shot: true when a missile shows on the
# field (new yellow against $E2E_TMP/stars.png) or the shot hit a rock at
# once (the score panel differs from $E2E_TMP/score0c.png, when that is
# there: while points go down by themselves only a missile counts); FIRED says
# which. A missile lives 20 frames: a look that came later proves nothing
# when it sees none, and is taken again, with a new shot, until `tries` looks
# (3 by default) came in time. Returns 1 when none of them saw a shot, 2 when
# the game played no frames or 60 s passed without enough looks in time.
fires_with() {
  local key=$1 tries=${2:-3} looked=0 deadline late in_time
  deadline=$(( $(now_ms) + 60000 ))
  FIRED=""
  while [ "$looked" -lt "$tries" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || return 2
    # The key is read in the first or second frame after the press; the look
    # starts four frames later (the missile clear of the ship's square) and
    # `late` frames after the press it has ended. The screen shows a frame
    # no older than two before the look began: the missile, gone after 20
    # frames, is in it if the look ended by frame 19.
    late=$("${X_HELPER:?set X_HELPER to the x_helper binary}" shoot "$key" "$FRAME_LOG" "$WID" \
      0 $(( -STATUS_H - FIELD_H )) "$FIELD_W" "$FIELD_H" "$E2E_TMP/fire.png") || return 2
    in_time=0
    [ "$late" -gt 19 ] || in_time=1
    if missile_in "$E2E_TMP/fire.png"; then
      FIRED="missile in flight: $(white_box "$E2E_TMP/fire_y.png" | awk '{print $1"x"$2" at "$3","$4}')"
      return 0
    fi
    if [ -f "$E2E_TMP/score0c.png" ] && score_changed; then
      FIRED="the shot hit a rock at once: the score changed"; return 0
    fi
    looked=$(( looked + in_time ))
    # Aim elsewhere; the fire key is seen let go before the next shot.
    hold_frames Left 2 || return 2
  done
  return 1
}

# Three shots with Ctrl in a fan: after each, the ship turns left for two
# frames, which also lets the game see the fire key released (it fires only
# on a new press). Fails when no frame comes for 5 s: the game is over.
fire_fan() {
  local shot
  for shot in 1 2 3; do
    hold_frames Control_L 2 5 && hold_frames Left 2 5 || return 1
  done
}

# Plays on until player 1's score is above 0: fans of shots, a look at the
# score panel after each fan, until a shot hits a rock and the panel leaves
# its "0". The three rocks of round 1 are far apart: fired this way, the
# first hit came after 12 shots in the median round and after up to 120 in
# the worst of 300 (pebblon-trace, seeds 1-300). So the fire goes on, all
# round, until a hit; each key held for frames, not for a time, so a busy
# machine thins out nothing. Between fans no key is held, so a game lost
# meanwhile ends (the game waits for its keys let go) and is started again.
# Gives up after 120 s (a hang). A game must be running.
score_points() {
  local deadline=$(( $(now_ms) + 120000 ))
  shot_window "$E2E_TMP/score0c.png" 105 $(( 1 - STATUS_H )) 112 31
  while [ "$(now_ms)" -lt "$deadline" ]; do
    # Three ships lost without a hit (no points, so no prompt): play again.
    if caption_is "$CAPTION"; then new_game; fi
    # A fan cut short by the end of a game may still have scored.
    fire_fan || true
    score_changed && return 0
  done
  return 1
}

# The first visible window of process $1 titled exactly $2, in WIN ("" if none).
# (--all: without it xdotool takes any window of the process or any so titled.)
window_titled() {
  WIN=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1) || true
  [ -n "$WIN" ]
}

# Focuses window $1 and presses key $2 there (through XTEST, as a player would).
key_in() { xdotool windowfocus --sync "$1" >/dev/null 2>&1 || xdotool windowfocus "$1"; xdotool key "$2"; }
