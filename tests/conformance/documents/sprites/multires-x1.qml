import QtQuick 2.15
import Lumo 1.0

GameWindow {
    width: 160
    height: 120
    MultiResScene {}
}
