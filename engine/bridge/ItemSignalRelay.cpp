/*
 * Delivers signals through method indexes that no declared method has. addRoute() connects a
 * signal to the relay's method count plus the route's position in m_routes, and qt_metacall()
 * turns that index back into the position and calls the receiver's slot between two calls of the
 * hook. Routes are disconnected but not erased, because live connections carry their positions as
 * numbers.
 */
#include "ItemSignalRelay.h"

#include <QMetaMethod>
#include <QQuickItem>
#include <QtDebug>

namespace {

// SIGNAL()/SLOT() texts carry a code digit in front of the signature.
QByteArray signatureOf(const char* text) {
    // Normalizing removes optional spaces, so "moved( int )" is found as "moved(int)" in the
    // meta-object.
    return QMetaObject::normalizedSignature(text + 1);
}

} // namespace

ItemSignalRelay::ItemSignalRelay(QQuickItem* item, QObject* receiver, SenderHook hook)
    : QObject(receiver), m_item(item), m_receiver(receiver), m_hook(hook) {}

bool ItemSignalRelay::relay(const char* signal, const char* slot) {
    return relay(m_item, signal, slot);
}

bool ItemSignalRelay::relay(QObject* sender, const char* signal, const char* slot) {
    return addRoute(sender, signal, slot, false);
}

bool ItemSignalRelay::relayFromAncestor(QObject* ancestor, const char* signal, const char* slot) {
    return addRoute(ancestor, signal, slot, true);
}

// Clearing the connection marks the route as free to reconnect; addRoute() finds it again by
// sender, signal and slot.
void ItemSignalRelay::dropAncestorRoutes() {
    for (Route& route : m_routes) {
        if (route.fromAncestor && route.connection) {
            QObject::disconnect(route.connection);
            route.connection = QMetaObject::Connection();
        }
    }
}

bool ItemSignalRelay::addRoute(QObject* sender, const char* signal, const char* slot, bool fromAncestor) {
    const int signalIndex = sender->metaObject()->indexOfSignal(signatureOf(signal));
    const int slotIndex = m_receiver->metaObject()->indexOfMethod(signatureOf(slot));
    if (signalIndex < 0 || slotIndex < 0) {
        qWarning() << "ItemSignalRelay: WARNING: cannot connect" << (signal + 1) << "of" << sender << "to"
                   << (slot + 1) << "of" << m_receiver;
        return false;
    }
    // Each route is a method of this object beyond the ones of its class; qt_metacall dispatches it.
    const int firstRouteMethod = metaObject()->methodCount();
    // Asking twice for the same route must not call the slot twice, so a known one is reused.
    for (size_t i = 0; i < m_routes.size(); ++i) {
        Route& route = m_routes[i];
        if (route.sender != sender || route.signalIndex != signalIndex || route.slotIndex != slotIndex)
            continue;
        if (!route.connection) // dropped before: an item that comes back under an earlier ancestor
            route.connection = QMetaObject::connect(sender, signalIndex, this, firstRouteMethod + int(i));
        // The last call decides: a route asked for again through relay() is no longer undone by
        // dropAncestorRoutes().
        route.fromAncestor = fromAncestor;
        return bool(route.connection);
    }
    // With two routes stored, the third gets the method count plus 2, and arrives in qt_metacall()
    // as id 2.
    const int routeMethod = firstRouteMethod + int(m_routes.size());
    QMetaObject::Connection connection = QMetaObject::connect(sender, signalIndex, this, routeMethod);
    m_routes.push_back({sender, signalIndex, slotIndex, connection, fromAncestor});
    return bool(connection);
}

void ItemSignalRelay::unrelay(const char* signal, const char* slot) {
    const int signalIndex = m_item->metaObject()->indexOfSignal(signatureOf(signal));
    const int slotIndex = m_receiver->metaObject()->indexOfMethod(signatureOf(slot));
    // Covers signals of the item itself; routes from other senders stay connected.
    for (Route& route : m_routes) {
        if (route.sender == m_item && route.signalIndex == signalIndex && route.slotIndex == slotIndex &&
            route.connection) {
            QObject::disconnect(route.connection);
            route.connection = QMetaObject::Connection();
        }
    }
}

int ItemSignalRelay::qt_metacall(QMetaObject::Call call, int id, void** arguments) {
    // QObject handles its own methods and subtracts their count from id; what is left is a
    // position in m_routes.
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < int(m_routes.size())) {
        // Kept on the stack, so that each nested delivery hands back the value its own first hook
        // call stored.
        QQuickItem* previous = nullptr;
        m_hook(m_receiver, m_item, &previous);
        // The signal's arguments are passed on as they are: the slot takes the same ones, or fewer.
        m_receiver->qt_metacall(QMetaObject::InvokeMetaMethod, m_routes[size_t(id)].slotIndex, arguments);
        m_hook(m_receiver, previous, nullptr);
    }
    return -1;
}
