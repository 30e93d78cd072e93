// A component in a sub-folder whose image lies beside it.
import QtQuick 2.15

Item {
    width: 40
    height: 40
    Image { x: 10; y: 10; source: "badge.png" }
}
