#!/usr/bin/env bash
# Times the movie decoder against ffmpeg on one 60 s 1280x720 H.264 clip:
#   bash commonfilters/movie/tests/movie_benchmark.sh   (after a build)
set -eu
QV_ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
QV_BUILD="${QV_BUILD:-$QV_ROOT/build}"
. "$QV_ROOT/scripts/packages.sh"
qv_wine_env
work="$QV_BUILD/movie_benchmark"
mkdir -p "$work"
clip="$work/clip720.mp4"
[ -f "$clip" ] || ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=60 \
    -c:v libx264 -pix_fmt yuv420p -preset veryfast "$clip"
t0=$(date +%s.%N)
ffmpeg -loglevel error -i "$clip" -pix_fmt bgra -f null -
t1=$(date +%s.%N)
ff=$(echo "$t1 - $t0" | bc)
wineserver -p >/dev/null 2>&1 &
dos() { echo "Z:$1" | tr / '\\'; }
t2=$(date +%s.%N)
out=$("$WINELOADER" "$QV_BUILD/bin/commonfilters_movie_benchmark.exe.so" "$(dos "$QV_BUILD/bin/commonfilters.dll")" "$(dos "$clip")")
t3=$(date +%s.%N)
wineserver -k >/dev/null 2>&1 || true
filter=$(echo "$out" | sed -n 's/^filter: \([0-9.]*\) s.*/\1/p')
echo "ffmpeg: $ff s"
echo "$out"
echo "program with Wine start-up: $(echo "$t3 - $t2" | bc) s"
echo "ratio (filter / ffmpeg): $(echo "scale=3; $filter / $ff" | bc)"
