#!/usr/bin/env bash
# Fuzzes the JSON reader and the script interpreter under AddressSanitizer and
# UndefinedBehaviorSanitizer: builds the driver in its own folder (build-asan,
# or $VQ_FUZZ_BUILD) and runs it for the given seconds.
#   scripts/fuzz-json.sh [seconds=300] [seed=time of day]
# Exits non-zero on a sanitizer report, a crash or a broken rule (the input is printed).
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-300}
semilla=${2:-$(date +%s)}
carpeta=${VQ_FUZZ_BUILD:-build-asan}
lanzador=()
if command -v ccache >/dev/null; then lanzador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$carpeta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_ASAN=ON "${lanzador[@]}" >/dev/null
cmake --build "$carpeta" --target fuzz_json -j "${VQ_JOBS:-3}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
"$carpeta/fuzz_json" "$segundos" "$semilla"
