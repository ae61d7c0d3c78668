#!/usr/bin/env bash
# The window started with no sound server reachable, under a virtual X server: the device error
# comes in a box over the main window once that window is up, and pressing OK leaves the program
# running, which then ends cleanly on SIGTERM. Run for both ways of having no server: a server
# address that leads nowhere, and an empty private runtime folder.
#
#   window_without_server.sh PROGRAM     (run under with_xvfb.sh; needs xdotool)
set -uo pipefail
program=$1
main_width=960  # the main window's default width; the box is narrower

fail() {
    echo "FAIL ($case_name): $*" >&2
    [[ -n "${pid:-}" ]] && kill -9 "$pid" 2>/dev/null
    exit 1
}

# The visible top-level windows titled "Tonvara", one "id width" line each.
titled_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Tonvara$' 2>/dev/null); do
        echo "$id $(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')"
    done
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

    local box="" main="" windows
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || fail "ended before the box: $(cat "$home/log")"
        windows=$(titled_windows)
        box=$(awk -v w="$main_width" '$2 != w {print $1}' <<<"$windows" | head -1)
        main=$(awk -v w="$main_width" '$2 == w {print $1}' <<<"$windows" | head -1)
        [[ -n "$box" ]] && break
        sleep 0.1
    done
    [[ -n "$box" ]] || fail "no error box appeared"
    [[ -n "$main" ]] || fail "the box came before the main window was shown"

    xdotool windowfocus --sync "$box" key Return
    for _ in $(seq 50); do
        [[ -z $(titled_windows | awk -v w="$main_width" '$2 != w') ]] && break
        sleep 0.1
    done
    sleep 1
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "ended after OK with status $?"; }
    [[ -z $(titled_windows | awk -v w="$main_width" '$2 != w') ]] || fail "the box stayed"

    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    pid=""
    [[ $status -eq 0 ]] || fail "exit status $status after SIGTERM"
    rm -rf "$home"
    echo "ok ($case_name)"
}

run_case "unreachable address"
run_case "empty runtime folder"
