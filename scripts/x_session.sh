# Sourced by the real-X checks: a copy of the program folder APP in a temporary folder (the current
# folder from here on, $T), an Xvfb at X_SCREEN (1280x720 unless set) on a free display from X_DISPLAY_BASE, openbox
# unless NOWM=1 (UP is then the 19 pixels the missing title bar moves everything up, else 0), and
# a first start that lays out the database there; start_program then starts the program itself.
# What it started goes in pids and is ended, with the folder, when the script exits.
T=$(mktemp -d)
cp -a "$APP/." "$T/"
cd "$T"
DNUM=$((X_DISPLAY_BASE + RANDOM % 9))
while [[ -e /tmp/.X11-unix/X$DNUM ]]; do DNUM=$((X_DISPLAY_BASE + RANDOM % 9)); done
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done
  rm -rf "$T"
}
trap cleanup EXIT
Xvfb ":$DNUM" -screen 0 "${X_SCREEN:-1280x720}x24" >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$DNUM"
sleep 2
UP=19
if [[ "${NOWM:-}" != 1 ]]; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  UP=0
fi
FILARION_HOME="$T" QT_QPA_PLATFORM=offscreen timeout 20 ./filarion >/dev/null 2>&1 &
P0=$!
for _ in $(seq 1 80); do [[ -s w2015.mdb ]] && break; sleep 0.25; done
sleep 2
kill $P0 2>/dev/null
wait $P0 2>/dev/null
# Starts the program on the X server (once the script has set up its database) and waits for its
# window: APP_PID is its process, ROOT the root window, ours lists the program's windows.
start_program() {
  FILARION_HOME="$T" XDG_CONFIG_HOME="$T/config" ./filarion >run.out 2>&1 &
  APP_PID=$!
  pids+=($APP_PID)
  sleep 8
  ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
}
ours() { xdotool search --pid $APP_PID 2>/dev/null | while read -r w; do printf '0x%x\n' "$w"; done; }
# Where the X focus is: "program", "root" or "elsewhere". The focus window, or a child of it (a
# window manager's frame holds the program's window).
focus_window() { xdotool getwindowfocus 2>/dev/null | xargs printf '0x%x' 2>/dev/null; }
focus() {
  local f
  f=$(focus_window)
  if [[ -z "$f" || "$f" == "$ROOT" || "$f" == 0x1 || "$f" == 0x0 ]]; then echo root; return; fi
  if ours | grep -qix "$f"; then echo program; return; fi
  for c in $(xwininfo -children -id "$f" 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    if ours | grep -qix "$c"; then echo program; return; fi
  done
  echo elsewhere
}
