#!/usr/bin/env bash
# Builds the Debian package of Kelo in build-deb/ (installed under /usr):
#   tools/make_deb.sh        ->  build-deb/kelo_VERSION_ARCH.deb
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
jobs="$(nproc 2>/dev/null || echo 2)"

cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKELO_BUILD_TESTS=OFF -DKELO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-deb -j "$jobs"
(cd build-deb && cpack -G DEB)
ls build-deb/*.deb
