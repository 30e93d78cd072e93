import QtQuick 2.15

// Stand-in, until the engine offers BackgroundImage: a multi-resolution picture for opaque
// full-screen backgrounds.
MultiResolutionImage {
    property int pixelFormat: 3
}
