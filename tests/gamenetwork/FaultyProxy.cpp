/*
 * Relays loopback connections to a local HTTP port and spoils some of them on purpose. accept()
 * draws one fault per connection and then joins a client socket to an upstream socket with
 * lambdas, which run later from the event loop. Request bytes go up as they come, while the answer
 * is gathered until completeAnswerLength() finds it whole, and is then passed on, held back or
 * thrown away.
 */
#include "FaultyProxy.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Length of a whole HTTP answer at the start of data, or -1 while it is incomplete.
qsizetype completeAnswerLength(const QByteArray& data) {
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return -1;
    const QByteArray headers = data.left(headerEnd).toLower();
    const qsizetype at = headers.indexOf("content-length:");
    qsizetype length = 0;
    if (at >= 0) {
        const qsizetype lineEnd = headers.indexOf("\r\n", at);
        // The name with its colon is 15 characters long. When this is the last header there is no
        // line end after it, because headers stops before the blank line, so -1 takes the rest.
        length = headers.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
    }
    // With headerEnd 40 and a body of 5 bytes the answer is whole at 49 bytes. Without a
    // Content-Length the body counts as empty.
    const qsizetype total = headerEnd + 4 + length;
    return data.size() >= total ? total : -1;
}
} // namespace

FaultyProxy::FaultyProxy(quint16 upstreamPort, QObject* parent)
    : QObject(parent), m_upstreamPort(upstreamPort) {
    connect(&m_server, &QTcpServer::newConnection, this, &FaultyProxy::accept);
}

quint16 FaultyProxy::listen() {
    m_server.listen(QHostAddress::LocalHost, 0);
    return m_server.serverPort();
}

FaultyProxy::Fault FaultyProxy::nextFault() {
    // bounded(100) gives 0 to 99, so at 35 percent the draws 0 to 34 meet a fault.
    if (m_faultPercent <= 0 || int(m_random.bounded(100)) >= m_faultPercent)
        return Pass;
    ++m_faults;
    // Adding 1 to a draw of 0 to 3 skips Pass and lands on one of the four faults.
    return Fault(1 + m_random.bounded(4));
}

void FaultyProxy::accept() {
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        if (m_down) {
            client->abort();
            continue;
        }
        const Fault fault = nextFault();
        if (fault == Reset) {
            client->abort();
            continue;
        }
        auto* upstream = new QTcpSocket(client);
        auto* answer = new QByteArray;
        // The buffer lives as long as upstream, which is a child of client and so goes with it.
        connect(upstream, &QObject::destroyed, [answer]() { delete answer; });
        QPointer<QTcpSocket> guardedClient(client);
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream, fault]() {
            if (fault == DropRequest) {
                client->abort();
                return;
            }
            // Until the upstream connection is up the bytes wait in the client socket.
            if (upstream->state() == QAbstractSocket::ConnectedState)
                upstream->write(client->readAll());
        });
        connect(upstream, &QTcpSocket::readyRead, client, [this, guardedClient, upstream, answer, fault]() {
            answer->append(upstream->readAll());
            const qsizetype length = completeAnswerLength(*answer);
            if (length < 0 || !guardedClient)
                return;
            const QByteArray whole = answer->left(length);
            upstream->disconnectFromHost();
            if (fault == DropAnswer) {
                guardedClient->abort();
            } else if (fault == DelayAnswer) {
                // With the client as context object the timer does nothing if that socket is
                // deleted first. The lambda holds its own copy of the answer, as the buffer may be
                // gone by then.
                QTimer::singleShot(m_delay, guardedClient, [guardedClient, whole]() {
                    guardedClient->write(whole);
                    guardedClient->disconnectFromHost();
                });
            } else {
                guardedClient->write(whole);
                guardedClient->disconnectFromHost();
            }
        });
        upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
        // Bytes the client sent before the upstream connection was up are forwarded once it is.
        connect(upstream, &QTcpSocket::connected, client, [client, upstream, fault]() {
            if (fault != DropRequest && client->bytesAvailable() > 0)
                upstream->write(client->readAll());
        });
    }
}
