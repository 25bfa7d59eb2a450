#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and undefined-behaviour checks) and runs every
# fuzz harness for the given time each.
#
#   scripts/fuzz.sh [seconds] [harness...]   seconds per harness (60 when not given); every
#                                            harness, or only those named
#
# Corpora: the committed seeds are tests/fuzz/corpus/<harness>/ (real answers of the local portal,
# made by tests/fuzz/make_seeds.sh, and small hand-made inputs); they are only read. Each run
# merges them into the working corpus build/fuzz/corpus/<harness>/ (not committed), where the
# inputs the fuzzer finds accumulate from run to run. Dictionaries: tests/fuzz/dict/<harness>.dict.
# Crash inputs: libFuzzer writes them under build/fuzz/artifacts/<harness>/, and each is copied to
# tests/fuzz/crashes/<harness>/, which the normal build's test_fuzz_replay replays: commit it
# with its fix.
#
# Prints one line per harness: its name, the executions of this run and the crashes it found.
# Exits non-zero when a harness crashed. Needs clang, libclang-rt-14-dev and llvm (the
# symbolizer): apt-get install clang libclang-rt-14-dev llvm.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
seconds="${1:-60}"
shift || true
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [seconds per harness] [harness...]" >&2; exit 2 ;;
esac
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (apt-get install clang libclang-rt-14-dev llvm)" >&2; exit 1; }

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz -j2

fuzzers="$root/build/fuzz/fuzzers"
harnesses=$(sed -nE 's/^ +X\(([a-z_]+), [A-Za-z]+\).*/\1/p' tests/fuzz/harnesses/fuzz_harness.h)
if [ $# -gt 0 ]; then harnesses="$*"; fi
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
status=0
summary=()
for h in $harnesses; do
  seeds="tests/fuzz/corpus/$h"
  work="build/fuzz/corpus/$h"
  artifacts="build/fuzz/artifacts/$h"
  mkdir -p "$work" "$artifacts" "tests/fuzz/crashes/$h"
  log="build/fuzz/logs/$h.log"
  mkdir -p "$(dirname "$log")"
  dict=()
  if [ -f "tests/fuzz/dict/$h.dict" ]; then dict=(-dict="tests/fuzz/dict/$h.dict"); fi
  before=$(find "$artifacts" -type f | wc -l)
  # -fork keeps going after a crash, so one fault does not hide the others of the run.
  "$fuzzers/fuzz_$h" "$work" "$seeds" "${dict[@]}" -max_total_time="$seconds" -fork=1 \
    -ignore_crashes=1 -artifact_prefix="$artifacts/" -max_len=65536 -rss_limit_mb=4096 \
    -print_final_stats=1 >"$log" 2>&1 || true
  after=$(find "$artifacts" -type f | wc -l)
  crashes=$((after - before))
  for f in "$artifacts"/*; do
    if [ -f "$f" ]; then cp -n "$f" "tests/fuzz/crashes/$h/"; fi
  done
  # The executions: the last progress line ("#N: cov: ..." with -fork); progress lines start at
  # the margin, a sanitizer's stack frames ("    #0 0x...") do not.
  execs=$( (grep -oE '^#[0-9]+' "$log" || true) | tail -1 | tr -d '#')
  line=$(printf '%-18s executions %12s   crashes %s' "$h" "${execs:-0}" "$crashes")
  echo "$line"
  summary+=("$line")
  if [ "$crashes" -gt 0 ]; then status=1; fi
done
echo
echo "harness            executions           crashes  (logs: build/fuzz/logs, new crash inputs: tests/fuzz/crashes)"
printf '%s\n' "${summary[@]}"
exit $status
