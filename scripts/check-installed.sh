#!/usr/bin/env bash
# Checks an installed tree as a plant workstation runs it. PREFIX is the
# folder holding its bin/, lib/ and share/; the folders named after it (the
# source and build folders) are hidden from every program the check runs, so
# a path into them fails here as it would on a workstation.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: check-installed.sh PREFIX [HIDDEN_FOLDER...]" >&2
  exit 2
fi
prefix=$(cd "$1" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check-installed: $*" >&2
  exit 1
}

elf_files() {
  find "$prefix" -type f -print0 | while IFS= read -r -d '' file; do
    readelf -h "$file" >/dev/null 2>&1 && echo "$file"
  done
}

# Run paths name folders relative to the file itself, never an absolute one.
while read -r file; do
  runpath=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p' | tr '\n' :)
  IFS=: read -ra entries <<<"$runpath"
  for entry in "${entries[@]}"; do
    [[ $entry == '$ORIGIN'* ]] || fail "${file#"$prefix"/} has the run path $entry"
  done
done < <(elf_files)

library=$(find "$prefix" -name libpreetiqueta.so -type l)
[ -n "$library" ] || fail "no libpreetiqueta.so under $prefix"
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libpreetiqueta.so.1 ] || fail "libpreetiqueta.so has the SONAME '$soname'"
[ -f "$prefix/share/preetiqueta/preetiqueta.ini.example" ] || fail "no settings template"

# What runs with the source and build folders hidden: a private mount
# namespace lays an empty folder over each of them for these programs only.
cat >"$work/hidden.sh" <<'INNER'
set -euo pipefail
prefix=$1 work=$2
shift 2
for folder in "$@"; do
  [ -d "$folder" ] && mount -t tmpfs hidden "$folder"
done
fail() {
  echo "check-installed: $*" >&2
  exit 1
}
cd "$work"
unset PREETIQUETA_SETTINGS PREETIQUETA_LIBRARY XDG_CONFIG_HOME
export HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
bin="$prefix/bin"

while read -r file; do
  if ldd "$file" | grep 'not found'; then fail "${file#"$prefix"/} misses libraries"; fi
done <"$work/elf-files"

"$bin/preetiqueta-host" --help | grep -q '^Usage: preetiqueta-host' || fail "preetiqueta-host --help"
for tool in preetiqueta-host plantdb capture-printer; do
  "$bin/$tool" --version | grep -q "^$tool [0-9]" || fail "$tool --version"
done

# The settings template, filled in, is the workstation's settings file.
sed -e "s|^serverName=.*|serverName=$work/plant.db|" -e 's|^rolePassword=.*|rolePassword=CHECK2026|' \
  "$prefix/share/preetiqueta/preetiqueta.ini.example" >"$work/preetiqueta.ini"
export PREETIQUETA_SETTINGS="$work/preetiqueta.ini"
"$bin/plantdb" init "$work/plant.db" --demo || fail "plantdb init --demo"
companies=$("$bin/plantdb" sql "$work/plant.db" "select count(*) n from vorna_fis.empresa")
[ "$companies" = "$(printf 'N\n2')" ] || fail "the demo plant has no companies: $companies"

# The screens stay open until an operator closes them: still running after
# a while, with nothing reported, is a host that started.
status=0
timeout 10 "$bin/preetiqueta-host" 2>"$work/host.err" || status=$?
[ "$status" = 124 ] || fail "preetiqueta-host on the demo ended with $status: $(cat "$work/host.err")"
if grep 'preetiqueta-host:' "$work/host.err"; then fail "preetiqueta-host reported an error"; fi

# The library reads the installed grid texts: an unreadable one stops it.
mkdir -p "$work/grid/traducaodevexpress.ini"
mount --bind "$work/grid" "$prefix/share/preetiqueta"
status=0
"$bin/preetiqueta-host" 2>"$work/host.err" || status=$?
grep -q "Cannot open file \"$prefix/share/preetiqueta/traducaodevexpress.ini\"" "$work/host.err" ||
  fail "the library did not read the installed grid texts: $(cat "$work/host.err")"
INNER
elf_files >"$work/elf-files"
unshare --map-root-user --mount bash "$work/hidden.sh" "$prefix" "$work" "$@"
echo "check-installed: $prefix runs on its own"
