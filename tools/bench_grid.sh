#!/usr/bin/env bash
# The grid benchmark and its numpy counterparts in one run, with the ratios
# of their times:  tools/bench_grid.sh [build directory, default build]
# Needs a build with KELO_BUILD_BENCHMARKS and, for the numpy comparison and
# the whole command (tools/bench_grid_command.py), the system python with
# python3-numpy and python3-scipy. The grid files are written in the current
# directory: run it on a disk.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"

json="$("$build/bin/bench_grid" --benchmark_format=json 2>/dev/null)"
numpy=""
if numpy="$(/usr/bin/python3 "$here/tools/bench_grid_numpy.py" 2>/dev/null)"; then :; else numpy=""; fi
BENCH_JSON="$json" NUMPY="$numpy" /usr/bin/python3 - <<'PY'
import json, os

runs = {b["name"].split("/iterations")[0]: b for b in json.loads(os.environ["BENCH_JSON"])["benchmarks"]}
cores = os.cpu_count() or 1
print(f"load average {os.getloadavg()[0]:.1f} on {cores} cores")
for size in ("1000", "5000"):
    s = runs[f"SideBySide/{size}"]
    print(f"{s['label']}")
    print(f"  streamed to a file, all cores {s['grid_ms']:8.1f} ms; compute phase alone {s['compute_ms']:8.1f} ms;"
          f" copy of the bytes {s['copy_ms']:8.1f} ms")
    print(f"    of which staging the file {s['open_ms']:.2f} ms, the blocks computed and written {s['blocks_ms']:.1f} ms,"
          f" the commit {s['commit_ms']:.2f} ms")
    print(f"  grid / compute phase {s['grid/compute']:.2f}x (target at most 1.3x);"
          f" grid / copy of the bytes {s['grid/copy']:.2f}x")
    if "speedup" in s:
        print(f"  one thread {s['grid1_ms']:8.1f} ms: speed-up on all cores {s['speedup']:.1f}x"
              f" (target at least two thirds of the {cores} cores, {2 * cores / 3:.1f}x)")
ms = lambda name: runs[name]["real_time"]
print(f"kernel on one core, cell by cell / row by row: {ms('KernelCells') / min(ms(f'KernelRows/{p}') for p in range(3) if not runs[f'KernelRows/{p}'].get('error_occurred')):.1f}x")
paths = ["generic", "AVX2", "AVX-512"]
rows = [(paths[p], ms(f"KernelRows/{p}")) for p in range(3) if not runs[f"KernelRows/{p}"].get("error_occurred")]
print("row kernel on one core: " + ", ".join(f"{n} {t:.0f} ms ({rows[0][1] / t:.1f}x)" for n, t in rows))
print(f"text alone, one thread: {ms('GridText'):.1f} ms for 10^6 cells")
numpy = os.environ["NUMPY"]
if numpy:
    s = runs["SideBySide/1000"]
    print(numpy)
    for line in numpy.splitlines():
        t = float(line.split()[3])
        print(f"  {' '.join(line.split()[:2])} / Kelo streamed on all cores: {t / s['grid_ms']:.1f}x;"
              f" on one thread: {t / s['grid1_ms']:.1f}x")
else:
    print("numpy comparison skipped: /usr/bin/python3 lacks numpy or scipy (python3-numpy, python3-scipy)")
PY
# The whole command as a user runs it, start-up and all.
if [ -x "$build/bin/kelo" ] && [ -n "$numpy" ]; then
  /usr/bin/python3 "$here/tools/bench_grid_command.py" "$build/bin/kelo"
fi
