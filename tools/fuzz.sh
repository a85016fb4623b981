#!/usr/bin/env bash
# Fuzzes one loader harness of tests/fuzz/ with libFuzzer under AddressSanitizer and UBSan.
#   tools/fuzz.sh IniFuzz [seconds]
# New inputs go to build-fuzz/corpus/NAME (the committed corpus is only read); a crash leaves crash-* files in
# build-fuzz/. Copy an input that once failed into tests/fuzz/corpus/NAME/ so CI replays it.
# MKH_PLAIN_CELLS=1 makes SaveGameFuzz read and write the cells the plain way, as a processor without AVX2 does.
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=${1:?usage: tools/fuzz.sh HarnessName [seconds]}
SECONDS_TO_RUN=${2:-300}
shift $(( $# >= 2 ? 2 : 1 ))

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/murkhollow-ccache}
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMKH_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_C_FLAGS=$FLAGS" "-DCMAKE_CXX_FLAGS=$FLAGS" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz --target "$NAME"

mkdir -p "build-fuzz/corpus/$NAME"
DICT=()
[[ -f "tests/fuzz/$NAME.dict" ]] && DICT=("-dict=../tests/fuzz/$NAME.dict")
cd build-fuzz
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=0
exec "./tests/fuzz/$NAME" "corpus/$NAME" "../tests/fuzz/corpus/$NAME" "${DICT[@]}" \
    -timeout=5 -rss_limit_mb=2048 -max_total_time="$SECONDS_TO_RUN" "$@"
