// Collects what the program logs, for tests that check a message was given (and how often).
// Install it once, in initTestCase(); every message still reaches the handler installed before it.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace MessageCapture {

// Every message logged since install() or the last clear(), in order.
inline QStringList& messages() {
    static QStringList all;
    return all;
}

inline QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    messages().append(message);
    if (previousHandler())
        previousHandler()(type, context, message);
}

inline void install() {
    previousHandler() = qInstallMessageHandler(capture);
}

inline void clear() {
    messages().clear();
}

// How many of the captured messages contain the text.
inline int count(const QString& part) {
    int n = 0;
    for (const QString& message : messages())
        n += message.contains(part) ? 1 : 0;
    return n;
}

} // namespace MessageCapture
