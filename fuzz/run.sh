#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time
# (default 60 s each). Fails on a crash, leak, hang or sanitizer report.
#   fuzz/run.sh [seconds] [target ...]
# Targets: design_reader dib_file dib_image bmp_resource profile item_file flatwick dxf_text
# metafile_walk filter_dxf32 filter_bmp filter_gif filter_tiff filter_pcx filter_hpgl filter_epspre
# (default: all).
# FUZZ_SEED=N runs with a fixed seed, so a failure can be reproduced.
# Each target starts from its folder of fuzz/corpus/; an input that once made
# a target fail stays in that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(design_reader dib_file dib_image bmp_resource profile item_file flatwick dxf_text metafile_walk filter_dxf32 filter_bmp filter_gif filter_tiff filter_pcx filter_hpgl filter_epspre)

corpus_of() {
  case "$1" in
    design_reader) echo design ;;
    dib_file | bmp_resource) echo bmp ;;
    dib_image) echo texture ;;
    profile) echo ini ;;
    item_file | flatwick | dxf_text | metafile_walk) echo "${1/metafile_/}" ;;
    filter_dxf32) echo dxf ;;
    filter_bmp | filter_gif | filter_tiff | filter_pcx | filter_hpgl) echo "${1#filter_}" ;;
    filter_epspre) echo eps ;;
    *) echo "fuzz/run.sh: unknown target $1" >&2; return 1 ;;
  esac
}
for t in "${targets[@]}"; do corpus_of "$t" >/dev/null; done

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARVETTE_FUZZ=ON -DCARVETTE_SANITIZE=ON \
  -DCARVETTE_BENCH=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CARVETTE_BACKEND=headless
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
seed=()
[ -z "${FUZZ_SEED:-}" ] || seed=(-seed="$FUZZ_SEED")
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp "fuzz/corpus/$(corpus_of "$t")"/* "$work/$t"/
  echo "fuzz/run.sh: $t for $seconds s${FUZZ_SEED:+ (seed $FUZZ_SEED)}"
  if ! "$build/fuzz/fuzz_$t" "${seed[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/$t-" "$work/$t"; then
    echo "fuzz/run.sh: $t failed; the input is $build/$t-* (rerun: $build/fuzz/fuzz_$t <input>)" >&2
    exit 1
  fi
done
