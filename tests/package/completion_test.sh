#!/usr/bin/env bash
# wxlm-cli's bash completion as bash-completion loads it, against the tool
# it completes: each case is the words typed up to the cursor and what the
# completion offers there.
#   completion_test.sh COMPLETION_FILE TOOL_DIR
# Exit 77 (skipped) where bash-completion is not installed.
set -uo pipefail
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool_dir=$(cd "$2" && pwd)

framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
    echo "skipped: bash-completion is not installed"
    exit 77
fi
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion"
export PATH=$tool_dir:$PATH

work=$(mktemp -d "${TMPDIR:-/tmp}/wxlm-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir folder
touch day.wx golden.WX notes.txt libcam.so

failures=0
# expect "OFFER|OFFER..." WORD... : the offers, sorted, between bars.
expect() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    # The line as typed: LINE when the words were not parted by blanks.
    COMP_LINE=${LINE:-$*}
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _wxlm_cli wxlm-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
    if [ "$got" != "$expected" ]; then
        echo "FAIL: [$*] offers [$got], expected [$expected]"
        failures=$((failures + 1))
    fi
}

# Commands and options, read from the tool's --help.
expect "read-all" wxlm-cli re
expect "detect|diff|dump" wxlm-cli d
expect "--deadline" wxlm-cli --dead
expect "--library|--list-settings" wxlm-cli --li
expect "--version" wxlm-cli --vers
# An option's value is skipped when looking for the command.
expect "transact" wxlm-cli --deadline 5 --com 2 tr
expect "19200|38400|9600" wxlm-cli --baud ""
expect "410" wxlm-cli --model 4
expect "" wxlm-cli --deadline ""

# Setting names, ignoring case; escaped outside quotes, as typed inside them.
expect 'GAMMA\ LEVEL|GAMMA\ ON/OFF' wxlm-cli get GAM
expect 'GAMMA\ ON/OFF' wxlm-cli set 'gamma\ o'
expect 'GAMMA ON/OFF' wxlm-cli set '"gamma o'
expect '\(Reserved\)' wxlm-cli get '\(re'
# A name that several settings share comes once for each, with its index,
# as the tool takes it; case does not tell Adjust GAIN from ADJUST GAIN.
expect 'TRIGGER\ MODE|TRIGGER\ POLARITY\ #7|TRIGGER\ POLARITY\ #8|TRIGGER\ SOURCE' \
    wxlm-cli get trig
expect 'ADJUST\ GAIN\ #16|Adjust\ GAIN\ #15' wxlm-cli set adjust
expect 'PIXEL GAIN #50|PIXEL GAIN #51|PIXEL GAIN #52' wxlm-cli get '"pixel gain #5'
expect 'PIXEL\ GAIN\ #51' wxlm-cli get 'PIXEL\ GAIN\ #51'
expect "7|70|71|72|73|74|75|76" wxlm-cli get 7
# The value of set is no setting.
expect "" wxlm-cli set 'GAMMA\ ON/OFF' ""

# Settings files: *.wx and folders; a library: *.so and folders.
expect "day.wx|folder|golden.WX" wxlm-cli dump ""
expect "day.wx|folder|golden.WX" wxlm-cli read-all -o ""
expect "day.wx|folder|golden.WX" wxlm-cli --port /dev/ttyS0 diff day.wx ""
expect "folder|libcam.so" wxlm-cli --library ""
expect "" wxlm-cli write-all day.wx ""

# A port: only serial devices of the machine, never the folder's files.
expect_ports() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _wxlm_cli wxlm-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local offer wanted
    wanted=$(compgen -G '/dev/ttyS*'; compgen -G '/dev/ttyUSB*'; compgen -G '/dev/ttyACM*'
        compgen -G '/dev/serial/by-id/*')
    wanted=$(printf '%s\n' "$wanted" | grep -F -- "${COMP_WORDS[COMP_CWORD]}" | LC_ALL=C sort | paste -sd'|')
    offer=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
    if [ "$offer" != "$wanted" ]; then
        echo "FAIL: [$*] offers [$offer], expected the serial ports [$wanted]"
        failures=$((failures + 1))
    fi
}
expect_ports wxlm-cli --port ""
expect_ports wxlm-cli --port /dev/ttyS
expect_ports wxlm-cli detect --port /dev/
# The value after "=" is completed as the option's.
LINE="wxlm-cli --baud=" expect "19200|38400|9600" wxlm-cli --baud = ""
LINE="wxlm-cli --model=4" expect "410" wxlm-cli --model = 4

# watch, its options and the settings file it compares with.
expect "watch|write-all" wxlm-cli w
expect "--against" wxlm-cli watch --ag
expect "--exit-on-change" wxlm-cli --port /dev/ttyS0 watch --exit
expect "day.wx|folder|golden.WX" wxlm-cli watch --against ""
expect "" wxlm-cli watch --interval ""

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "completion: every case offered what it should"
