#!/usr/bin/python3
"""The grid as a user runs it: the whole `kelo grid` command, start-up and all.

Writes the field of bench_grid.cpp as a project (the 100 wells of
bench_random.py, rounded to the project file's three decimals; confined,
T = 20000, S = 0.0005) to the current directory and times, alternating, the
median of ROUNDS runs of
    kelo --version                                    (the start-up alone)
    kelo grid bench_grid.kel --cell 20 --extent 0 0 20000 20000 --time 10
        --asc bench_grid_command.asc --threads 0      (and --threads 1)
Prints the times, the speed-up of the whole command on all cores and the
start-up's share.

    tools/bench_grid_command.py KELO [ROUNDS, default 15]
"""

import os
import statistics
import subprocess
import sys
import time

from bench_random import random_wells

PROJECT = "bench_grid.kel"
OUTPUT = "bench_grid_command.asc"


def write_project():
    lines = ["Kelo well program", "%3d" % 100]
    for i, (x, y, q, before) in enumerate(random_wells(100)):
        lines.append("PW-%d" % (i + 1))
        lines.append("%10.3f%10.3f%10.3f%10.3f" % (x, y, q, before))
    lines += ["Random", "%3d" % 0, "%10.3f" % 1.0, "%5d" % 10, "Confined", "%10.5f" % 20000, "%10.5f" % 0.0005]
    with open(PROJECT, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def main():
    kelo = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    write_project()
    grid = [kelo, "grid", PROJECT, "--cell", "20", "--extent", "0", "0", "20000", "20000", "--time", "10",
            "--asc", OUTPUT, "--threads"]
    times = {"start": [], "all": [], "one": []}
    timed(grid + ["0"])  # the files in the page cache, as for the runs after
    for _ in range(rounds):
        times["start"].append(timed([kelo, "--version"]))
        times["all"].append(timed(grid + ["0"]))
        times["one"].append(timed(grid + ["1"]))
    os.remove(OUTPUT)
    os.remove(PROJECT)
    start, all_cores, one = (statistics.median(times[k]) for k in ("start", "all", "one"))
    print(f"whole command, medians of {rounds} (load average {os.getloadavg()[0]:.1f}):"
          f" kelo --version {start:.1f} ms; kelo grid 10^6 cells all cores {all_cores:.1f} ms,"
          f" one thread {one:.1f} ms")
    print(f"  speed-up of the whole command {one / all_cores:.1f}x;"
          f" the start-up is {100 * start / all_cores:.0f} % of the all-cores command")


if __name__ == "__main__":
    main()
