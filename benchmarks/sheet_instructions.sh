#!/bin/sh
# Each sheet's instructions beside the grid's floor, counted by callgrind in
# one run of sheet_fill --instructions: one fill of each sheet through the
# main window at 100 KB and at 5 MB (the fill, the fit, the paint), and the
# floor for the same cells (set one by one into a fresh grid and view, then
# fitted and painted: no page read), each counted alone (client requests
# around each, --collect-atstart=no), each after the same warm-up sheet with
# the window's timers stopped. Counts are repeatable, unlike the clock.
# Then the top entries of a callgrind profile of the three sheets farthest
# above their floor.
#   benchmarks/sheet_instructions.sh [BUILD_DIR [sheet ...]]   (default build-release, every sheet)
# Needs valgrind (apt-get install valgrind). Takes about half an hour for every sheet.
set -eu
build=${1:-build-release}
[ $# -gt 0 ] && shift
command -v valgrind >/dev/null || { echo "sheet_instructions.sh: valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
bin="$build/benchmarks/sheet_fill"
[ -x "$bin" ] || { echo "sheet_instructions.sh: no $bin (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/cg.out" \
    "$bin" --instructions "$work" "$@" > "$work/run" 2> "$work/valgrind" || {
    cat "$work/run"
    echo "sheet_instructions.sh: the run under callgrind failed:" >&2; tail -20 "$work/valgrind" >&2; exit 1; }
grep -v '^PROFILE ' "$work/run"
grep '^PROFILE ' "$work/run" | while read -r _ rest; do
    name=${rest%\" *}; name=${name#\"}
    file=${rest##* }
    echo
    echo "--- profile of $name at 100 KB (one fill through the view): top entries by their own instructions"
    callgrind_annotate --threshold=100 "$file" 2>/dev/null | sed -n '/file:function/,$p' | grep '%)' |
        grep -v 'PROGRAM TOTALS\|below main\|libc_start\|ld-linux\|???:main ' | head -n 12
    echo "--- the same, by instructions inside each (callees included)"
    callgrind_annotate --inclusive=yes --threshold=100 "$file" 2>/dev/null | sed -n '/file:function/,$p' | grep '%)' |
        grep -v 'PROGRAM TOTALS\|below main\|libc_start\|ld-linux\|???:main ' | head -n 12
done
