#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and fuzzes each for
# SECONDS (default 600), two at a time. New inputs collect in
# build-fuzz/fuzz/corpus/, inputs that break a property in build-fuzz/fuzz/artifacts/.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
seconds=${1:-600}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fuzz="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYVANT_FUZZ=ON \
  -DBUILD_TESTING=OFF -DGLYVANT_BENCH=OFF -DGLYVANT_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$fuzz" -j "$(nproc)" --target glyvant_fuzz
cd "$fuzz" && ctest --output-on-failure -L fuzz -j 2
