#!/bin/sh
# The update run's own instructions per request, counted by callgrind: one
# run after the first (the cache filled, the quotes changed), every box
# ticked, on the main thread only (the site, Qt's network thread and the
# rest are other threads), without painting (what
# QWidgetRepaintManager::paintAndFlush, which every paint of a widget goes
# through, counted inside the run is taken off: the paints follow the
# clock's 40 ms frames, which callgrind stretches, so the run's paints are
# judged by update_run --repaints instead). Counts are repeatable, unlike
# the clock.
#   benchmarks/instructions.sh [BUILD_DIR [STOCKS...]]   (default build, 50 201)
# Prints one line per set size, the growth from the first to the last, and
# a last line a script can read. Needs valgrind (apt-get install valgrind).
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-50 201}
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
bin="$build/benchmarks/update_run"
[ -x "$bin" ] || { echo "instructions.sh: no $bin (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
summary="SUMMARY instructions"
first=""
for n in $sizes; do
    out="$work/callgrind.$n"
    valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no \
        --toggle-collect='bench::Window::measuredRun()' \
        --callgrind-out-file="$out.%p" "$bin" --instructions "$n" > "$work/run.$n" 2> "$work/valgrind.$n" || {
        echo "instructions.sh: the run under callgrind failed:" >&2; tail -20 "$work/valgrind.$n" >&2; exit 1; }
    requests=$(sed -n 's/^MEASURED stocks=[0-9]* requests=\([0-9]*\)$/\1/p' "$work/run.$n")
    # The main thread's file ends in -01; its "totals:" line counts what was collected.
    main=$(ls "$out".*-01 2>/dev/null | head -n 1)
    [ -n "$main" ] && [ -n "$requests" ] && [ "$requests" -gt 0 ] || {
        echo "instructions.sh: no count for $n stocks" >&2; cat "$work/run.$n" >&2; exit 1; }
    counted=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$main")
    [ -n "$counted" ] && [ "$counted" -gt 0 ] || { echo "instructions.sh: nothing was counted for $n stocks" >&2; exit 1; }
    painting=$(callgrind_annotate --inclusive=yes --threshold=100 "$main" 2>/dev/null |
        sed -n 's/^ *\([0-9,]*\) .*QWidgetRepaintManager::paintAndFlush().*/\1/p' | head -n 1 | tr -d ,)
    painting=${painting:-0}
    total=$(( counted - painting ))
    per=$(( total / requests ))
    echo "$n stocks: $requests requests, $counted instructions on the main thread, $painting of them painting;" \
         "$per per request without painting"
    summary="$summary s${n}_per_request=$per s${n}_requests=$requests"
    [ -z "$first" ] && first=$per
    last=$per
done
growth=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.3f", b / a }')
echo "instructions per request without painting, last size / first: $growth"
echo "$summary growth=$growth"
