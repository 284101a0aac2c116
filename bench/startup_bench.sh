#!/usr/bin/env bash
# Times the start of the program up to the login window being shown, on a
# virtual display: the median of several starts (each from launching the
# executable until its login window is mapped).
#   bench/startup_bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
command -v xdotool >/dev/null || { echo "xdotool is needed (apt-get install xdotool)" >&2; exit 1; }
scripts/build >/dev/null

work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export PELORA_HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
chmod 700 "$work"
build/bin/pelora-admin init --admin-password bench >/dev/null
build/bin/pelora-admin seed --employees 300 >/dev/null

display=:$((RANDOM % 400 + 100))
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  build/bin/pelora >/dev/null 2>&1 &
  app=$!
  xdotool search --sync --onlyvisible --name '^朔岚人事管理$' >/dev/null
  end=$(date +%s%N)
  kill $app; wait $app 2>/dev/null || true
  times+=($(( (end - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to the login window: median ${sorted[$((runs / 2))]} ms (runs: ${times[*]})"
