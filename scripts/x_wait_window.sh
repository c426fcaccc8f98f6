#!/usr/bin/env bash
# The "Waiting for the printing system..." window in a real X server at 1280x720, against a printing
# system that takes the connection and never answers: the start shows the main window without
# waiting for it; Utilities > Printer Setup lists the printers,
# the waiting window comes up centred on the main window with the X focus in it, Esc (then Enter,
# then a click on its Cancel) ends the wait, and once the message and the printer window are closed
# the X focus is back in the program (never the root window). A developer's check; not part of ./test.
# Usage: scripts/x_wait_window.sh [PROGRAM_FOLDER]   (default build/app)
#   NOWM=1 runs it without a window manager.
# Needs: Xvfb, xdotool, x11-utils, sqlcipher, python3 (and openbox unless NOWM=1). Exits 0 when every
# check held, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
X_DISPLAY_BASE=80
# Xvfb, openbox, and a first start that lays out the database.
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
printf "PRAGMA key = 'mzq7308';\nUPDATE LogFile SET Tutorials = '0';\n" | sqlcipher w2015.mdb >/dev/null
# The printing system that never answers: it takes each connection and reads nothing.
PORT=$((20000 + RANDOM % 20000))
python3 -c "
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', $PORT)); s.listen(16)
held = []
while True:
    c, _ = s.accept(); held.append(c)
" &
pids+=($!)
export CUPS_SERVER="127.0.0.1:$PORT" FILARION_PRINT_LIMIT_MS=60000
start_program
# The program's visible window holding the text, by its size: the waiting window is the smallest.
wait_window() {
  xdotool search --onlyvisible --pid $APP_PID 2>/dev/null | while read -r w; do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$((WIDTH * HEIGHT)) $w $X $Y $WIDTH $HEIGHT"
  done | sort -n | head -1
}
rc=0
# The start asks nothing of the printing system: the main window shows, with no waiting window.
read -r area _ <<<"$(wait_window)"
echo "at the start, the program's smallest window covers $area pixels"
(( area >= 400 * 300 )) || { echo "  a waiting window shows at the start"; rc=1; }
for answer in Escape Return click; do
  xdotool key alt+u; sleep 1; xdotool key Down Down Down; sleep 0.3; xdotool key Return   # Printer Setup
  # The waiting window: the smallest of the program's windows once one smaller than the main window shows.
  for _ in $(seq 1 40); do
    sleep 0.5
    read -r area win x y w h <<<"$(wait_window)"
    (( area < 400 * 300 )) && break
  done
  cx=$((x + w / 2)); cy=$((y + h / 2))
  echo "$answer: the waiting window at ${x},${y} ${w}x${h}, its centre ${cx},${cy}; the focus is in: $(focus)"
  fw=$(focus_window)
  [[ "$(printf '0x%x' "$win")" == "$fw" ]] || { echo "  the waiting window does not have the keyboard"; rc=1; }
  (( cx > 640 - 60 && cx < 640 + 60 && cy > 360 - 60 && cy < 360 + 60 )) || { echo "  not centred on the main window"; rc=1; }
  if [[ $answer == click ]]; then
    xdotool mousemove $cx $((y + h - 20)) click 1
  else
    xdotool key $answer
  fi
  sleep 2
  echo "  after $answer: $(xdotool getwindowfocus getwindowname 2>/dev/null)"
  xdotool key Return; sleep 1.5                         # the message: no printer can be listed
  xdotool key Escape; sleep 1.5                         # the printer window
  f=$(focus)
  echo "  after the message and the printer window: the focus is in: $f"
  [[ $f == program ]] || rc=1
done
grep -qi "error" run.out && { echo "the program's output:"; cat run.out; }
exit $rc
