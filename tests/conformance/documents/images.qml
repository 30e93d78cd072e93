// Images in every fill mode (with alignments, mirror and sourceSize) and border images.
import QtQuick

Rectangle {
    width: 240
    height: 200
    color: "#102030"

    Image { x: 5; y: 5; width: 50; height: 30; source: "quadrants.png" }
    Image { x: 60; y: 5; width: 50; height: 40; source: "quadrants.png"; fillMode: Image.PreserveAspectFit }
    Image { x: 115; y: 5; width: 50; height: 40; source: "quadrants.png"; fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft; verticalAlignment: Image.AlignBottom; mirror: true }
    Image { x: 170; y: 5; width: 30; height: 40; source: "quadrants.png"; fillMode: Image.PreserveAspectCrop }
    Image { x: 205; y: 5; width: 30; height: 40; source: "quadrants.png"; fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft }
    Image { x: 5; y: 50; width: 70; height: 45; source: "quadrants.png"; fillMode: Image.Tile }
    Image { x: 80; y: 50; width: 40; height: 45; source: "quadrants.png"; fillMode: Image.TileVertically }
    Image { x: 125; y: 50; width: 70; height: 30; source: "quadrants.png"; fillMode: Image.TileHorizontally }
    Image { x: 200; y: 50; width: 35; height: 45; source: "quadrants.png"; fillMode: Image.Pad }
    Image { x: 5; y: 100; width: 20; height: 15; source: "quadrants.png"; fillMode: Image.Pad
        horizontalAlignment: Image.AlignRight; verticalAlignment: Image.AlignTop }
    Image { x: 30; y: 100; source: "quadrants.png"; sourceSize.width: 60 }
    Image { x: 100; y: 100; width: 30; height: 20; source: "quadrants.png"; smooth: false
        mirrorVertically: true }
    BorderImage { x: 5; y: 145; width: 110; height: 50; source: "quadrants.png"
        border { left: 5; right: 5; top: 4; bottom: 4 } }
    BorderImage { x: 125; y: 130; width: 110; height: 65; source: "quadrants.png"
        border { left: 5; right: 5; top: 4; bottom: 4 }
        horizontalTileMode: BorderImage.Repeat; verticalTileMode: BorderImage.Round }
}
