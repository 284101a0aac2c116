#!/usr/bin/env bash
# Times the start of the program up to its login window being shown, on a
# virtual display, against a bare Qt program showing a like dialog: both
# report the moment their first window is exposed (PELORA_STARTUP_T0), and
# they start in turn. Needs nothing but a built tree; writes only into a
# temporary folder, so it runs on a read-only checkout.
#
#   bench/startup_bench.sh [BUILD_FOLDER] [RUNS]      (default: build, 9)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-9}
bin=$(cd "$build" && pwd)/bin
for p in pelora pelora-admin bench_bare_window; do
  [ -x "$bin/$p" ] || { echo "$bin/$p is missing: build the project first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export PELORA_HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
echo bench | "$bin/pelora-admin" init --admin-password-file - >/dev/null
"$bin/pelora-admin" seed --employees 300 >/dev/null

display=:$((RANDOM % 400 + 100))
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display

# One start: launches the program, waits for its report, stops it; prints
# the milliseconds it reported.
one() {
  local log=$work/start.log
  : >"$log"
  PELORA_STARTUP_T0=$(date +%s%N) "$@" 2>"$log" >/dev/null &
  local app=$!
  for _ in $(seq 1000); do
    grep -q 'pelora.startup:' "$log" && break
    sleep 0.01
  done
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  sed -n 's/.*shown after \([0-9.]*\) ms.*/\1/p' "$log" | head -1
}

ours=() bare=()
for _ in $(seq "$runs"); do
  ours+=("$(one "$bin/pelora")")
  bare+=("$(one "$bin/bench_bare_window")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
range() { printf '%s\n' "$@" | sort -n | awk 'NR==1{lo=$1} {hi=$1} END {print lo "-" hi}'; }
mo=$(median "${ours[@]}") mb=$(median "${bare[@]}")
printf '%-46s ours %8.1f ms [%s]   bare Qt dialog %8.1f ms [%s]   ratio %.2f\n' \
  "start-up to the login window shown" "$mo" "$(range "${ours[@]}")" "$mb" "$(range "${bare[@]}")" \
  "$(awk -v a="$mo" -v b="$mb" 'BEGIN {print a / b}')"
