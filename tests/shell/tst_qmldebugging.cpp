// QML debugging: Qt's -qmljsdebugger option opens the debug port in a development build, and is
// ignored in a publish build. Each case runs this executable again as a probe process, because both
// the configuration and Qt's debugging switch hold for a whole process.

#include "LumoApplication.h"
#include "System.h"
#include "TextFiles.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <vector>

namespace {

// The probe: "tst_qmldebugging --probe CONFIG PORT" makes the application object, whose view makes
// the first QML engine, with the debugger waiting for a client on PORT. Without debugging the
// application is made at once and the probe ends.
int runProbe(const char* config, const char* port) {
    System::setConfigFile(QString::fromLocal8Bit(config));
    std::string option = std::string("-qmljsdebugger=port:") + port + ",block";
    std::vector<char*> args{const_cast<char*>("probe"), option.data(), nullptr};
    int argc = 1 + 1;
    LumoApplication app(argc, args.data());
    return 0;
}

int freePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class TestQmlDebugging : public QObject {
    Q_OBJECT
private slots:
    void debugPortOnlyInDevelopmentBuilds_data();
    void debugPortOnlyInDevelopmentBuilds();
};

void TestQmlDebugging::debugPortOnlyInDevelopmentBuilds_data() {
    QTest::addColumn<QByteArray>("stage");
    QTest::addColumn<bool>("portOpens");
    QTest::newRow("development build") << QByteArray("test") << true;
    QTest::newRow("publish build") << QByteArray("publish") << false;
}

void TestQmlDebugging::debugPortOnlyInDevelopmentBuilds() {
    QFETCH(QByteArray, stage);
    QFETCH(bool, portOpens);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.json"));
    QVERIFY(
        writeFile(config, "{ \"title\": \"Debugging\", \"identifier\": \"net.lumoengine.tests.debugging\", "
                          "\"stage\": \"" +
                              stage + "\" }"));
    const int port = freePort();
    QVERIFY(port > 0);

    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--probe"), config, QString::number(port)});
    QVERIFY(probe.waitForStarted());
    bool connected = false;
    QTcpSocket socket;
    for (int attempt = 0; attempt < 300 && !connected && probe.state() == QProcess::Running; ++attempt) {
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        connected = socket.waitForConnected(100);
        if (!connected) {
            socket.abort();
            probe.waitForFinished(100);
        }
    }
    if (portOpens) {
        QVERIFY2(connected, qPrintable(QString::fromLocal8Bit(probe.readAll())));
        // The port listens on the loopback address only, not on the machine's other addresses.
        const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
        for (const QHostAddress& address : addresses) {
            if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            QTcpSocket outside;
            outside.connectToHost(address, quint16(port));
            QVERIFY2(!outside.waitForConnected(1000), qPrintable(address.toString()));
        }
        probe.kill();
        probe.waitForFinished();
    } else {
        // Without debugging nothing waits for a client: the probe ends by itself, and nobody listened.
        QVERIFY(probe.state() == QProcess::NotRunning || probe.waitForFinished(30000));
        QVERIFY2(!connected, "the publish build opened the debug port");
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
    }
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--probe") == 0)
        return runProbe(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TestQmlDebugging test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qmldebugging.moc"
