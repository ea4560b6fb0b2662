#!/usr/bin/python3
"""The field of bench_kernel.cpp computed with numpy, for comparison.

100 pumping wells, 2000 observation points (a grid of 50 x 40 cells), 100
time steps of 1 day: 2E7 well evaluations, confined. Two variants:

  scipy exp1    W(u) = scipy.special.exp1(u), cut to 0 above u = 10
  numpy approx  the program's own series and rational form, in numpy

Both precompute the squared distances once and work a whole time step
(2000 x 100 evaluations) per array operation, which is the best case for
numpy. Prints well evaluations per second and the sum of all totals (the
"numpy approx" sum equals the C++ benchmark's KernelConfined sum to rounding;
exp1 differs by the error of the short approximations).

Run with the system python (python3-numpy, python3-scipy):
    /usr/bin/python3 tools/bench_kernel_numpy.py
"""

import time

import numpy as np
from scipy.special import exp1

from bench_random import random_wells

WELLS, COLUMNS, ROWS, STEPS, STEP_DAYS = 100, 50, 40, 100, 1.0
EVALUATIONS = WELLS * COLUMNS * ROWS * STEPS
TRANSMISSIVITY, STORAGE = 20000.0, 0.0005


def bench_field():
    wells = random_wells(WELLS)
    column, row = np.meshgrid(np.arange(COLUMNS), np.arange(ROWS))
    px = (200.0 + 400 * column).ravel()
    py = (200.0 + 400 * row).ravel()
    return wells, px, py


def squared_distances(wells, px, py):
    dx = wells[None, :, 0] - px[:, None]
    dy = wells[None, :, 1] - py[:, None]
    r2 = dx * dx + dy * dy
    return np.where(r2 < 0.001, 0.1, r2)


def w_exp1(u):
    return np.where(u > 10, 0.0, exp1(np.minimum(u, 10.0)))


def w_approx(u):
    u = np.where(u == 0, 1e-12, u)
    low = np.minimum(u, 1.0)
    powers = np.where(low > 9e-11, low * (-0.24991 + low * (0.0552 + low * (-0.00976 + low * 0.001079))), 0.0)
    series = -np.log(low) - 0.577216 + low * (1.0 + powers)
    high = np.clip(u, 1.0, 10.0)
    n = (((high + 8.57333) * high + 18.059) * high + 8.63476) * high + 0.267774
    d = (((high + 9.57332) * high + 25.633) * high + 21.1) * high + 3.9585
    rational = n / (d * high * np.exp(high))
    return np.where(u > 10, 0.0, np.where(u > 1, rational, series))


def run(well_function, wells, r2):
    factor = 114.6 * wells[:, 2] / TRANSMISSIVITY
    u_factor = 1.87 * STORAGE / TRANSMISSIVITY
    days_before = wells[:, 3]
    total_sum = 0.0
    t = 0.0
    for _ in range(STEPS):
        t += STEP_DAYS
        elapsed = days_before + t
        pumping = elapsed > 0
        # Wells that have not started get u above the cut, hence W = 0.
        u = r2 * (u_factor / np.where(pumping, elapsed, 1.0))
        u = np.where(pumping[None, :], u, 11.0)
        totals = well_function(u) @ factor
        total_sum += totals.sum()
    return total_sum


def main():
    wells, px, py = bench_field()
    r2 = squared_distances(wells, px, py)
    for name, function in (("scipy exp1", w_exp1), ("numpy approx", w_approx)):
        best = float("inf")
        for _ in range(3):
            start = time.perf_counter()
            total_sum = run(function, wells, r2)
            best = min(best, time.perf_counter() - start)
        print(f"{name:13s} {best * 1000:8.1f} ms  {EVALUATIONS / best / 1e6:7.2f} M evaluations/s  sum={total_sum:.10g}")


if __name__ == "__main__":
    main()
