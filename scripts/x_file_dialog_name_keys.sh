#!/usr/bin/env bash
# A name typed at once into Backup's save box and Restore's open box in a real X server: Space on
# Back up (or Tab and Enter to OK on the restore's question), and the name typed from 0.15 s after it, while the
# box comes up, then Enter after a pause. Each case starts the program anew (a backup or restore
# closes it). A developer's check; not part of ./test.
# Usage: scripts/x_file_dialog_name_keys.sh [PROGRAM_FOLDER] [MS_APART]   (default build/app, 120)
#   NOWM=1 runs it without a window manager; X_SCREEN sets the screen (1024x768 unless set).
# Needs: Xvfb, xdotool, xwininfo, sqlcipher (and openbox unless NOWM=1). Exits 0 when every name
# typed was the one taken, whole, 1 otherwise.
set -u
APP=$(cd "${1:-build/app}" && pwd)
APART=${2:-120}
X_SCREEN=${X_SCREEN:-1024x768}
X_DISPLAY_BASE=70
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sqlcipher w2015.mdb >/dev/null <<'SQL'
PRAGMA key = 'mzq7308';
UPDATE LogFile SET Tutorials = '0';
SQL
mkdir -p Backup
rc=0
ended() { for _ in $(seq 1 40); do kill -0 $APP_PID 2>/dev/null || return 0; sleep 0.5; done; return 1; }
# The Backup/Restore screen by keys, the cursor on Back up (Tab Tab: on Restore).
archive() { xdotool key alt+u; sleep 1.5; xdotool key Return; sleep 5; xdotool key "$@"; sleep 0.7; }
# Types the name's parts, the first 0.15 s after the key before, the next ones after a pause of 0.6 s.
type_name() {
  sleep 0.15
  local first=1
  for part in "$@"; do
    [[ $first == 1 ]] || sleep 0.6
    first=0
    xdotool type --delay "$APART" "$part"
  done
  sleep 1; xdotool key Return
}
backup_case() { # the parts of the name
  rm -f Backup/*
  start_program; sleep "${SETTLE:-0}"
  archive Tab
  xdotool key space; type_name "$@"
  sleep 3; xdotool key Return    # the closing notice
  ended || { echo "backup: the program did not close"; kill $APP_PID; }
  local got; got=$(ls Backup | tr '\n' ' ')
  echo "backup, typed '$*' $APART ms a key: Backup holds: $got"
  [[ $got == "typed0xxx.bkp " ]] || rc=1
}
restore_case() {
  printf "PRAGMA key='mzq7308';\nDELETE FROM COMPANY WHERE COMPANYID = 61;\n" | sqlcipher w2015.mdb >/dev/null
  start_program; sleep "${SETTLE:-0}"
  archive Tab Tab
  xdotool key space; sleep 1.5; xdotool key Tab; sleep 0.2; xdotool key Return   # the question, read, then OK (Enter alone cancels)
  type_name "$@"
  sleep 3; xdotool key Return    # the notice
  ended || { echo "restore: the program did not close"; kill $APP_PID; }
  local n; n=$(printf "PRAGMA key='mzq7308';\nSELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 61;\n" | sqlcipher w2015.mdb | grep -v '^ok$')
  echo "restore, typed '$*' $APART ms a key: the backup typed restored: $([[ $n == 1 ]] && echo yes || echo no)"
  [[ $n == 1 ]] || rc=1
}
backup_case typed0xxx
backup_case typ ed0xxx
# The backup to restore holds a company the live database has not.
cp Backup/typed0xxx.bkp w2015.mdb.keep
printf "PRAGMA key='mzq7308';\nINSERT INTO COMPANY (COMPANYID) VALUES (61);\n" | sqlcipher w2015.mdb.keep >/dev/null
rm -f Backup/*
mv w2015.mdb.keep Backup/typed0xxx.bkp
restore_case typed0xxx
restore_case typ ed0xxx
exit $rc
