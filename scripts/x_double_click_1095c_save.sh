#!/usr/bin/env bash
# The 1095-C's Save double-clicked in a real X server at 1280x720: the form of the employee picked
# is saved once, and the next employee's form, which the save moves on to, is left alone (no
# message about it comes up). A developer's check; not part of ./test.
# Usage: scripts/x_double_click_1095c_save.sh [PROGRAM_FOLDER] [MS_APART]   (default build/app, 30)
#   NOWM=1 runs it without a window manager (the main window has no title bar then).
# Needs: Xvfb, xdotool, sqlcipher (and openbox unless NOWM=1). Exits 0 when one form was saved and
# no message window came up, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
APART=${2:-30}
X_DISPLAY_BASE=60
# Xvfb, openbox, and a first start that lays out the database.
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sqlcipher w2015.mdb >/dev/null <<'SQL'
PRAGMA key = 'mzq7308';
UPDATE LogFile SET Tutorials = '0';
INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, TELEPHONE)
  VALUES (1, '20-1234567', '', 'ACME', '', '0001', '1 MAIN ST', 'ALBANY', 'NY', '12207', '(518) 555-0100');
INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, ADDRESS1, CITY, STATE, ZIP, COUNTRYCODE, COUNTRYNAME, CHKSSN)
  VALUES (1, 1, '111-22-3331', 'ANN', 'SMITH', '', '5 ELM ST', 'ALBANY', 'NY', '12207', 'US', 'UNITED STATES', -1),
         (2, 1, '111-22-3332', 'BOB', 'JONES', '', '5 ELM ST', 'ALBANY', 'NY', '12207', 'US', 'UNITED STATES', -1);
UPDATE PERSON SET NAMELIST = SSN || ' :  ' || LNAME || ', ' || FNAME;
SQL
start_program
forms() { printf "PRAGMA key='mzq7308';\nSELECT count(*) FROM [1095C] WHERE FINISHED <> 0;\n" | sqlcipher "$T/w2015.mdb" | grep -v '^ok$'; }
windows() { xdotool search --onlyvisible --pid $APP_PID 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | sort | tr '\n' '|'; }
click() { xdotool mousemove "$1" $(($2 - UP)) click 1; sleep "${3:-1}"; }
click 283 27; click 313 87 3                                                   # Forms > 1095-C
click 260 91; xdotool key Return; sleep 2                                      # the company
click 90 158 2                                                                 # Ann
click 946 391; xdotool type --delay 80 "01"; sleep 0.5                         # plan start month
click 480 452; xdotool key --delay 150 Down Return; sleep 0.8                  # line 14: 1A
click 480 556; xdotool key --delay 150 Down Down Down Return; sleep 0.8        # line 16: 2C
xdotool key Escape; sleep 0.5
before=$(windows)
xdotool mousemove 936 $((646 - UP)) click --repeat 2 --delay "$APART" 1; sleep 4 # Save, double-clicked
saved=$(forms)
after=$(windows)
echo "after a double click ${APART} ms apart on Save: $saved form(s) saved; windows before: $before after: $after"
[[ "$saved" == 1 && "$after" == "$before" ]]
