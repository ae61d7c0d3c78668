#!/usr/bin/env bash
# Runs a command under a virtual X server of its own: the server picks a free display number
# and tells it (-displayfd), so two tests started at the same moment never share a screen
# (xvfb-run -a guesses the number and can collide). The server ends with the command.
#
#   with_xvfb.sh COMMAND [ARGUMENTS...]
set -uo pipefail
command -v Xvfb >/dev/null ||
    { echo "SKIPPED: Xvfb is not installed (scripts/deps --test installs it)"; exit 77; }
tmp=$(mktemp -d /tmp/tonvara-xvfb.XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$tmp/display" \
    >"$tmp/log" 2>&1 &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# The number arrives once the server listens.
for _ in $(seq 100); do
    [[ -s $tmp/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$tmp/log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
display=$(head -n 1 "$tmp/display")
[[ -n $display ]] || { echo "Xvfb told no display" >&2; exit 1; }
DISPLAY=:$display "$@"
