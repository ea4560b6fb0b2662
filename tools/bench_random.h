// The benchmarks' random numbers: one small generator, the same draws as the
// numpy scripts beside them, so that both sides compute on the same fields.
#pragma once

#include <cstdint>

namespace kelo::bench {

class Lcg {
 public:
  double Between(double lo, double hi) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + (hi - lo) * (static_cast<double>(state_ >> 11) * 0x1.0p-53);
  }

 private:
  std::uint64_t state_ = 12345;
};

}  // namespace kelo::bench
