import QtQuick
import Lumo 1.0

EntityBase {
    entityType: "broken"
    thisIsNotAProperty: 1
