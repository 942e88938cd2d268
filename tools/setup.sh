#!/usr/bin/env bash
# Installs what is missing, builds and then either starts the program
# ("run") or runs every test under AddressSanitizer and UBSan ("test").
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}
shift || true

missing=()
while read -r p; do
  [[ -z "$p" || "$p" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done < tools/packages.txt
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A cache keyed on paths relative to the source root, so clones elsewhere hit.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=${TESSALINE_JOBS:-$(nproc)}

case "$mode" in
  run)
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build/release -j"$jobs"
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
      echo "No display found: starting Tessaline under xvfb-run."
      exec xvfb-run -a build/release/app/tessaline "$@"
    fi
    exec build/release/app/tessaline "$@"
    ;;
  test)
    cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALINE_SANITIZE=ON \
          -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
    cmake --build build/asan -j"$jobs"
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build/asan --output-on-failure -j"$jobs" --timeout 600
    ;;
  *)
    echo "usage: tools/setup.sh run|test" >&2
    exit 2
    ;;
esac
