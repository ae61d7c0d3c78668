#!/usr/bin/env bash
# The window started with no sound server reachable, under a virtual X server: the device error
# comes in a box over the main window once that window is up, saying that the sound server
# cannot be reached, and pressing OK leaves the program running, which then ends cleanly on
# SIGTERM. Run for both ways of having no server: a server address that leads nowhere, and an
# empty private runtime folder.
#
#   window_without_server.sh PROGRAM     (run under with_xvfb.sh; needs xdotool, xprop, xclip)
set -uo pipefail
program=$1
for tool in xdotool xprop xclip; do
    command -v "$tool" >/dev/null ||
        { echo "SKIPPED: $tool is not installed (scripts/deps --test installs it)"; exit 77; }
done
expected_text='^Error = 0x[0-9a-f]{8}, : The sound server cannot be reached\.'

fail() {
    echo "FAIL ($case_name): $*" >&2
    [[ -n "${pid:-}" ]] && kill -9 "$pid" 2>/dev/null
    exit 1
}

# The visible top-level windows titled "Tonvara" of the given type (DIALOG: a message box,
# NORMAL: the main window; a box is a dialog of the normal kind as well), one id a line.
titled_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Tonvara$' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$1" && echo "$id"
    done
}
main_windows() { comm -23 <(titled_windows NORMAL | sort) <(titled_windows DIALOG | sort); }

# The text a box shows: selected with a triple click on it, read from the primary selection.
box_text() {
    xdotool mousemove --window "$1" 100 20 click --repeat 3 --delay 50 1
    sleep 0.3
    timeout 5 xclip -o -selection primary 2>/dev/null
}

run_case() {
    case_name=$1
    local home
    home=$(mktemp -d /tmp/tonvara-noserver.XXXXXX)
    mkdir -m 700 "$home/runtime"
    (
        unset PULSE_SERVER PULSE_RUNTIME_PATH
        export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
        [[ $case_name == "unreachable address" ]] && export PULSE_SERVER=unix:/nonexistent
        exec "$program" /m /e
    ) >"$home/log" 2>&1 &
    pid=$!

    local box="" main=""
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || fail "ended before the box: $(cat "$home/log")"
        box=$(titled_windows DIALOG | head -1)
        main=$(main_windows | head -1)
        [[ -n "$box" ]] && break
        sleep 0.1
    done
    [[ -n "$box" ]] || fail "no error box appeared within 15 s"
    [[ -n "$main" ]] || fail "the box came before the main window was shown"
    local text
    text=$(box_text "$box")
    grep -Eq "$expected_text" <<<"$text" || fail "the box says: '$text'"

    xdotool windowfocus --sync "$box" key Return
    for _ in $(seq 50); do
        [[ -z $(titled_windows DIALOG) ]] && break
        sleep 0.1
    done
    sleep 1
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "ended after OK with status $?"; }
    [[ -z $(titled_windows DIALOG) ]] || fail "the box stayed 5 s after OK"
    [[ -n $(main_windows) ]] || fail "the main window went with the box"

    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    pid=""
    [[ $status -eq 0 ]] || fail "exit status $status after SIGTERM"
    rm -rf "$home"
    echo "ok ($case_name): $text"
}

run_case "unreachable address"
run_case "empty runtime folder"
