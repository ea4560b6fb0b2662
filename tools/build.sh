#!/usr/bin/env bash
# Kelo's set-up, build, run and test in one place.
#   tools/build.sh run    install what the build needs, build, start Kelo in the demo directory on demo.kel
#   tools/build.sh test   install, build twice (normal and address+undefined sanitizers), run every test;
#                         then build the fuzz targets with clang and run each briefly (KELO_FUZZ_SECONDS, 10)
#   tools/build.sh fuzz NAME [libFuzzer options...]
#                         build the fuzz targets and run tests/fuzz/fuzz_NAME.cpp until stopped (or as
#                         the options say), keeping what it finds in build-fuzz/tests/fuzz/corpus/NAME
#   tools/build.sh build  install and build the normal build only
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(
  g++ clang libclang-rt-dev cmake ninja-build pkg-config
  libncurses-dev libchafa-dev libglib2.0-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  libcairo2-dev libgdal-dev gdal-bin fontconfig fonts-dejavu-core
  console-setup-linux hershey-fonts-data
  tmux netpbm dpkg-dev file
  xvfb xterm xdotool imagemagick xfonts-base
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs="$(nproc 2>/dev/null || echo 2)"

build() {  # build <dir> [cmake options...]
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The libFuzzer build: clang, everything instrumented, only the fuzz targets as tests.
build_fuzz() {
  CC=clang CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_FUZZ=ON -DKELO_WERROR=ON \
    -DKELO_BUILD_BENCHMARKS=OFF -DKELO_FUZZ_SECONDS="${KELO_FUZZ_SECONDS:-10}"
}

case "${1:-}" in
  run)
    install_packages
    build build
    cd build/demo
    exec ../bin/kelo demo.kel  # the demo project loaded, as F3 would load it
    ;;
  build)
    install_packages
    build build
    ;;
  test)
    install_packages
    # Warnings are errors here (and in CI), not in a user's or a packager's build.
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_WERROR=ON
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELO_SANITIZE=ON -DKELO_BUILD_BENCHMARKS=OFF -DKELO_WERROR=ON
    status=0
    echo "== normal build"
    ctest --test-dir build --output-on-failure -j "$jobs" || status=1
    echo "== address+undefined sanitizer build"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs" || status=1
    echo "== fuzz targets (clang, libFuzzer), ${KELO_FUZZ_SECONDS:-10} s each"
    build_fuzz
    UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz || status=1
    exit $status
    ;;
  fuzz)
    name="${2:?usage: tools/build.sh fuzz NAME [libFuzzer options...]}"
    shift 2
    install_packages
    build_fuzz
    # Absolute corpus paths: a target that drives the screen works in a
    # scratch directory of its own once it has started.
    found="$here/build-fuzz/tests/fuzz/corpus/$name"
    mkdir -p "$found"
    exec build-fuzz/bin/"fuzz_$name" -timeout=10 -rss_limit_mb=2048 "$@" "$found" "$here/tests/fuzz/corpus/$name"
    ;;
  *)
    echo "usage: tools/build.sh run|test|build|fuzz NAME" >&2
    exit 2
    ;;
esac
