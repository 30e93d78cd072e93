import QtQuick 2.15
import Lumo 1.0

// A MultiResolutionImage for opaque full-screen backgrounds: its picture loads without alpha.
MultiResolutionImage {
    // Texture pixel format of the cocos renderer (3: 16-bit RGB565 without alpha).
    property int pixelFormat: 3
}
