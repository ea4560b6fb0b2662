#!/usr/bin/env python3
"""The two-well example shipped in data/examples/, and its drawdowns computed
independently of Kelo.

The case: two wells in a confined aquifer of T = 161,039 gpd/ft (2000 m2/d)
and S = 2E-5, pumping 1056.69 and 3170.06 gpm (4 and 12 m3/min) for 30 days,
at (200 m, 250 m) and (600 m, 250 m); drawdowns on a grid of 50 x 50 points
over 800 m x 500 m (feet to 3 decimals), the corner points included. The largest drawdown on the
grid is about 50.58 ft, next to the larger well.

A project holds at most 2000 observation points, so the grid is shipped as
two projects of 50 x 25 points: rows 1 to 25 and rows 26 to 50. Their X,Y,Z
files put together are the X,Y,Z file of the whole grid.

    tools/two_wells_example.py [directory]     (default: data/examples)

writes two_wells_rows_01_25.kel, two_wells_rows_26_50.kel and
two_wells_expected.txt: for every grid point in file order the x and y of the
project file and the drawdown in feet after 30 days, s = 114.6 Q E1(u) / T
with u = 1.87 r^2 S / (T t) summed over both wells, with E1 from
scipy.special.exp1 when scipy is there, and otherwise from its power series
(exact to about 1E-15 for the u < 0.01 of this grid). Kelo's well function is
a short approximation of E1; its drawdowns agree with these to within 0.01 ft
(tests/simulation/example_test.cpp checks this for both halves).
"""

import math
import os
import sys

FEET_PER_METRE = 1 / 0.3048
TRANSMISSIVITY = 161039.0  # gpd/ft
STORAGE = 2e-5
DAYS = 30.0
WELLS = [("PW-1", 200.0, 250.0, 1056.69), ("PW-2", 600.0, 250.0, 3170.06)]  # name, x m, y m, gpm
COLUMNS, ROWS = 50, 50
WIDTH, HEIGHT = 800.0, 500.0  # m
HALF_ROWS = 25

try:
    from scipy.special import exp1 as E1
    SOURCE = "scipy.special.exp1"
except ImportError:  # the power series, ample for u < 1
    SOURCE = "power series of E1"

    def E1(u):
        total = -0.57721566490153286 - math.log(u)
        term = 1.0
        for k in range(1, 200):
            term *= -u / k
            total -= term / k
            if abs(term) < 1e-20:
                break
        return total


def fixed(value, width, decimals):
    return "%*.*f" % (width, decimals, value)


def project(first_row):
    """The project file of grid rows first_row .. first_row + 24, and its points."""
    # The grid as the project file keeps it (3 decimals), each point where
    # the grid generator puts it: the first cell plus whole spacings.
    spacing_x = round(WIDTH / (COLUMNS - 1) * FEET_PER_METRE, 3)
    spacing_y = round(HEIGHT / (ROWS - 1) * FEET_PER_METRE, 3)
    first_x = 0.0
    first_y = round((first_row - 1) * spacing_y, 3)
    lines = ["Kelo well program", "%3d" % len(WELLS)]
    for name, x, y, q in WELLS:
        lines.append(name)
        lines.append(fixed(x * FEET_PER_METRE, 10, 3) + fixed(y * FEET_PER_METRE, 10, 3) + fixed(q, 10, 3) +
                     fixed(0, 10, 3))
    lines += ["Grid", "%3d" % COLUMNS, "%3d" % HALF_ROWS, fixed(spacing_x, 10, 3), fixed(spacing_y, 10, 3),
              fixed(first_x, 10, 3), fixed(first_y, 10, 3), "%3d" % (COLUMNS * HALF_ROWS)]
    points = []
    for row in range(HALF_ROWS):
        for column in range(COLUMNS):
            n = row * COLUMNS + column + 1
            x_text = fixed(first_x + column * spacing_x, 10, 3)
            y_text = fixed(first_y + row * spacing_y, 10, 3)
            lines.append("Grid# %d" % n)
            lines.append(x_text + y_text)
            points.append((float(x_text), float(y_text)))  # as Kelo reads them back
    lines += [fixed(DAYS, 10, 3), "%5d" % 1, "Confined", "%10.5f" % TRANSMISSIVITY, "%10.5f" % STORAGE]
    return "".join(line + "\r\n" for line in lines), points


def drawdown(x, y):
    total = 0.0
    for _, wx, wy, q in WELLS:
        r2 = (x - float(fixed(wx * FEET_PER_METRE, 10, 3))) ** 2 + (y - float(fixed(wy * FEET_PER_METRE, 10, 3))) ** 2
        u = 1.87 * r2 * STORAGE / (TRANSMISSIVITY * DAYS)
        total += 114.6 * q * E1(u) / TRANSMISSIVITY
    return total


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "examples")
    os.makedirs(directory, exist_ok=True)
    expected = ["# x ft, y ft, drawdown ft after %g days; E1 by %s" % (DAYS, SOURCE)]
    largest = 0.0
    for first_row, name in ((1, "two_wells_rows_01_25.kel"), (26, "two_wells_rows_26_50.kel")):
        text, points = project(first_row)
        with open(os.path.join(directory, name), "w", newline="") as f:
            f.write(text)
        for x, y in points:
            s = drawdown(x, y)
            largest = max(largest, s)
            expected.append("%.3f %.3f %.6f" % (x, y, s))
    expected.append("# largest %.4f" % largest)
    with open(os.path.join(directory, "two_wells_expected.txt"), "w", newline="") as f:
        f.write("\n".join(expected) + "\n")
    print("largest drawdown %.4f ft (E1 by %s)" % (largest, SOURCE))


if __name__ == "__main__":
    main()
