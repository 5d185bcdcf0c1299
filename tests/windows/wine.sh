#!/bin/sh
# Runs a Windows program under wine64 in the build's own prefix
# ($BC_WINE_PREFIX), quietly: no debug channels, no Mono or Gecko to offer
# (mscoree, mshtml off), no sound through the host's ALSA or PulseAudio
# unless a test asks SDL for its disk driver.
#   wine.sh PROGRAM.exe ARGS...
set -eu
: "${BC_WINE_PREFIX:?the wine prefix to use}"
export WINEPREFIX="$BC_WINE_PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
