#!/usr/bin/env bash
# Every benchmark in one sitting, in the default build (build/, optimised
# with debug information: RelWithDebInfo, as the README builds), each figure
# printed beside its goal at the end: first / median / worst where runs
# repeat (the first run is the one a user meets at a session's start).
# Wall-clock figures are only worth reading on a quiet machine: run this
# when nothing else builds or runs; the figures counted (the sheets beside
# the grid's floor at 100 KB and at 5 MB and the session's first sheet, the
# missing page's clicks, by instructions; the update's repaints of the grid;
# the memory figures) are the ones to judge by on a busy machine. Takes
# about two hours, most of it the update runs with every request answered
# 30 ms and 120 ms late (201 stocks), the first Updates beside a large page
# cache and the sheets under callgrind.
#   benchmarks/run_all.sh [ALTERNATIONS]   (default 5; start-up takes at least 7)
#   BUILDS="build build-release" benchmarks/run_all.sh   (a Release build as well: twice the time)
#   SKIP="sheets-clock instructions startup-xvfb" benchmarks/run_all.sh
#       (parts left out, by the names their lines below test: for a sitting
#       short of time, only parts whose figures are for information)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" valgrind xvfb xauth
runs=${1:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
targets=(sheet_fill fill_memory update_run big_cache startup memory)
builds=${BUILDS:-build}
for b in $builds; do
    case $b in
        build-release) [ -f build-release/build.ninja ] || configure build-release -DCMAKE_BUILD_TYPE=Release ;;
        *) [ -f "$b/build.ninja" ] || configure "$b" ;;
    esac
    cmake --build "$b" --target "${targets[@]}"
done
export QT_QPA_PLATFORM=offscreen
# part NAME: whether the part is run (not named in SKIP); a part left out
# leaves its figures empty in the summary.
part() {
    case " ${SKIP:-} " in *" $1 "*) echo "(left out of this sitting: $1)"; return 1 ;; esac
}
for b in $builds; do
    echo "=== $b"
    echo "--- sheets, through the view"
    touch "$out/$b.sheets" "$out/$b.instructions" "$out/$b.startup-xvfb"
    ! part sheets-clock || "$b/benchmarks/sheet_fill" "$runs" | tee "$out/$b.sheets"
    echo "--- sheets, instructions beside the grid's floor (callgrind)"
    benchmarks/sheet_instructions.sh "$b" | tee "$out/$b.sheet-instructions"
    echo "--- the peak memory of a fill per byte of its page, at 5 and 50 MB"
    "$b/benchmarks/fill_memory" | tee "$out/$b.fill-memory"
    echo "--- update run, 30 ms per request"
    "$b/benchmarks/update_run" --delay 30 "$runs" 50 201 | tee "$out/$b.delayed"
    for d in 5 120; do
        echo "--- the price sheet's grid painted a quote during an Update, in rows, $d ms per request"
        "$b/benchmarks/update_run" --repaints --delay "$d" "$runs" 50 201 | tee "$out/$b.repaints-$d"
    done
    echo "--- a large page cache (67,000 files of other stocks) against an empty one: a first Update, 50 stocks," \
         "30 ms per request; a missing page's click"
    "$b/benchmarks/big_cache" "$runs" | tee "$out/$b.big-cache"
    echo "--- a missing page's click beside a large page cache, instructions (callgrind)"
    benchmarks/click_instructions.sh "$b" "$runs" | tee "$out/$b.click-instructions"
    echo "--- the run's own instructions per request, without painting (information)"
    ! part instructions || benchmarks/instructions.sh "$b" 50 201 | tee "$out/$b.instructions"
    echo "--- start-up, offscreen"
    "$b/benchmarks/startup" "$(( runs < 7 ? 7 : runs ))" | tee "$out/$b.startup"
    echo "--- start-up, instructions on every thread, offscreen"
    "$b/benchmarks/startup" --instructions "$(( runs < 3 ? 3 : runs ))" | tee "$out/$b.startup-instructions"
    echo "--- start-up, under Xvfb"
    ! part startup-xvfb || benchmarks/xvfb.sh "$b/benchmarks/startup" "$(( runs < 7 ? 7 : runs ))" | tee "$out/$b.startup-xvfb"
    echo "--- memory"
    "$b/benchmarks/memory" "$(( runs < 3 ? 3 : runs ))" | tee "$out/$b.memory"
done

# value KEY FILE: a key's value on the file's SUMMARY line.
value() { grep '^SUMMARY' "$2" | grep -o " $1=\(\"[^\"]*\"\|[^ ]*\)" | head -n 1 | sed "s/^ $1=//" | tr -d '"'; }
echo
echo "=== every figure beside its goal (first / median / worst where runs repeat)"
for b in $builds; do
    echo "$b:"
    s="$out/$b.sheets"
    i="$out/$b.sheet-instructions"
    echo "  sheets through the view, instructions over the grid's floor for the same cells, at 100 KB, each grown" \
         "row's figures varied ($(value sheets "$i") grown sheets): median $(value median_ratio "$i") x   goal <= 1.35;" \
         "worst $(value worst_ratio "$i") x ($(value worst_ratio_sheet "$i"))   goal <= 1.60"
    echo "  the same at 5 MB: median $(value median_ratio_5m "$i") x   goal <= 1.50;" \
         "worst $(value worst_ratio_5m "$i") x ($(value worst_ratio_5m_sheet "$i"))   goal <= 1.80"
    echo "    (information: at 100 KB with every grown row the same, median $(value median_ratio_identical "$i") x," \
         "worst $(value worst_ratio_identical "$i") x)"
    echo "  the session's first sheet over the same sheet again, one a process, $(value first_sheets_counted "$i") sheets:" \
         "$(value first_ratio_min "$i") / $(value first_ratio_median "$i") / $(value first_ratio_max "$i") x," \
         "$(value first_over "$i") over   goal: every sheet <= 1.10"
    echo "    (each counted from the same state: glyphs, text widths and laid-out texts forgotten, a warm-up sheet," \
         "timers stopped: $(value held_ticks "$i") ticks held back, $(value stray_paints "$i") paints of another window" \
         "inside the counts; for information, instructions per KB at 5 MB over those at 100 KB: median" \
         "$(value median_growth "$i"), worst $(value worst_growth "$i") ($(value worst_growth_sheet "$i")))"
    echo "  sheets of a fixed shape (rows do not grow with the page; not judged for growth): $(value fixed_sheets "$s")," \
         "the slowest $(value worst_fixed_fill_ms "$s") ms a fill ($(value worst_fixed "$s")); instructions a fill in the table above"
    echo "  (the clock, for information) sheets through the view, worst at 100 KB: $(value worst_view_100k_first "$s") /" \
         "$(value worst_view_100k_ms "$s") / $(value worst_view_100k_worst "$s") ms per 100 KB ($(value worst_100k "$s"));" \
         "$(value over_100k "$s") of $(value sheets "$s") over   goal <= 1.50"
    echo "  (the clock, for information) worst growth to 5 MB: $(value worst_growth "$s") x ($(value worst_growth_sheet "$s"))"
    echo "  sheets whose pages could not be grown, worst fill through the view: $(value worst_short_fill_first "$s") /" \
         "$(value worst_short_fill_ms "$s") / $(value worst_short_fill_worst "$s") ms ($(value worst_short "$s"));" \
         "$(value over_short "$s") of $(value short_sheets "$s") over   goal <= 2.00 ms a fill"
    f="$out/$b.fill-memory"
    echo "  the peak memory of a fill per byte of page at 50 MB, the statements: $(value statements_per_byte_50m "$f")" \
         "over a cleared grid, $(value statements_again_per_byte_50m "$f") over the same sheet shown   goal <= 4.00;" \
         "every sheet: worst $(value worst_per_byte_50m "$f") ($(value worst_sheet "$f")), $(value over_4 "$f") of" \
         "$(value sheets "$f") over 4"
    d="$out/$b.delayed"
    for n in 50 201; do
        echo "  update run / plain client, 30 ms per request, $n stocks: $(value "s${n}_ratio_first" "$d") /" \
             "$(value "s${n}_ratio_median" "$d") / $(value "s${n}_ratio_max" "$d")   goal <= 1.02"
    done
    c="$out/$b.big-cache"
    echo "  first Update, 50 stocks, 67,000 cached files of other stocks / an empty cache: $(value update_ratio_first "$c") /" \
         "$(value update_ratio_median "$c") / $(value update_ratio_max "$c")   goal <= 1.05" \
         "(medians $(value update_big_s "$c") s / $(value update_empty_s "$c") s; the window's thread" \
         "$(value update_cpu_big_s "$c") s / $(value update_cpu_empty_s "$c") s)"
    for delay in 5 120; do
        r="$out/$b.repaints-$delay"
        for n in 50 201; do
            echo "  the price sheet's grid painted a quote that does not scroll it, $delay ms per request, $n stocks:" \
                 "$(value "s${n}_rows_first" "$r") / $(value "s${n}_rows_median" "$r") / $(value "s${n}_rows_worst" "$r") rows" \
                 "  goal <= 1.20 (whole views a paint after a scroll $(value "s${n}_scroll_views_median" "$r")," \
                 "$(value "s${n}_scrolled_quotes" "$r") of $(value "s${n}_quotes" "$r") quotes in frames with a scroll)"
        done
    done
    k="$out/$b.click-instructions"
    echo "  the first missing page's click at 67,000 files (it lists the folder), instructions on every thread:" \
         "$(value click_big_first_first "$k") / $(value click_big_first_median "$k") / $(value click_big_first_max "$k")" \
         "  goal <= 50000000 (the largest click $(value click_big_largest_median "$k"), an empty folder's first" \
         "$(value click_empty_first_median "$k"))"
    echo "  the folder's names, bytes a file at 67,000 files: $(value index_bytes_per_file "$k") (the heap:" \
         "$(value index_heap_bytes_per_file "$c"))   goal <= 64"
    echo "  a missing page's median click, 67,000 files / an empty folder, by instructions: $(value click_instruction_ratio_first "$k") /" \
         "$(value click_instruction_ratio_median "$k") / $(value click_instruction_ratio_max "$k")   goal <= 2.00" \
         "(medians $(value click_big_instructions "$k") / $(value click_empty_instructions "$k"))"
    echo "    (the clock, for information: $(value click_ratio_first "$c") / $(value click_ratio_median "$c") /" \
         "$(value click_ratio_max "$c"), medians $(value click_big_ms "$c") ms / $(value click_empty_ms "$c") ms;" \
         "the first click at 67,000 files $(value click_big_ms_first_median "$c") ms)"
    i="$out/$b.instructions"
    echo "  (for information) instructions per request without painting, 50 stocks $(value s50_per_request "$i")," \
         "201 stocks $(value s201_per_request "$i"): $(value growth "$i") x"
    for p in startup startup-xvfb; do
        f="$out/$b.$p"
        echo "  $p to the painted main window, 20 / 201 stocks: $(value s20_ratio "$f") / $(value s201_ratio "$f") x the floor" \
             "(main window $(value s201_ms_first "$f") / $(value s201_ms_median "$f") / $(value s201_ms_max "$f") ms," \
             "floor $(value floor_ms_first "$f") / $(value floor_ms_median "$f") / $(value floor_ms_max "$f") ms)   goal <= 1.50"
    done
    f="$out/$b.startup-instructions"
    for n in 20 201; do
        echo "  start-up instructions on every thread to the painted main window, $n stocks:" \
             "$(value "s${n}_instructions_first" "$f") / $(value "s${n}_instructions_median" "$f") /" \
             "$(value "s${n}_instructions_max" "$f"), floor $(value floor_instructions_first "$f") /" \
             "$(value floor_instructions_median "$f") / $(value floor_instructions_max "$f"):" \
             "$(value "s${n}_instruction_ratio" "$f") x the floor's   goal <= 1.35"
    done
    m="$out/$b.memory"
    echo "  memory after a 201-stock Update and ten zoom windows, private dirty: $(value dirty_mb_first "$m") /" \
         "$(value dirty_mb_median "$m") / $(value dirty_mb_max "$m") MB, floor $(value floor_dirty_mb_first "$m") /" \
         "$(value floor_dirty_mb_median "$m") / $(value floor_dirty_mb_max "$m") MB: over the floor's, each alternation," \
         "$(value dirty_ratio_first "$m") / $(value dirty_ratio_median "$m") / $(value dirty_ratio_max "$m")   goal <= 1.25"
    echo "  the same with 67,000 files of other stocks in the page cache: $(value big_dirty_mb_first "$m") /" \
         "$(value big_dirty_mb_median "$m") / $(value big_dirty_mb_max "$m") MB, over the floor's" \
         "$(value big_dirty_ratio_first "$m") / $(value big_dirty_ratio_median "$m") / $(value big_dirty_ratio_max "$m")   goal <= 1.30"
    echo "    (resident $(value rss_mb_min "$m") / $(value rss_mb_median "$m") / $(value rss_mb_max "$m") MB," \
         "$(value rss_ratio "$m") x the floor's; Pss $(value pss_mb_min "$m") / $(value pss_mb_median "$m") /" \
         "$(value pss_mb_max "$m") MB, $(value pss_ratio "$m") x the floor's; least / median / most)"
done
