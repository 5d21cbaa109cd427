#!/usr/bin/env bash
# Sets everything up, builds, and makes the demo plant database in demo/.
# The pre-label screens will open on it once they exist; until then it shows
# the demo plant's production lines through plantdb.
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
"$plantdb" sql "$demo/plant.db" \
  "select id_linha_producao, descricao from vorna_pcp.linha_producao where ativa = 1 order by descricao"
