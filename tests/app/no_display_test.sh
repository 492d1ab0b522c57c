#!/bin/sh
# no_display_test.sh GAME DATA_DIR: without a display and without --headless the game names the
# problem and exits with 1 (--frames ends a run that wrongly goes on).
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$1" --data-dir "$2" --frames 600 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 1 ] && printf '%s\n' "$out" | grep -q "no display"
