#!/usr/bin/env bash
# Builds the fuzz targets with clang (apart from the main build) and runs them all side by side, each for
# the given number of seconds (default 60), on copies of the seeds under tests/fixtures/fuzz/<target>/.
# Installs nothing. Fails when any target finds a crash, a leak or a sanitizer report; the input that did
# it is kept under build-fuzz/findings/<target>/ and named in the output.
#   tools/fuzz/run.sh [seconds] [target ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
shift || true
for tool in clang++ cmake ninja; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (install clang and libclang-rt-14-dev)" >&2; exit 2; }
done
out=build-fuzz
cmake -S tools/fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The build's own output only when it fails, so a broken build says why.
if ! ninja -C "$out" -j "${FUZZ_JOBS:-$(nproc)}" >"$out/build.log" 2>&1; then
  grep -E -A3 "error|FAILED" "$out/build.log" | head -60 >&2
  echo "run.sh: the fuzz targets did not build (log $out/build.log)" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tools/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

pids=()
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t" findings="$out/findings/$t"
  mkdir -p "$corpus" "$findings"
  [ -d "tests/fixtures/fuzz/$t" ] && cp -n tests/fixtures/fuzz/"$t"/* "$corpus"/ 2>/dev/null || true
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$out/$t.log" 2>&1 &
  pids+=("$!")
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz $t: clean for ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo '?') inputs)"
  else
    failed=1
    echo "fuzz $t: FAILED; log $out/$t.log; input kept:" >&2
    ls "$out/findings/$t" >&2 || true
    grep -m5 -E 'ERROR|SUMMARY|foreign exception' "$out/$t.log" >&2 || true
  fi
done
exit "$failed"
