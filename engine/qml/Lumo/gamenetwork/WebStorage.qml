import QtQuick 2.15
import Lumo 1.0
import "../scripts/gamenetwork/WebStorageLogic.js" as Logic

// A key-value store kept on this device and mirrored to the game network: per player (the default)
// or for the whole game. Reads are local and synchronous; writes are stored at once and sent one at a
// time, queued on disk until the service has them. A write that meets a newer value written elsewhere
// is settled by dataConflictStrategy:
//   "serverDataMergesClientData" (default): objects merged member by member, the service's members win
//   "clientDataMergesServerData": merged, this device's members win
//   "serverDataOverwritesClientData": the service's value is kept
//   "clientDataOverwritesServerData": this device's value is written over it
//   "userResolve": writeConflict is emitted and the game calls resolveConflict(key, value)
Item {
    id: ws

    property var gameNetworkItem
    property string databaseName: "webstorage"
    property bool perUserStore: true
    property string dataConflictStrategy: "serverDataMergesClientData"
    property alias localStore: store

    property var _inFlight: null
    property var _pendingConflicts: ({})

    signal valueChanged(string key, var value)
    signal writeConflict(string key, var serverValue, var clientValue, var resolvedValue, string strategy)
    signal synced

    Storage {
        id: store
        databaseName: ws.databaseName
    }

    Connections {
        target: ws.gameNetworkItem ? ws.gameNetworkItem : null
        ignoreUnknownSignals: true
        function onUserAuthenticated() { Logic.sync(ws) }
        function onConnectionErrorChanged() { Logic.sendNext(ws) }
        function onClearAllStoragesLocally() { store.clearAll() }
        function onSynchAllStorages() { Logic.sendNext(ws) }
    }

    Component.onCompleted: {
        if (gameNetworkItem && gameNetworkItem.authenticated)
            Logic.sync(ws)
    }

    function getValue(key) { return Logic.getValue(ws, key) }
    function setValue(key, value) { return Logic.setValue(ws, key, value) }
    function clearValue(key) { return Logic.setValue(ws, key, Logic.deletedMarker) }
    function clearAll() {
        var all = Logic.keys(ws)
        for (var i = 0; i < all.length; ++i)
            clearValue(all[i])
    }
    function keys() { return Logic.keys(ws) }
    function resolveConflict(key, value) { return Logic.resolveConflict(ws, key, value) }
    // True while writes wait for the service.
    function pendingWrites() { return Logic.queue(ws).length }
}
