#!/usr/bin/python3
"""The grid of bench_grid.cpp computed with numpy and scipy, for comparison.

1000 x 1000 cells of 20 ft from the origin, 100 pumping wells (the draws of
bench_kernel.cpp), confined, 10 days into the run: 1E8 well evaluations with
W(u) = scipy.special.exp1(u), cut to 0 above u = 10 ("numpy exp1"), and
with the program's own series and rational form in numpy ("numpy approx",
w_approx of bench_kernel_numpy.py). Rows are taken 50 at a time (50000 cells
x 100 wells an array operation), which keeps the arrays within memory and is
near numpy's best case. Prints the time, cells per second and the sum of all
cells (for "numpy approx" equal to bench_grid's sum to rounding, for exp1 to
the error of the program's short approximations of W).

Run with the system python (python3-numpy, python3-scipy):
    /usr/bin/python3 tools/bench_grid_numpy.py
"""

import time

import numpy as np
from scipy.special import exp1

from bench_kernel_numpy import w_approx
from bench_random import random_wells

WELLS, SIDE, CELL, TIME = 100, 1000, 20.0, 10.0
TRANSMISSIVITY, STORAGE = 20000.0, 0.0005
CHUNK = 50


def wells():
    return random_wells(WELLS)


def w_exp1(u):
    return np.where(u > 10, 0.0, exp1(np.maximum(np.minimum(u, 10.0), 1e-12)))


def grid(w, well_function):
    factor = 114.6 * w[:, 2] / TRANSMISSIVITY
    elapsed = w[:, 3] + TIME
    pumping = elapsed > 0
    u_factor = np.where(pumping, 1.87 * STORAGE / (TRANSMISSIVITY * np.where(pumping, elapsed, 1.0)), 0.0)
    centres = (np.arange(SIDE) + 0.5) * CELL
    out = np.empty((SIDE, SIDE))
    for first in range(0, SIDE, CHUNK):
        rows = np.arange(first, min(first + CHUNK, SIDE))
        cy = (SIDE - rows - 0.5) * CELL  # row 0 is the northern one
        px = np.tile(centres, len(rows))
        py = np.repeat(cy, SIDE)
        dx = w[None, :, 0] - px[:, None]
        dy = w[None, :, 1] - py[:, None]
        r2 = dx * dx + dy * dy
        r2 = np.where(r2 < 0.001, 0.1, r2)
        u = r2 * u_factor[None, :]
        u = np.where(pumping[None, :], u, 11.0)
        wu = well_function(u)
        out[first : first + len(rows)] = (wu @ factor).reshape(len(rows), SIDE)
    return out


def main():
    w = wells()
    for name, function in (("exp1", w_exp1), ("approx", w_approx)):
        best = float("inf")
        for _ in range(2):
            start = time.perf_counter()
            values = grid(w, function)
            best = min(best, time.perf_counter() - start)
        print(f"numpy {name} grid {best * 1000:9.1f} ms  {SIDE * SIDE / best / 1e6:7.3f} M cells/s  sum={values.sum():.10g}")


if __name__ == "__main__":
    main()
