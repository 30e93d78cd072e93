#!/usr/bin/env bash
# Makes the video clips of the tests (committed, so that building and testing need no ffmpeg).
# Needs ffmpeg (Debian: apt-get install ffmpeg). MPEG-4 part 2 in MP4, 64 x 48 pixels, 25 fps, no audio;
# colour boundaries lie on 16-pixel block edges so that every colour stays clean.
#   segments.mp4: red for 0.4 s, then green (#00ff00) for 0.4 s, then blue for 0.4 s (30 frames);
#                 the colour tells which part of the clip a picture comes from.
#   bands.mp4:    1 s of one still picture: a green band (rows 0-15), red (16-31), blue (32-47); used by
#                 the renderer conformance test (tests/conformance/documents/video/).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
conformance="$here/../../conformance/documents/video"
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
ff -f lavfi -i "color=c=red:s=64x48:r=25:d=0.4,format=yuv420p" \
   -f lavfi -i "color=c=lime:s=64x48:r=25:d=0.4,format=yuv420p" \
   -f lavfi -i "color=c=blue:s=64x48:r=25:d=0.4,format=yuv420p" \
   -filter_complex "[0][1][2]concat=n=3:v=1:a=0" -c:v mpeg4 -q:v 2 -g 5 -an -fflags +bitexact \
   "$here/segments.mp4"
ff -f lavfi -i "color=c=lime:s=64x16:r=25:d=1" -f lavfi -i "color=c=red:s=64x16:r=25:d=1" \
   -f lavfi -i "color=c=blue:s=64x16:r=25:d=1" \
   -filter_complex "[0][1][2]vstack=inputs=3,format=yuv420p" -c:v mpeg4 -q:v 2 -an -fflags +bitexact \
   "$conformance/bands.mp4"
