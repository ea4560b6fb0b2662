#!/usr/bin/env bash
# The grid benchmark and its numpy counterpart in one run, with the ratio of
# their times:  tools/bench_grid.sh [build directory, default build]
# Needs a build with KELO_BUILD_BENCHMARKS and, for the comparison, the
# system python with python3-numpy and python3-scipy.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"

cpp="$("$build/bin/bench_grid" --benchmark_filter='^(Grid/|Kernel)' --benchmark_format=csv 2>/dev/null)"
echo "$cpp" | awk -F, 'NR > 1 { gsub(/"/, "", $1); printf "%-32s %9.1f ms\n", $1, $3 }'
all="$(echo "$cpp" | awk -F, '/^"Grid\/0/ { print $3 }')"
one="$(echo "$cpp" | awk -F, '/^"Grid\/1\// { print $3 }')"
echo "speed-up on all cores: $(awk -v a="$one" -v b="$all" 'BEGIN { printf "%.1f", a / b }')x"
echo "$cpp" | awk -F, '/^"Grid\// { gsub(/"/, "", $1); split($1, p, "/"); t[++n] = p[2]; ms[n] = $3 }
  END { line = "speed-up with threads:"; for (i = 1; i <= n; i++) line = line sprintf(" %s:%.1fx", t[i] == 0 ? "all" : t[i], ms[1] / ms[i]); print line }'
cells="$(echo "$cpp" | awk -F, '/^"KernelCells/ { print $3 }')"
rows="$(echo "$cpp" | awk -F, '/^"KernelRows/ { print $3 }')"
echo "kernel on one core, cell by cell / row by row: $(awk -v a="$cells" -v b="$rows" 'BEGIN { printf "%.1f", a / b }')x"

if numpy="$(/usr/bin/python3 "$here/tools/bench_grid_numpy.py" 2>/dev/null)"; then
  echo "$numpy"
  ms="$(echo "$numpy" | awk '{ print $4 }')"
  echo "numpy / Kelo on all cores: $(awk -v a="$ms" -v b="$all" 'BEGIN { printf "%.1f", a / b }')x;" \
       "numpy / Kelo on one core: $(awk -v a="$ms" -v b="$one" 'BEGIN { printf "%.1f", a / b }')x"
else
  echo "numpy comparison skipped: /usr/bin/python3 lacks numpy or scipy (python3-numpy, python3-scipy)"
fi
