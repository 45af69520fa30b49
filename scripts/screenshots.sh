#!/usr/bin/env bash
# Starts the editor under a virtual X display and saves screenshots of its main states, for
# the README and for review. Not part of the test suite: it needs a display server.
#
#   scripts/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]     (defaults: build, BUILD_DIR/screenshots)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(mkdir -p "${2:-$build/screenshots}" && cd "${2:-$build/screenshots}" && pwd)
editor="$build/bin/valtoris-assembler"
[ -x "$editor" ] || { echo "no editor at $editor; build first" >&2; exit 1; }

missing=()
command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
command -v import >/dev/null || missing+=(imagemagick)
command -v xdotool >/dev/null || missing+=(xdotool)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

if [ -z "${DISPLAY:-}" ] || [ "${SCREENSHOTS_UNDER_XVFB:-}" != 1 ]; then
    export SCREENSHOTS_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build" "$out"
fi

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# A copy of the simple example, with breakpoints in its listing: one plain, one marked and
# one switched off.
project="$work/simple"
cp -r "$root/examples/simple" "$project"
printf '#\n# Debug Data\n#\n.debug:\n<4,0> <!7,0> <-10,0> \n#\n#\n# Assembling: OK' >"$project/program.e"

start() {  # folder, file argument
    (cd "$1" && exec "$editor" "$2") &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --name "VALTORIS Assembler" | head -1)
    # No window manager runs under Xvfb: give the window the keyboard by hand.
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 1.5
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

shot() {  # name
    sleep 0.8
    import -window root "$out/$1.png"
    echo "saved $out/$1.png"
}

key() {
    for combination in "$@"; do
        xdotool key --clearmodifiers --window "$window" "$combination"
        sleep 0.4
    done
}

# The program with its breakpoints and colouring, then assembled with a new breakpoint.
start "$project" "$project/program.a"
shot editor-breakpoints
key ctrl+End F9 ctrl+r
shot assembled
key alt+a
shot assembler-menu
key Escape Escape

# Another program changes the open file.
printf '; changed by another program\n' >>"$project/program.a"
sleep 1
shot file-changed-on-disk
key Escape
stop

# Unsaved edits of an editor that was ended: the next start offers them back.
start "$project" "$project/program.a"
key ctrl+Home
xdotool type --window "$window" --delay 20 "; unsaved edit"
key Return
sleep 2.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
start "$project" "$project/program.a"
shot recover-unsaved-changes
key Escape
stop

# The dark scheme chosen in the options.
printf '[General]\nColorScheme=2\n' >>"$project/assembler.ini"
start "$project" "$project/program.a"
shot dark-scheme
stop

# A program that is not UTF-8 text (a Latin-1 comment): the editor asks how to open it.
printf '; Z\xe4hler\n        HALT\n' >"$project/latin1.a"
start "$project" "$project/latin1.a"
shot not-utf8-question
key Escape
stop

# Writing a definition: a copy of the TOY model with a missing semicolon. The load error in
# the console links to its line; the click opens the definition view there.
project="$work/definition"
mkdir -p "$project"
cp "$root/examples/simple/program.a" "$project/"
sed 's/setCodeAlign(1);/setCodeAlign(1)/' "$root/models/toy/toy.vsk" >"$project/toy.vsk"
start "$project" "$project/program.a"
# The console's first line holds the link; the splitter gives the console a fixed share of
# the window's height.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 60 $((HEIGHT * 806 / 1000)) click 1
sleep 1
view=$(xdotool search --sync --onlyvisible --name "VESK Definition" | head -1)
xdotool windowmove "$view" 700 330
shot definition-error-link
# The README's picture (docs/definition-view.png): both windows, cut out and in few colours.
main_x=$X main_y=$Y
eval "$(xdotool getwindowgeometry --shell "$view")"
convert "$out/definition-error-link.png" \
    -crop $((X + WIDTH - main_x + 4))x$((Y + HEIGHT - main_y + 4))+$((main_x - 2))+$((main_y - 2)) \
    +repage -strip -colors 128 "PNG8:$out/definition-view.png"
# The fix on the line before (the parser stops at the token after the missing semicolon),
# saved: the definition is loaded again, and Ctrl+R in the view assembles the program.
xdotool windowfocus --sync "$view" 2>/dev/null || true
xdotool key --clearmodifiers --window "$view" Up End
xdotool type --window "$view" --delay 20 ";"
xdotool key --clearmodifiers --window "$view" ctrl+s
sleep 0.5
xdotool key --clearmodifiers --window "$view" ctrl+r
shot definition-fixed
stop
