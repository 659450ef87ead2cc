#!/bin/sh
# Pictures of every window under a private X display, and their comparison:
#   tools/window_pictures.sh build/tools/window_pictures/window_pictures OUTDIR [BASEDIR]
# With BASEDIR, each picture of OUTDIR is compared with the one of the same
# name there (ImageMagick's compare, count of differing pixels); any picture
# that differs or is missing fails the run.
set -e
program=$1 out=$2 base=$3
here=$(dirname "$0")
"$here/../benchmarks/xvfb.sh" "$program" "$out"
[ -n "$base" ] || exit 0
status=0
for picture in "$base"/*.png; do
    name=$(basename "$picture")
    if [ ! -f "$out/$name" ]; then
        echo "$name: missing"; status=1; continue
    fi
    differing=$(compare -metric AE "$picture" "$out/$name" null: 2>&1 || true)
    echo "$name: $differing"
    [ "$differing" = 0 ] || status=1
done
exit $status
