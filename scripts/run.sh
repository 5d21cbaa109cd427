#!/usr/bin/env bash
# Sets everything up and builds; the screens on a demo plant database come next.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
