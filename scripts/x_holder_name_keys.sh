#!/usr/bin/env bash
# A name typed into the 1095-B holder's first-name box in a real X server: the first key opens Edit
# Policy Holder, and the keys after it come while that screen loads, comes up and is on the screen.
# The program goes on, and none of those keys reaches the screen (a run begun before it could be
# seen, however long it goes on at that pace): its Save then stores the holder as he was. By default
# the screen was opened and closed once before (a key, then Esc after a pause), as by a user who
# edited the holder earlier: it then comes up sooner, while the run is still coming. A developer's
# check; not part of ./test.
# Usage: scripts/x_holder_name_keys.sh [PROGRAM_FOLDER] [KEYS] [MS_APART]   (default build/app, "Ann 42", 40)
#   FRESH=1 types the keys at the screen's first opening; NOWM=1 runs it without a window manager;
#   X_SCREEN=1024x768 sets the screen (1280x720 unless set).
# Needs: Xvfb, xdotool, xwininfo, sqlcipher (and openbox unless NOWM=1). Exits 0 when the program is
# still running and the holder stored is unchanged, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
KEYS=${2:-Ann 42}
APART=${3:-40}
X_DISPLAY_BASE=70
# Xvfb, openbox, and a first start that lays out the database.
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sqlcipher w2015.mdb >/dev/null <<'SQL'
PRAGMA key = 'mzq7308';
UPDATE LogFile SET Tutorials = '0';
INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, TELEPHONE)
  VALUES (7, '20-1234567', '', 'ACME & SONS, INC.', '', '0001', '1 Main St.', '', 'Albany', 'NY', '12207-1234', '(518) 555-0100');
INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, MNAME, LNAME, SUFFIX, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, COUNTRYNAME, PROVINCE, POSTALCODE, CHKSSN)
  VALUES (1, 7, '222-33-4442', 'Ann', '', 'Lee', '', '', '5 Elm St', 'Apt 2', 'Troy', 'NY', '12180', '', '', '', -1);
SQL
holder() { printf "PRAGMA key='mzq7308';\nSELECT SSN || '|' || FNAME || '|' || LNAME FROM PERSON;\n" | sqlcipher "$T/w2015.mdb" | grep -v '^ok$'; }
before=$(holder)
start_program
click() { xdotool mousemove "$1" $(($2 - UP)) click 1; sleep "${3:-1}"; }
click 283 27; click 310 67 3     # Forms > 1095-B
click 15 91 1.5                  # the company and employee list in front (a narrow screen hides it)
click 260 91; click 100 108 2    # the company
click 80 158 2                   # the holder: the cursor is in the first-name box
running() {
  kill -0 $APP_PID 2>/dev/null && return 0
  wait $APP_PID; echo "the program ended (exit status $?)"; tail -20 run.out; exit 1
}
holder_screen() { xdotool search --onlyvisible --name "Edit Policy Holder" 2>/dev/null | head -1; }
corner() { xwininfo -id "$1" | awk "/Absolute upper-left $2/ {print \$4}"; }
when="at its first opening"
if [[ "${FRESH:-}" != 1 ]]; then
  when="after it was opened once"
  xdotool type "x"; sleep 3; running
  E=$(holder_screen)
  if [[ -z "$E" ]]; then echo "Edit Policy Holder did not open on the first key"; exit 1; fi
  xdotool key Escape; sleep 2        # after a pause: its Cancel
  E=$(holder_screen)
  [[ -n "$E" ]] && { xdotool mousemove $(($(corner "$E" X) + 191)) $(($(corner "$E" Y) + 247)) click 1; sleep 2; }
  if [[ -n "$(holder_screen)" ]]; then echo "Edit Policy Holder did not close"; exit 1; fi
  # The cursor is back in the first-name box (a click there would open the screen itself).
fi
xdotool type --delay "$APART" "$KEYS"
sleep 3
running
E=$(holder_screen)
if [[ -z "$E" ]]; then echo "Edit Policy Holder did not open"; exit 1; fi
xdotool mousemove $(($(corner "$E" X) + 402)) $(($(corner "$E" Y) + 247)) click 1   # its Save
sleep 3
kill -0 $APP_PID 2>/dev/null || { echo "the program ended on Save"; exit 1; }
after=$(holder)
# The Save's message answered after a pause: a save that took closes the screen, one that refused
# what the keys left in a box (a message saying so) leaves it open, having stored nothing either.
xdotool key Return; sleep 2
running
left=$([[ -n "$(holder_screen)" ]] && echo "; Edit Policy Holder still open after its Save (refused)")
echo "keys '$KEYS' ${APART} ms apart, $when ($([[ "${NOWM:-}" == 1 ]] && echo "no window manager" || echo openbox)):" \
  "holder before $before, after $after$left"
[[ "$before" == "$after" && -z "$left" ]]
