#!/usr/bin/env bash
# Renders FeatherFall's pictures from their SVG sources (game/assets/src) into game/qml/img, in the
# three resolution variants the engine chooses from by the window's scale: NAME-sd.png at the logical
# size, NAME-hd.png at twice and NAME-hd2.png at four times that size. Pictures that are also read
# without a suffix (the achievement badges, the logos, the icon) get a NAME.png at twice the size.
# Needs rsvg-convert (Debian package librsvg2-bin). The rendered files are committed, so building and
# playing the game does not need this tool; run it again after changing a source.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=game/assets/src
out=game/qml/img
mkdir -p "$out"
command -v rsvg-convert >/dev/null || { echo "render-images: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }

# name            logical width  height  also without suffix
while read -r name w h plain; do
  [ -z "$name" ] && continue
  case "$name" in \#*) continue ;; esac
  for variant in "-sd 1" "-hd 2" "-hd2 4"; do
    set -- $variant
    rsvg-convert -w $((w * $2)) -h $((h * $2)) "$src/$name.svg" -o "$out/$name$1.png"
  done
  if [ "$plain" = "yes" ]; then
    rsvg-convert -w $((w * 2)) -h $((h * 2)) "$src/$name.svg" -o "$out/$name.png"
  fi
done <<'TABLE'
background-wood2          368 552 no
mainMenuBackground        384 640 no
gameOverScreen            384 640 no
button                    170  60 no
roost_higher               48   8 no
corn                        7  10 no
window3                    64  60 no
chicken-front              20  20 no
chicken-left01             20  20 no
chicken-fly                25  20 no
chicken-dead01            240 168 no
arrow-left                 48  48 no
achievement_10grains       64  64 yes
achievement_25grains       64  64 yes
achievement_50grains       64  64 yes
achievement_chickendead    64  64 yes
lumo_icon                  55  55 yes
lumo                      150  50 yes
icon                      256 256 yes
TABLE
echo "render-images: $(ls "$out" | wc -l) files in $out"
