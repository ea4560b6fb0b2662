"""The numpy benchmarks' random numbers: the same generator and draws as
tools/bench_random.h, so that both sides compute on the same fields."""

import numpy as np

MASK = (1 << 64) - 1


class Lcg:
    def __init__(self):
        self.state = 12345

    def between(self, lo, hi):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & MASK
        return lo + (hi - lo) * ((self.state >> 11) * 2.0**-53)


def random_wells(count):
    """Rows of x, y, discharge and days pumped before the start."""
    random = Lcg()
    rows = []
    for _ in range(count):
        x = random.between(0, 20000)
        y = random.between(0, 16000)
        q = random.between(100, 1000)
        tb = random.between(-5, 30)
        rows.append((x, y, q, tb))
    return np.array(rows)
