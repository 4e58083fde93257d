#!/bin/sh
# Installs the packages of tools/packages.txt that are missing (and only then
# asks apt, through sudo when not root). Extra package names may follow.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
wanted="$(grep -v '^[[:space:]]*#' "$here/packages.txt" | tr -s '[:space:]' ' ') $*"
missing=""
for p in $wanted; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -z "$missing" ]; then
    exit 0
fi
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "Missing packages:$missing; run this as root or install sudo." >&2
    exit 1
fi
$as_root apt-get update
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
