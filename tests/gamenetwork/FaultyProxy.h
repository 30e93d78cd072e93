#pragma once

#include <QHostAddress>
#include <QObject>
#include <QRandomGenerator>
#include <QTcpServer>

class QTcpSocket;

// A loopback TCP proxy in front of an HTTP service that injects the faults of a bad network, one
// decision per request: pass, drop the request unsent, drop the answer after the service handled the
// request, hold the answer back, or reset the connection. Each answer is read whole (by its
// Content-Length) and the connection is closed after it, so that every request meets its own fault.
// Decisions come from a seeded generator: a run is the same sequence every time.
class FaultyProxy : public QObject {
    Q_OBJECT

public:
    enum Fault { Pass, DropRequest, DropAnswer, DelayAnswer, Reset };

    explicit FaultyProxy(quint16 upstreamPort, QObject* parent = nullptr);

    quint16 listen();
    quint16 port() const { return m_server.serverPort(); }
    // Percent of requests that meet a fault (spread evenly over the four faults); 0 passes everything.
    void setFaultPercent(int percent) { m_faultPercent = percent; }
    // Answers held back by DelayAnswer wait this long (milliseconds).
    void setDelay(int milliseconds) { m_delay = milliseconds; }
    // While down, every connection is closed at once, as if the service were stopped.
    void setDown(bool down) { m_down = down; }
    int faultsInjected() const { return m_faults; }

private:
    void accept();
    Fault nextFault();

    QTcpServer m_server;
    quint16 m_upstreamPort;
    QRandomGenerator m_random{20261222};
    int m_faultPercent = 0;
    int m_delay = 0;
    bool m_down = false;
    int m_faults = 0;
};
