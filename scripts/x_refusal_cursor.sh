#!/usr/bin/env bash
# The cursor after a refusal, in a real X server: a 1095-B's save is refused for the issuer's ZIP
# code, Enter in the issuer's ZIP code opens Edit Company, the ZIP code typed there and Save is
# refused for the contact name. Once that message is answered (by Return, or by a click on its OK),
# "Ada Lin" is typed and Save clicked: the keys went into the contact box, and the company is stored
# with its contact. A developer's check; not part of ./test.
# Usage: scripts/x_refusal_cursor.sh [PROGRAM_FOLDER] [key|mouse]   (default build/app, key)
#   NOWM=1 runs it without a window manager.
# Needs: Xvfb, xdotool, xwininfo, sqlcipher (and openbox unless NOWM=1). Exits 0 when the company was stored
# with the ZIP code and the contact typed, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
ANSWER=${2:-key}
X_DISPLAY_BASE=50
# Xvfb, openbox, and a first start that lays out the database.
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sqlcipher w2015.mdb >/dev/null <<'SQL'
PRAGMA key = 'mzq7308';
UPDATE LogFile SET Tutorials = '0';
INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, TELEPHONE, COUNTRYCODE, COUNTRYNAME)
  VALUES (7, '20-1234567', '', 'ACME', '', '0001', '1 Main St', '', 'Albany', 'NY', '', '(518) 555-0100', 'US', 'UNITED STATES');
INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, MNAME, LNAME, SUFFIX, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, COUNTRYCODE, COUNTRYNAME, PROVINCE, POSTALCODE, CHKSSN)
  VALUES (1, 7, '222-33-4442', 'Ann', '', 'Lee', '', '', '5 Elm St', '', 'Troy', 'NY', '12180', 'US', 'UNITED STATES', '', '', -1);
UPDATE PERSON SET NAMELIST = SSN || ' :  ' || LNAME || ', ' || FNAME;
SQL
company() { printf "PRAGMA key='mzq7308';\nSELECT ZIP || '|' || IFNULL(CONTACTNAME, '') FROM COMPANY;\n" | sqlcipher "$T/w2015.mdb" | grep -v '^ok$'; }
start_program
for _ in $(seq 1 60); do xdotool search --onlyvisible --name "Filarion" >/dev/null 2>&1 && break; sleep 0.5; done
sleep 3
click() { xdotool mousemove "$1" $(($2 - UP)) click 1; sleep "${3:-1}"; }
# Answers the message box titled $1: Return, or a click on its OK (the box's lower right corner).
answer() {
  if [[ "$ANSWER" == mouse ]]; then
    local w
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
    [[ -z "$w" ]] && { echo "no message titled $1"; return 1; }
    local x y w_ h
    x=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $4}')
    w_=$(xwininfo -id "$w" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$w" | awk '/Height:/ {print $2}')
    xdotool mousemove $((x + w_ - 52)) $((y + h - 23)) click 1
  else
    xdotool key Return
  fi
  sleep 3
}
click 283 27 2; click 310 67 4           # Forms > 1095-B
click 15 91 2
click 260 91 2; click 100 108 4          # the company
click 80 158 4                           # Ann: a new form
click 1115 185 2; xdotool type --delay 150 "03041980"; sleep 1      # date of birth
click 785 253 2; xdotool key --delay 400 Down Down Return; sleep 2  # box 8: B
click 407 121 3; click 819 218 2         # Part IV: line 23 all year
click 749 561 4                          # Save: the issuer's ZIP code is refused
answer "1095-B"
xdotool key Return; sleep 6              # Enter in the issuer's ZIP code: Edit Company
answer "Company Data"                    # "Incomplete Information."
click 888 440 2; xdotool type --delay 150 "12207"; sleep 1
click 885 562 4                          # Save: the contact is refused
answer "Company Data"
xdotool type --delay 150 "Ada Lin"; sleep 2
click 885 562 4                          # Save
xdotool key Return; sleep 3              # the saved notice (or the same refusal again)
after=$(company)
echo "answered by $ANSWER$([[ "${NOWM:-}" == 1 ]] && echo ', no window manager'): the company's ZIP code and contact are $after"
[[ "$after" == "12207|Ada Lin" ]]
