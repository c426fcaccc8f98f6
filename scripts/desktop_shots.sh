#!/usr/bin/env bash
# Pictures of the program's screens as a user meets them: a real X server (Xvfb) at 1280x720 with a
# window manager (openbox), the built program started over a throw-away program folder that holds
# one company with employees and forms, and its menus driven with xdotool. PNGs go to /tmp/shots
# (or $SHOTS). A developer's tool for looking at layouts; not part of ./test.
#   scripts/desktop_shots.sh [build folder]     default build/test (configured with FILARION_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/test}
SHOTS=${SHOTS:-/tmp/shots}
DISPLAY_NUMBER=${DISPLAY_NUMBER:-97}

need=()
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool import:imagemagick xwininfo:x11-utils sqlcipher:sqlcipher; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || need+=("${tool#*:}")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

cmake --build "$BUILD" -j 4 --target filarion aca_delivered_database >/dev/null

# The program folder: the resources, and the delivered database with one company, its employees
# and a finished 1095-C and 1095-B for the first of them.
HOME_DIR=$(mktemp -d /tmp/filarion-shots.XXXXXX)
cp -a resources/. "$HOME_DIR/"
cp "$BUILD/delivered/w2015.mdb" "$HOME_DIR/w2015.mdb"
sqlcipher "$HOME_DIR/w2015.mdb" >/dev/null <<'SQL'
PRAGMA key = 'mzq7308';
UPDATE LogFile SET Tutorials = '0';
INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, TELEPHONE)
  VALUES (1, '20-1234567', '', 'ACME MANUFACTURING COMPANY OF NORTH AMERICA', '', '0001', '1 MAIN ST', 'SUITE 200', 'ALBANY',
          'NY', '12207', '(518) 555-0100');
INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, TELEPHONE)
  VALUES (2, '20-7654321', '', 'BETA SERVICES', '', '0002', '2 OAK AVE', 'TROY', 'NY', '12180', '(518) 555-0199');
INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, ADDRESS1, CITY, STATE, ZIP, CHKSSN)
  VALUES (1, 1, '111-22-3331', 'ANN', 'SMITH', '', '5 ELM ST', 'ALBANY', 'NY', '12207', -1),
         (2, 1, '111-22-3332', 'BOB', 'SMITHERS', '', '5 ELM ST', 'ALBANY', 'NY', '12207', -1),
         (3, 1, '111-22-3333', 'CAROL', 'BLACKWELL-JOHNSON', '', '5 ELM ST', 'ALBANY', 'NY', '12207', -1);
INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED, PRINTED, P_NAME)
  VALUES (1, 1, '1', '111-22-3331', 'ANN', 'SMITH', -1, 0, 'ACME MANUFACTURING COMPANY OF NORTH AMERICA');
INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1');
INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED, PRINTED, P_NAME)
  VALUES (1, 1, '1', '111-22-3331', 'ANN', 'SMITH', -1, 0, 'ACME MANUFACTURING COMPANY OF NORTH AMERICA');
INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1');
UPDATE PERSON SET [1095C] = -1, [1095B] = -1 WHERE COMPANYID = 1 AND PERSID = 1;
UPDATE PERSON SET NAMELIST = SSN || ' :  ' || LNAME || ', ' || FNAME;
SQL

export DISPLAY=":$DISPLAY_NUMBER"
export FILARION_HOME="$HOME_DIR"
export XDG_CONFIG_HOME="$HOME_DIR/config"   # the per-user settings stay in the throw-away folder
export ASAN_OPTIONS=detect_leaks=0
unset QT_QPA_PLATFORM
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$BUILD/filarion" >"$HOME_DIR/program.log" 2>&1 &
pids+=($!)
xdotool search --sync --onlyvisible --name "Filarion by Quorvane" >/dev/null
sleep 2

mkdir -p "$SHOTS"
shot() { sleep "${2:-1.5}"; import -window root "$SHOTS/$1.png"; echo "$SHOTS/$1.png"; }
key() { xdotool key --delay 100 "$@"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
# A menu of the main window's bar by the x of its title, then an entry by the y of its line.
MENU_Y=27
menu() { click "$1" "$MENU_Y"; [ $# -gt 1 ] && click "$(($1 + 30))" "$2"; return 0; }
FORMS=283 PRINT=342 EFILE=399 REPORTS=447 HELP=542 FTE=216
# Entries of the menus, by the y of their lines.
E1=47 E2=67 E3=87 E4=107 E5=127 E6=147 E7=167
FORMS_1094C=149
# The data list's company box: its arrow, then the first company (Return) or the second (Down).
company() { click 260 91; key "$@" Return; sleep 1; }

# A control of the window at the top left of the main window's area, by its twips in the client area
# (the sub-window's frame: 4 pixels left, 23 above).
at() { click $((4 + $1 / 15 + ${3:-20})) $((38 + 23 + $2 / 15 + 8)); }

shot 01-start 2
menu $FORMS $E3; shot 02-1095c
company; shot 03-1095c-company
click 480 452; key Down Return; shot 04-1095c-code14-descriptions 2
key Escape; click 480 556; key Down Return; shot 05-1095c-code16-descriptions 2
click 680 300; click 386 133; shot 06-1095c-part3
menu $PRINT; shot 07-print 2
at 5040 2920; shot 08-print-laser
at 5160 4200; shot 09-print-employee-copy
at 6880 4380; shot 10-print-employee-portrait 2
at 6880 4080; key Return; shot 11-print-employee-landscape 2
at 5160 4500; at 6880 4680; shot 12-print-employer-portrait 2
menu $FORMS $E2; shot 13-1095b 2
company; shot 14-1095b-company
menu $FORMS $FORMS_1094C; shot 15-1094c 2
company Down; shot 16-1094c-without-data 2
menu $HELP $E2; shot 17-tutorial 2
click 1262 74; shot 17-tutorial-step4
menu $HELP $E5; shot 18-deadlines 2
menu $HELP $E6; shot 19-about 2
key Escape
menu $HELP $E4; shot 20-instructions 2
menu $FTE; shot 21-fte 2
menu $REPORTS; shot 22-reports 2
menu $EFILE $E6; shot 23-efile-benefits 2
menu $EFILE $E2; shot 24-efile-log-in 2
key Escape; shot 25-efile-guide 2
echo "program log: $(tail -3 "$HOME_DIR/program.log" 2>/dev/null)"
