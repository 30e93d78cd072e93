import QtQuick 2.15

Reporter {
    online: false
}
