#!/bin/sh
# Each sheet's instructions beside the grid's floor, counted by callgrind in
# one run of sheet_fill --instructions: one fill of each sheet through the
# main window at 100 KB and at 5 MB of pages whose grown rows' figures vary,
# and at 100 KB of pages whose grown rows are all the same (the fill, the
# fit, the paint), and the floor for the same cells (each cell's text set
# from its letters, one by one into a fresh grid and view, then fitted and
# painted: no page read), each counted alone on every thread (client
# requests around each), each from the same state: the glyphs, text widths
# and laid-out texts forgotten, the same warm-up sheet shown, the window's
# timers stopped. Counts are repeatable, unlike the clock.
# Then the top entries of a callgrind profile of the three sheets farthest
# above their floor. Then five sheets (FIRST_SHEETS, names parted by "|"),
# each in a process of its own, counted as the session's first and again
# as the table counts it: the cold first sheet over the warm.
#   benchmarks/sheet_instructions.sh [BUILD_DIR [sheet ...]]   (default build, every sheet)
# Needs valgrind (apt-get install valgrind). Takes about three quarters of an hour for every sheet.
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
command -v valgrind >/dev/null || { echo "sheet_instructions.sh: valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
bin="$build/benchmarks/sheet_fill"
[ -x "$bin" ] || { echo "sheet_instructions.sh: no $bin (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
    "$bin" --instructions "$work" "$@" > "$work/run" 2> "$work/valgrind" || {
    cat "$work/run"
    echo "sheet_instructions.sh: the run under callgrind failed:" >&2; tail -20 "$work/valgrind" >&2; exit 1; }
grep -v '^PROFILE \|^COUNT ' "$work/run"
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

first_sheets=${FIRST_SHEETS:-"Annual Balance Sheet|Annual Income Statement|Insider Trade|Market list 5|Quarterly Reports"}
echo
echo "--- the session's first sheet, each in a process of its own, instructions per 100 KB read at 100 KB:"
echo "    as the first sheet / again after the warm-up sheet, all forgotten"
ratios=""
old_ifs=$IFS
IFS='|'
set -f
for name in $first_sheets; do
    IFS=$old_ifs
    mkdir -p "$work/first"
    rm -f "$work/first/"*
    valgrind --tool=callgrind --callgrind-out-file="$work/first/cg.out" \
        "$bin" --instructions "$work/first" --first "$name" > "$work/first.run" 2> "$work/valgrind" || {
        cat "$work/first.run"
        echo "sheet_instructions.sh: $name as the first sheet failed under callgrind:" >&2; tail -20 "$work/valgrind" >&2; exit 1; }
    line=$(grep '^FIRST ' "$work/first.run")
    cold=$(echo "$line" | sed -n 's/.* first_100k=\([0-9]*\) .*/\1/p')
    warm=$(echo "$line" | sed -n 's/.* warm_100k=\([0-9]*\) .*/\1/p')
    ratio=$(echo "$line" | sed -n 's/.* ratio=\([0-9.]*\)$/\1/p')
    [ -n "$ratio" ] || { echo "sheet_instructions.sh: no first count for $name" >&2; exit 1; }
    echo "$name: the session's first $cold, again $warm: $ratio x"
    ratios="$ratios $ratio"
    IFS='|'
done
IFS=$old_ifs
set +f
[ -n "$ratios" ] || { echo "sheet_instructions.sh: no sheet counted as the first" >&2; exit 1; }
sorted=$(printf '%s\n' $ratios | sort -n)
count=$(printf '%s\n' $sorted | wc -l)
min=$(printf '%s\n' $sorted | head -n 1)
max=$(printf '%s\n' $sorted | tail -n 1)
median=$(printf '%s\n' $sorted | sed -n "$(( count / 2 + 1 ))p")
over=$(printf '%s\n' $sorted | awk '$1 > 1.10' | wc -l)
echo "the session's first sheet over the same sheet again, $count sheets: $min / $median / $max, $over over (goal: every sheet <= 1.10)"
echo "SUMMARY first_sheets first_sheets_counted=$count first_ratio_min=$min first_ratio_median=$median first_ratio_max=$max first_over=$over goal_first_ratio=1.10"
