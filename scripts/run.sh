#!/usr/bin/env bash
# Sets everything up, builds, makes the demo plant database in demo/ (once:
# a second run keeps the pre-labels printed before) and opens the pre-label
# screens on it, printing to a capture printer whose labels land in
# demo/labels/, numbered on after those of earlier runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

demo="$root/demo"
mkdir -p "$demo"
settings="$demo/preetiqueta.ini"
if [ ! -f "$settings" ]; then
  # The role password is the plant's own secret: made here, kept out of the repository.
  role=$(tr -dc 'A-Z0-9' </dev/urandom | head -c 16 || true)
  umask 077
  cat >"$settings" <<INI
[database]
serverName=$demo/plant.db
userName=VORNA
password=
rolePassword=$role
INI
fi
export PREETIQUETA_SETTINGS="$settings"

plantdb="${BUILD_DIR:-$root/build}/apps/plantdb/plantdb"
"$plantdb" init "$demo/plant.db" --demo
echo "Demo plant database: $demo/plant.db (settings: $settings)"
build="${BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to open the screens on; run it under a virtual display: xvfb-run -a $0"
  exit 1
fi

labels="$demo/labels"
mkdir -p "$labels"
printer_log="$demo/capture-printer.log"
"$build/apps/capture-printer/capture-printer" "$labels" >"$printer_log" 2>&1 &
printer_pid=$!
trap 'kill "$printer_pid" 2>/dev/null || true; wait "$printer_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q '^listening on ' "$printer_log" && break
  sleep 0.1
done
address=$(sed -n 's/^listening on //p' "$printer_log")
[ -n "$address" ] || { echo "The capture printer did not start: $(cat "$printer_log")"; exit 1; }

# The screens read their default port from PORT.INI in the current folder.
cd "$demo"
printf 'PORTA1=%s\r\n' "$address" >PORT.INI
echo "Labels printed to port $address are stored as files in $labels"
status=0
"$build/bin/preetiqueta-host" --database "$demo/plant.db" || status=$?
kill "$printer_pid"
wait "$printer_pid" || true
trap - EXIT
echo "Printed this run: $(tail -n 1 "$printer_log")"
exit "$status"
