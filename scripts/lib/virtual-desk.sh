# The set-up scripts/demo and scripts/screenshots share: the build, a
# scratch folder that goes at exit with everything started in it, a
# simulated camera as COM1, a virtual display, and finding a window by its
# title. Sourced, not run; the caller has cd'ed to the repository.

# Installs what the demo needs and builds into $build (WXLM_BUILD_DIR).
desk_build() {
    scripts/install-deps --demo
    build=${WXLM_BUILD_DIR:-build}
    cmake -S . -B "$build" -G Ninja -DWXLM_GUI=ON >/dev/null
    cmake --build "$build" -j"$(nproc)"
}

# A scratch folder in $work, with the program's preferences kept inside it
# (away from the user's own); what desk_start starts is stopped, and the
# folder removed, at exit.
desk_workspace() {
    work=$(mktemp -d "/tmp/wxlm-$1-XXXXXX")
    desk_pids=()
    trap 'desk_stop_all; rm -rf "$work"' EXIT
    export XDG_CONFIG_HOME="$work/config"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# Runs a command in the background and remembers it for desk_stop_all.
desk_start() {
    "$@" &
    desk_pids+=($!)
}

desk_stop_all() {
    for pid in "${desk_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    desk_pids=()
}

# A simulated camera of a model (730, 410, 260) at a speed (0: as fast as
# the pseudo-terminal goes) as COM1.
desk_camera() {
    rm -f "$work/camera"
    desk_start "$build/sim/wxlm-camsim" --model "$1" --baud "$2" --link "$work/camera"
    for _ in $(seq 100); do [ -e "$work/camera" ] && break; sleep 0.05; done
    export WXLM_COM1="$work/camera"
}

# A virtual display of 1280 x 1024, as DISPLAY, for Qt's X11 platform.
desk_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    desk_pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$work/display")"
    export QT_QPA_PLATFORM=xcb
}

# The id of the first visible window whose title matches, waiting up to 30 s.
desk_find_window() {
    timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
