#!/bin/sh
# A click on a page missing from a large page cache (67,000 files of other
# stocks) against the same in an empty folder, counted by callgrind on every
# thread: each click alone (the counts zeroed before it and dumped after it
# by client requests), the first, the median and the largest of five in each
# folder, the folders in turn. Counts are repeatable, unlike the clock of a
# click of about a millisecond.
#   benchmarks/click_instructions.sh [BUILD_DIR [RUNS]]   (default build, 3)
# Needs valgrind (apt-get install valgrind). Takes a few minutes.
set -eu
build=${1:-build}
runs=${2:-3}
command -v valgrind >/dev/null || { echo "click_instructions.sh: valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
bin="$build/benchmarks/big_cache"
[ -x "$bin" ] || { echo "click_instructions.sh: no $bin (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
    "$bin" --instructions "$work" "$runs" > "$work/run" 2> "$work/valgrind" || {
    cat "$work/run"
    echo "click_instructions.sh: the run under callgrind failed:" >&2; tail -20 "$work/valgrind" >&2; exit 1; }
cat "$work/run"
