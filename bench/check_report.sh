#!/usr/bin/env bash
# check_report.sh PROGRAM [ARGS...]: runs a benchmark program briefly, pinned to one of the CPUs
# this shell may use, and fails unless its report is one a person reads: the summary first, no
# line of raw benchmark names, thread rows for one thread only, since the process may use
# one CPU, and a last line that says what the run shows. PROGRAM may be a runner followed by the program (cmake/wine-run vk38if_bench_win.exe).
set -euo pipefail
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
report=$(taskset -c "$cpu" "$@" 2>&1)
printf '%s\n' "$report"
fail() { echo "check_report: $*" >&2; exit 1; }
first=$(printf '%s\n' "$report" | grep -v -e '^$' -e 'timing every row' | head -n 1)
[ "$first" = "Cost per call, fastest repetition of each, floors and peer measured in the same run" ] ||
  fail "the report does not begin with the summary but with: $first"
long=$(printf '%s\n' "$report" | awk 'length($0) > 400' | head -n 1)
[ -z "$long" ] || fail "a line of ${#long} characters: ${long:0:120}..."
printf '%s\n' "$report" | grep -q '^  subject  *threads' || fail "no thread scaling table"
many=$(printf '%s\n' "$report" | grep -E '^  .{21} +([2-9]|[1-9][0-9]+) +[0-9.]+(e\+[0-9]+)? +([0-9.]+%|-) +[0-9]+\.[0-9]{3}' || true)
[ -z "$many" ] || fail "thread rows beyond the one CPU this process may use (CPU $cpu):
$many"
printf '%s\n' "$report" | grep -q '^Conclusion: ' || fail "no line that begins with Conclusion:"
echo "check_report: the summary first, no raw names, threads up to the one CPU allowed, a conclusion"
