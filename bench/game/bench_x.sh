# bench_x.sh -- sourced by the game benchmarks: a private folder, a private
# X server and a private home for the game under "$tmp".

# bench_begin NAME: the private folder in $tmp. At exit the game ($game) and
# the X server ($xvfb) are killed and the folder removed; a script with more
# to stop defines bench_more_cleanup, which runs in between.
bench_begin() {
  tmp=$(mktemp -d "/tmp/pebblon-$1.XXXXXX")
  xvfb=""
  game=""
  trap bench_cleanup EXIT
}
bench_cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null || true
  if declare -F bench_more_cleanup >/dev/null; then bench_more_cleanup; fi
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}

# start_bench_x WIDTHxHEIGHT: Xvfb with a screen of that size on a free
# display (its process in $xvfb), DISPLAY and the game's folders set. The
# server runs in a session of its own, as a desktop's X server is no part of
# the game's: the kernel shares the CPU between sessions first.
start_bench_x() {
  setsid Xvfb -displayfd 5 -screen 0 "$1x24" -noreset -nolisten tcp -nolisten unix 5>"$tmp/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$tmp/display")"
  export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" SDL_AUDIODRIVER=dummy
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"; chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# alive PID: the process runs (a zombie has ended; it only waits to be reaped).
alive() { local s; s=$(cat "/proc/$1/stat" 2>/dev/null) || return 1; s=${s##*) }; [ "${s:0:1}" != Z ]; }

# main_window PID: the id of the game's main window once it shows, within
# 10 s ("" if it never does). --all: a window of that process and so titled.
main_window() {
  local id=""
  for _ in $(seq 200); do
    id=$(xdotool search --all --onlyvisible --pid "$1" --name '^Pebblon 2\.11' 2>/dev/null | head -n1) || true
    [ -n "$id" ] && break
    sleep 0.05
  done
  echo "$id"
}
