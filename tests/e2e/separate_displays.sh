#!/usr/bin/env bash
# Window tests started at the same moment each get a screen of their own: four windows of the
# program, each started under with_xvfb.sh at once, each find their display to themselves,
# showing their one main window there and no other's.
#
#   separate_displays.sh WITH_XVFB PROGRAM     (needs xdotool, xprop)
set -uo pipefail
with_xvfb=$1
program=$2
for tool in xdotool xprop; do
    command -v "$tool" >/dev/null ||
        { echo "SKIPPED: $tool is not installed (scripts/deps --test installs it)"; exit 77; }
done
out=$(mktemp -d /tmp/tonvara-displays.XXXXXX)
trap 'rm -rf "$out"' EXIT

# On its own display: the program with a home of its own and no sound server (its error box is
# a dialog, not a main window). Once all four main windows are up, each display's are counted,
# and the display and the count are told.
one_window() {
    local home=$1 out=$2
    mkdir -m 700 "$home/runtime"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime \
        PULSE_SERVER=unix:/nonexistent "$program" /m /e >"$home/log" 2>&1 &
    local pid=$!
    main_windows() {
        local id
        for id in $(xdotool search --onlyvisible --name '^Tonvara$' 2>/dev/null); do
            xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q DIALOG || echo "$id"
        done
    }
    # Waits (15 s at most) until four files match the pattern.
    all_four() {
        local _
        for _ in $(seq 150); do
            [[ $(compgen -G "$1" | wc -l) -ge 4 ]] && return 0
            sleep 0.1
        done
        return 1
    }
    for _ in $(seq 150); do
        [[ -n $(main_windows) ]] && break
        sleep 0.1
    done
    touch "$home.up"
    all_four "$out/home*.up" || echo "not every window came up within 15 s"
    echo "$DISPLAY $(main_windows | wc -l)"
    touch "$home.counted"
    all_four "$out/home*.counted"
    kill "$pid"
    wait "$pid"
}
export -f one_window
export program

for i in 1 2 3 4; do
    mkdir "$out/home$i"
    "$with_xvfb" bash -c 'one_window "$1" "$2"' _ "$out/home$i" "$out" >"$out/$i" 2>&1 &
done
wait
lines=$(cat "$out"/[1-4] | sort)
echo "$lines"
[[ $(grep -c '^:[0-9]* 1$' <<<"$lines") -eq 4 ]] ||
    { echo "FAIL: a display did not show exactly its own one window" >&2; exit 1; }
[[ $(cut -d' ' -f1 <<<"$lines" | uniq -d) == "" ]] || { echo "FAIL: a display was shared" >&2; exit 1; }
