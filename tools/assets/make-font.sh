#!/usr/bin/env bash
# Makes the game's menu and score font: DotGothic16 (SIL Open Font License 1.1, Debian package
# fonts-dotgothic16), cut down to its Latin letters so that the file is small. The font keeps its
# licence, which lies beside it. Needs fonts-dotgothic16 and python3-fonttools; the result is
# committed.
set -euo pipefail
cd "$(dirname "$0")/../.."
font=/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf
[ -f "$font" ] || { echo "make-font: $font is missing (apt-get install fonts-dotgothic16)" >&2; exit 1; }
mkdir -p game/qml/fonts
/usr/bin/python3 -m fontTools.subset "$font" --unicodes="U+0020-007E,U+00A0-00FF,U+2018-201E,U+2026" \
    --name-IDs='*' --name-legacy --output-file=game/qml/fonts/DotGothic16-Latin.ttf
zcat -f /usr/share/doc/fonts-dotgothic16/copyright > game/qml/fonts/DotGothic16-LICENSE.txt
echo "make-font: game/qml/fonts/DotGothic16-Latin.ttf"
