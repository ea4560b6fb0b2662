#!/usr/bin/env bash
# The map benchmark, with the map's time as a ratio of the grid command's on
# the same 1000 x 1000 grid of 100 wells:  tools/bench_map.sh [build directory, default build]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"

csv="$("$build/bin/bench_map" --benchmark_format=csv 2>/dev/null)"
echo "$csv" | awk -F, 'NR > 1 { gsub(/"/, "", $1); printf "%-24s %9.1f ms\n", $1, $3 }'
echo "$csv" | awk -F, '/^"GridCommand/ { grid = $3 }
  /^"MapCommand\/0/ { png = $3 } /^"MapCommand\/2/ { pdf = $3 }
  /^"MapDrawing\/0/ { dpng = $3 } /^"MapDrawing\/2/ { dpdf = $3 }
  END { printf "map / grid command: PNG %.2fx, PDF %.2fx; the drawing alone / grid command: PNG %.2fx, PDF %.2fx\n",
        png / grid, pdf / grid, dpng / grid, dpdf / grid }'
