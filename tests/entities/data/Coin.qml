import QtQuick
import Lumo 1.0

EntityBase {
    entityType: "coin"
    poolingEnabled: true
    property int value: 1
    Rectangle { width: 8; height: 8; color: "gold" }
}
