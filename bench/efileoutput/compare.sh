#!/bin/sh
# Compares the e-file output two builds wrote with bench_efileoutput: the transfer rows byte for
# byte, and every XML part of the upload workbook after unzipping, the moments of writing aside
# (the workbook's creation time in its properties and the "Created" cell of its header).
set -eu
[ $# -eq 2 ] || { echo "usage: $0 <folder of one build> <folder of the other>" >&2; exit 2; }
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
status=0
for t in IRS_1095C.txt IRS_1095C2.txt; do
    if cmp -s "$a/$t" "$b/$t"; then echo "same: $t"; else echo "DIFFERENT: $t"; status=1; fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in a b; do
    src=$a; [ $side = b ] && src=$b
    mkdir "$work/$side"
    (cd "$work/$side" && unzip -q "$src/1095-C.xlsx")
    # The times the workbook was written.
    sed -i -E 's#<dcterms:(created|modified)[^>]*>[^<]*</dcterms:(created|modified)>#<dcterms:\1/>#g' "$work/$side/docProps/core.xml"
done
# The "Created" cell holds the time as text (row 5, column B).
for side in a b; do
    python3 - "$work/$side/xl/worksheets/sheet1.xml" <<'PY'
import re, sys
p = sys.argv[1]
s = open(p, encoding='utf-8').read()
s = re.sub(r'(<c r="B5"[^>]*><is><t>)[^<]*(</t></is></c>)', r'\1TIME\2', s, count=1)
open(p, 'w', encoding='utf-8').write(s)
PY
done
if diff -r -q "$work/a" "$work/b"; then echo "same: every part of 1095-C.xlsx"; else status=1; fi
(cd "$work/a" && find . -type f | sort) | sed 's/^/  part: /'
exit $status
