import QtQuick 2.15
import Lumo 1.0

GameWindow {
    width: 320
    height: 240
    MultiResScene {}
}
