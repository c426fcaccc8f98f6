#!/usr/bin/env bash
# Backup/Restore in a real X server at 1280x720, by keys alone: after the restore's question is
# answered by Esc, and after Restore's file dialog and Backup's save box are closed by Esc, the X
# focus must be in one of the program's windows (never the root window); a name then typed into
# Backup's save box is where the backup goes. A developer's check; not
# part of ./test.
# Usage: scripts/x_esc_dialog_focus.sh [PROGRAM_FOLDER]   (default build/app)
#   NOWM=1 runs it without a window manager.
# Needs: Xvfb, xdotool, x11-utils, sqlcipher (and openbox unless NOWM=1). Exits 0 when the focus
# came back after every box and dialog, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
X_DISPLAY_BASE=70
# Xvfb, openbox, and a first start that lays out the database.
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
printf "PRAGMA key = 'mzq7308';\nUPDATE LogFile SET Tutorials = '0';\n" | sqlcipher w2015.mdb >/dev/null
start_program
shown() { xdotool search --onlyvisible --pid $APP_PID 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | sort | tr '\n' '|'; }
rc=0
check() { local f; f=$(focus); echo "$1: the focus is in: $f"; [[ $f == program ]] || rc=1; }
xdotool key alt+u; sleep 1; xdotool key Return; sleep 3                        # Utilities > Backup/Restore Database
xdotool key Tab Tab; sleep 0.5; xdotool key space; sleep 2                     # Restore
echo "the restore's question: $(shown)"
xdotool key Escape; sleep 2                                                     # ... Cancel
check "after Esc on the restore's question"
xdotool key space; sleep 2; xdotool key Return; sleep 3                         # Restore again, OK
echo "restore's file dialog: $(shown)"
xdotool key Escape; sleep 2
check "after Esc on Restore's file dialog"
xdotool key shift+Tab; sleep 0.5; xdotool key space; sleep 3                   # Back up
echo "backup's save box: $(shown)"
xdotool key Escape; sleep 2
check "after Esc on Backup's save box"
# Backup/Restore went with the save box. Back up again, a name typed at once into the save box: the backup goes there, as in the other
# save boxes, and the program says so.
xdotool key alt+u; sleep 1; xdotool key Return; sleep 3                        # Backup/Restore again
xdotool key Tab; sleep 0.5; xdotool key space; sleep 3                          # Back up
xdotool type --delay 20 "typed name"; xdotool key Return; sleep 6
echo "after a typed name in Backup's save box: $(shown) Backup holds: $(ls Backup | tr '\n' ' ')"
[[ -f "Backup/typed name.bkp" ]] || { echo "the typed name was not taken"; rc=1; }
exit $rc
