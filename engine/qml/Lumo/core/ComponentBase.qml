import QtQuick

// Base of the parts placed inside an entity (colliders, sprites, controllers). owningEntity is the
// entity the component belongs to: its parent by default, so a component nested deeper than a direct
// child sets it explicitly.
Item {
    property variant owningEntity: parent
}
