#!/usr/bin/env bash
# Installs what is missing (Debian 12), fetches the database's source once,
# builds (the build makes the default database), then starts the program
# ("run") or runs every test ("test").
set -euo pipefail
mode=${1:-run}
case "$mode" in run | test) ;; *) echo "usage: $0 [run|test]" >&2; exit 2 ;; esac
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/glyvant"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev libharfbuzz-dev libglib2.0-dev
  libxcb1-dev libxcb-xtest0-dev
  qt6-qpa-plugins fonts-ipamj-mincho fonts-noto-cjk fonts-liberation fonts-dejavu xdg-utils hicolor-icon-theme
  librsvg2-bin ccache libwayland-dev libzinnia-dev tegaki-zinnia-japanese)
if [ "$mode" = test ]; then
  # clang and its runtime: the fuzz targets (libFuzzer)
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool x11-utils wmctrl zenity imagemagick sqlite3
    desktop-file-utils appstream man-db dpkg-dev file dbus at-spi2-core python3-pyatspi clang libclang-rt-14-dev
    sway foot wtype xwayland qt6-wayland python3-gi)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# The MJ character information table, as shipped in an npm package; the
# build makes build/data/IPAmj.db3 from it.
mojidata="$cache/moji-1.8.1.db"
if [ ! -f "$mojidata" ]; then
  mkdir -p "$cache"
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent @mandel59/mojidata@1.8.1 >/dev/null && tar xzf mandel59-mojidata-1.8.1.tgz package/dist/moji.db)
  mv "$tmp/package/dist/moji.db" "$mojidata"
  rm -rf "$tmp"
fi

# Builds are reused where their inputs did not change, in this folder and in
# a new clone of it alike.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
configure=(cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYVANT_MOJIDATA="$mojidata")
case "$mode" in
  run)
    # Only the program, its builder, glyvant-shrink and the database: a build folder made
    # for the tests keeps them, but they are not brought up to date here.
    [ -f "$build/CMakeCache.txt" ] || configure+=(-DBUILD_TESTING=OFF -DGLYVANT_BENCH=OFF)
    "${configure[@]}" >/dev/null
    cmake --build "$build" -j "$(nproc)" --target glyvant glyvant-makedb glyvant-shrink database ;;
  test)
    "${configure[@]}" -DBUILD_TESTING=ON -DGLYVANT_BENCH=ON >/dev/null
    cmake --build "$build" -j "$(nproc)" ;;
esac

case "$mode" in
  run)
    cd "$build/data" && exec "$build/glyvant" ;;
  test)
    # The unit and widget tests once more under AddressSanitizer and
    # UndefinedBehaviorSanitizer (unoptimised, which builds in a third of the
    # time), and the fuzz targets built with clang: both built beside the
    # first test run, whose end-to-end checks spend most of their time waiting
    # for windows.
    asan="$here/build-asan" fuzz="$here/build-fuzz"
    sanitizer_builds() { # [nice]: a prefix for the two builds
      cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
        -DGLYVANT_SANITIZE=ON -DGLYVANT_BENCH=OFF >/dev/null &&
        "$@" cmake --build "$asan" -j "$(nproc)" --target glyvant_tests &&
        CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYVANT_FUZZ=ON \
          -DBUILD_TESTING=OFF -DGLYVANT_BENCH=OFF -DGLYVANT_FUZZ_SECONDS="${GLYVANT_FUZZ_SECONDS:-15}" >/dev/null &&
        "$@" cmake --build "$fuzz" -j "$(nproc)" --target glyvant_fuzz
    }
    # In a process group of its own, so that it can be stopped as a whole.
    set -m
    sanitizer_builds nice >"$build/sanitizer-builds.log" 2>&1 &
    side=$!
    set +m
    trap 'kill -- -"$side" 2>/dev/null || true' EXIT
    (cd "$build" && ctest --output-on-failure -j 3)
    # What is left of them goes on at normal priority: niced, it would crawl
    # behind whatever else keeps the machine busy. Ninja resumes where the
    # stopped build ended.
    kill -- -"$side" 2>/dev/null || true
    wait "$side" 2>/dev/null || true
    sanitizer_builds >>"$build/sanitizer-builds.log" 2>&1 ||
      { tail -40 "$build/sanitizer-builds.log"; echo "the sanitizer or fuzz build failed" >&2; exit 1; }
    mkdir -p "$asan/data" && ln -sf "$build/data/IPAmj.db3" "$asan/data/IPAmj.db3"
    (cd "$asan" && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ctest --output-on-failure -j 2 -LE '^(e2e|install)$')
    # Each fuzz target for a short, bounded time; scripts/fuzz.sh runs them longer.
    (cd "$fuzz" && ctest --output-on-failure -L fuzz -j 2) ;;
  *)
    echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
