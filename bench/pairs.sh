#!/bin/sh
# Runs one benchmark of two builds in alternating pairs on this machine and prints, for each build,
# the median of a counter the benchmark reports, its peak memory and, where perf can count them,
# its instructions and page faults, with the second build's ratio to the first. Pairs alternate
# which build goes first, so that a machine growing busier or quieter weighs on both alike.
#
#   bench/pairs.sh [-n pairs] [-c counter] <binary of build A> <binary of build B> [benchmark arguments...]
#   bench/pairs.sh -n 5 -c "cpu s" old/bench_print new/bench_print --benchmark_filter='AJobAForm/1000$'
#
# The counter is one of the benchmark's own ("cpu s" by default); a run that does not report it
# counts as a failure. Environment variables (FILARION_BENCH_ROWS...) pass through to both.
set -eu
pairs=5
counter="cpu s"
while getopts n:c: opt; do
    case $opt in
    n) pairs=$OPTARG ;;
    c) counter=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || { echo "usage: $0 [-n pairs] [-c counter] <binary A> <binary B> [benchmark arguments...]" >&2; exit 2; }
a=$1
b=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
perf_ok=0
if command -v perf >/dev/null 2>&1 && perf stat -x, -e instructions:u true >/dev/null 2>&1; then perf_ok=1; fi

# One run of a build: its counter, peak KB, user instructions and page faults on one line.
run() {
    side=$1
    binary=$2
    shift 2
    json=$work/out.json
    if [ $perf_ok = 1 ]; then
        /usr/bin/time -f %M -o "$work/time" perf stat -x, -o "$work/perf" -e instructions:u,page-faults \
            "$binary" --benchmark_format=json --benchmark_out="$json" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    else
        /usr/bin/time -f %M -o "$work/time" "$binary" --benchmark_format=json --benchmark_out="$json" "$@" >/dev/null \
            2>"$work/err" || { cat "$work/err" >&2; exit 1; }
        : >"$work/perf"
    fi
    python3 - "$json" "$counter" "$work/time" "$work/perf" "$side" >>"$work/runs" <<'PY'
import json, sys
out, counter, timef, perff, side = sys.argv[1:]
values = [b[counter] for b in json.load(open(out))["benchmarks"] if counter in b]
if not values:
    sys.exit(f"the benchmark reported no \"{counter}\"")
peak = open(timef).read().split()[-1]
counts = {}
for line in open(perff):
    parts = line.strip().split(",")
    if len(parts) > 2 and parts[0].replace(".", "").isdigit():
        counts[parts[2].split(":")[0]] = parts[0]
print(side, sum(values), peak, counts.get("instructions", "-"), counts.get("page-faults", "-"))
PY
}

i=0
while [ $i -lt "$pairs" ]; do
    if [ $((i % 2)) -eq 0 ]; then
        run A "$a" "$@"
        run B "$b" "$@"
    else
        run B "$b" "$@"
        run A "$a" "$@"
    fi
    tail -n 2 "$work/runs" | sed "s/^/pair $((i + 1)): /"
    i=$((i + 1))
done

python3 - "$work/runs" "$counter" <<'PY'
import statistics, sys
runs, counter = sys.argv[1:]
cols = {"A": [], "B": []}
for line in open(runs):
    side, *rest = line.split()
    cols[side].append(rest)
def median(side, k):
    values = [float(r[k]) for r in cols[side] if r[k] != "-"]
    return statistics.median(values) if values else None
print(f"{'':22} {'A':>14} {'B':>14} {'B/A':>7}")
for k, name in enumerate([counter, "peak KB", "instructions", "page faults"]):
    x, y = median("A", k), median("B", k)
    if x is None or y is None:
        continue
    print(f"{name:22} {x:14.6g} {y:14.6g} {y / x:7.3f}")
ratios = sorted(float(b[0]) / float(a[0]) for a, b in zip(cols["A"], cols["B"]))
print("B/A of each pair:", " ".join(f"{r:.3f}" for r in ratios))
PY
