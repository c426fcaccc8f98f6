#!/usr/bin/env bash
# A name typed into the 1095-B holder's first-name box in a real X server: the first key opens Edit
# Policy Holder, and the keys after it come while that screen loads and comes up. The program goes
# on, and none of those keys reaches the screen (they were typed before it could be seen): its
# Save then stores the holder as he was. A developer's check; not part of ./test.
# Usage: scripts/x_holder_name_keys.sh [PROGRAM_FOLDER] [KEYS] [MS_APART]   (default build/app, "Ann 42", 40)
#   NOWM=1 runs it without a window manager; X_SCREEN=1024x768 sets the screen (1280x720 unless set).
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
xdotool type --delay "$APART" "$KEYS"
sleep 3
if ! kill -0 $APP_PID 2>/dev/null; then
  wait $APP_PID; echo "the program ended (exit status $?)"; tail -20 run.out; exit 1
fi
E=$(xdotool search --onlyvisible --name "Edit Policy Holder" 2>/dev/null | head -1)
if [[ -z "$E" ]]; then echo "Edit Policy Holder did not open"; exit 1; fi
EX=$(xwininfo -id "$E" | awk '/Absolute upper-left X/ {print $4}')
EY=$(xwininfo -id "$E" | awk '/Absolute upper-left Y/ {print $4}')
xdotool mousemove $((EX + 402)) $((EY + 247)) click 1   # its Save
sleep 3
kill -0 $APP_PID 2>/dev/null || { echo "the program ended on Save"; exit 1; }
after=$(holder)
echo "keys '$KEYS' ${APART} ms apart: holder before $before, after $after"
[[ "$before" == "$after" ]]
