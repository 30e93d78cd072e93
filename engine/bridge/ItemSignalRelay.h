#pragma once

#include <QObject>
#include <vector>

class QQuickItem;

// Carries the signals of one item to slots of one receiver (a node manager), and tells the receiver
// which item sent them.
//
// A manager takes thousands of items. Were it connected to each of them directly, its slots would have
// to ask QObject::sender(), which walks every connection the receiver has: a cost that grows with the
// number of items, paid on every signal. The relay is connected to its item only, knows that item, and
// invokes the receiver's slot directly, so delivering a signal costs the same with 10 items or 10,000.
//
// Owned by the receiver (QObject parent); the receiver deletes it when the item goes. Main thread only.
class ItemSignalRelay : public QObject {
public:
    // Called around every relayed slot invocation with the sending item (and with null afterwards).
    using SenderHook = void (*)(QObject* receiver, QQuickItem* item, QQuickItem** previous);

    ItemSignalRelay(QQuickItem* item, QObject* receiver, SenderHook hook);

    // Connects item's signal to the receiver's slot, both in SIGNAL()/SLOT() notation. The slot is
    // looked up in the receiver's most derived class, so a derived manager's slot of the same name wins.
    // Returns false (and logs) when either does not exist.
    bool relay(const char* signal, const char* slot);
    // The same for a signal of another object that belongs to the item (one of its transforms, say):
    // the slot still sees the item as sender.
    bool relay(QObject* sender, const char* signal, const char* slot);
    // The same for a signal of one of the item's ancestors; dropAncestorRoutes() undoes all of them
    // when the item moves to another parent item.
    bool relayFromAncestor(QObject* ancestor, const char* signal, const char* slot);
    void dropAncestorRoutes();
    // Undoes relay() for that pair.
    void unrelay(const char* signal, const char* slot);

    QQuickItem* item() const { return m_item; }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

private:
    struct Route {
        QObject* sender; // compared only: an ancestor's route may outlive it
        int signalIndex;
        int slotIndex;
        QMetaObject::Connection connection;
        bool fromAncestor;
    };

    bool addRoute(QObject* sender, const char* signal, const char* slot, bool fromAncestor);

    QQuickItem* m_item;
    QObject* m_receiver;
    SenderHook m_hook;
    std::vector<Route> m_routes;
};
