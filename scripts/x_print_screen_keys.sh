#!/usr/bin/env bash
# The Print screen worked by Tab and Space in a real X server at 1024x768 while the On-Screen
# Instructions show beside it: no key reaches the instructions, so their "Do not show this user
# guide again" stays as it was (it is stored when they are closed, here by a click on their Close).
# A developer's check; not part of ./test.
# Usage: scripts/x_print_screen_keys.sh [PROGRAM_FOLDER]   (default build/app)
#   NOWM=1 runs it without a window manager.
# Needs: Xvfb, xdotool, x11-utils, sqlcipher (and openbox unless NOWM=1). Exits 0 when the setting
# is unchanged and the keys stayed in the program, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
X_DISPLAY_BASE=50
X_SCREEN=1024x768
# Xvfb, openbox, and a first start that lays out the database.
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sqlcipher w2015.mdb >/dev/null <<'SQL'
PRAGMA key = 'mzq7308';
UPDATE LogFile SET Tutorials = '-1';
INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, TELEPHONE)
  VALUES (1, '20-1234567', '', 'ACME', '', '0001', '1 MAIN ST', 'ALBANY', 'NY', '12207', '(518) 555-0100');
INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, ADDRESS1, CITY, STATE, ZIP, COUNTRYCODE, COUNTRYNAME, CHKSSN)
  VALUES (1, 1, '111-22-3331', 'ANN', 'SMITH', '', '5 ELM ST', 'ALBANY', 'NY', '12207', 'US', 'UNITED STATES', -1);
UPDATE PERSON SET NAMELIST = SSN || ' :  ' || LNAME || ', ' || FNAME;
SQL
tutorials() { printf "PRAGMA key='mzq7308';\nSELECT Tutorials FROM LogFile;\n" | sqlcipher "$T/w2015.mdb" | grep -v '^ok$'; }
start_program
shown() { xdotool search --onlyvisible --pid $APP_PID 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | sort | tr '\n' '|'; }
rc=0
xdotool key alt+u; sleep 1; xdotool key Left Left Left; sleep 0.5; xdotool key Return; sleep 4 # Print Forms
xdotool type --delay 100 0001; xdotool key Return; sleep 2                                     # the company
for _ in 1 2 3 4 5; do xdotool key Tab; sleep 0.4; xdotool key space; sleep 0.6; done           # Tab and Space
xdotool key Tab Tab Tab; sleep 0.4; xdotool key space; sleep 0.6
echo "after Tab and Space on the Print screen: $(shown)"
xdotool key Escape; sleep 1.5                                                                  # the Print screen goes
# The instructions' Close, at the bottom of their window on the right of the screen (kept inside the
# screen, at the same place with or without a window manager).
xdotool mousemove 956 719 click 1; sleep 2
after=$(tutorials)
echo "the instructions' setting (-1: shown at the start): $after"
[[ "$after" == -1 ]] || { echo "  a key ticked \"Do not show this user guide again\""; rc=1; }
exit $rc
