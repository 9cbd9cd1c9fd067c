#!/usr/bin/env bash
# The programs that run without a screen (the exchange server, the solver and other tools) load
# no desktop library: no SDL, X11, Wayland, sound server, synthesiser or curl.
# Usage: check_headless_links.sh PROGRAM...
set -uo pipefail
desktop='libSDL2|libX11|libxcb|wayland|libpulse|libasound|fluidsynth|libcurl'
status=0
for program in "$@"; do
  if ! libraries=$(ldd "$program"); then
    echo "ldd cannot read $program"
    status=1
    continue
  fi
  if found=$(grep -E "$desktop" <<<"$libraries"); then
    echo "$program loads desktop libraries:"
    echo "$found"
    status=1
  else
    echo "$program: $(wc -l <<<"$libraries") libraries, none of the desktop"
  fi
done
exit $status
