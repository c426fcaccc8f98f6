#!/usr/bin/env bash
# Previews and the help window opened by keys alone in a real X server at 1024x768: from the
# Reports window, Help opens the help window and View / Print the previews of the Master Database
# Report; each takes the keyboard as it opens (the X focus is in it), Esc closes the one in front,
# and the keyboard is then back in the window that opened it: the next preview, then the main
# window, where Esc closes the Reports window. A developer's check; not part of ./test.
# Usage: scripts/x_preview_keys.sh [PROGRAM_FOLDER]   (default build/app)
#   NOWM=1 runs it without a window manager.
# Needs: Xvfb, xdotool, x11-utils, sqlcipher (and openbox unless NOWM=1). Exits 0 when the keys
# went where they were aimed at every step, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
X_DISPLAY_BASE=80
X_SCREEN=1024x768
# Xvfb, openbox, and a first start that lays out the database.
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sqlcipher w2015.mdb >/dev/null <<'SQL'
PRAGMA key = 'mzq7308';
UPDATE LogFile SET Tutorials = '0';
INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, TELEPHONE)
  VALUES (1, '20-1234567', '', 'ACME', '', '0001', '1 MAIN ST', 'ALBANY', 'NY', '12207', '(518) 555-0100');
SQL
start_program
# The title of the program's window with the X focus (a window manager's frame holds it), or
# "root" / "elsewhere".
focused() {
  local f
  f=$(xdotool getwindowfocus 2>/dev/null | xargs printf '0x%x' 2>/dev/null)
  if [[ -z "$f" || "$f" == "$ROOT" || "$f" == 0x1 || "$f" == 0x0 ]]; then echo root; return; fi
  for w in "$f" $(xwininfo -children -id "$f" 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    if ours | grep -qix "$w"; then xdotool getwindowname "$((w))"; return; fi
  done
  echo elsewhere
}
shown() { xdotool search --onlyvisible --pid $APP_PID 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | sort | tr '\n' '|'; }
MAIN="2015 Filarion by Quorvane"
rc=0
# The keyboard is in the window titled $2 (a pattern) after step $1.
expect() {
  local f
  f=$(focused)
  echo "$1: the keys go to: $f (shown: $(shown))"
  # shellcheck disable=SC2053
  [[ $f == $2 ]] || { echo "  expected: $2"; rc=1; }
}
xdotool key alt+u; sleep 1; xdotool key Left; sleep 0.5; xdotool key Return; sleep 3  # Reports
expect "the Reports window open" "$MAIN"
xdotool key Down; sleep 1                                                             # Master Database Report
xdotool key Tab; sleep 0.4; xdotool key Tab; sleep 0.4; xdotool key space; sleep 3    # Help
expect "the help window open" "Reports"
xdotool key Escape; sleep 1.5
expect "after Esc on the help window" "$MAIN"
xdotool key Tab; sleep 0.4; xdotool key space; sleep 5                                # View / Print
expect "the previews open" "Preview - *"
first=$(focused)
xdotool key Escape; sleep 1.5
expect "after Esc on the preview in front" "Preview - *"
[[ $(focused) != "$first" ]] || { echo "  the preview closed still has the keys"; rc=1; }
xdotool key Escape; sleep 1.5
expect "after Esc on the other preview" "$MAIN"
[[ $(shown) == "$MAIN|" ]] || { echo "  a preview is still open"; rc=1; }
# Esc now closes the Reports window: Tab and Space then open nothing.
xdotool key Escape; sleep 1.5
xdotool key Tab; sleep 0.4; xdotool key Tab; sleep 0.4; xdotool key space; sleep 3
expect "after Esc on the Reports window, Tab and Space" "$MAIN"
[[ $(shown) == "$MAIN|" ]] || { echo "  the Reports window took the keys after Esc"; rc=1; }
exit $rc
