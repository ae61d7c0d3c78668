#!/usr/bin/env bash
# Virtual X servers started at the same moment each get a display of their own: every
# window test's screen is its own, however many start together.
#
#   separate_displays.sh WITH_XVFB
set -uo pipefail
with_xvfb=$1
out=$(mktemp -d /tmp/tonvara-displays.XXXXXX)
trap 'rm -rf "$out"' EXIT
for i in 1 2 3 4; do
    # Each holds its display for a moment, so all four live at once.
    "$with_xvfb" sh -c 'xdpyinfo >/dev/null && echo "$DISPLAY"; sleep 1' >"$out/$i" 2>&1 &
done
wait
displays=$(cat "$out"/* | sort)
echo "$displays"
[[ $(grep -c '^:' <<<"$displays") -eq 4 ]] || { echo "FAIL: a server did not answer" >&2; exit 1; }
[[ $(uniq -d <<<"$displays") == "" ]] || { echo "FAIL: a display was shared" >&2; exit 1; }
