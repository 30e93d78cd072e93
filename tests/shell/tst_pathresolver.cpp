/*
 * Checks how a path is resolved against a base directory on disk and the compiled-in resources. A
 * small temporary tree is built first and made the base, the rows then try paths that exist in one
 * place, the other or neither, and the last test rules out the working directory. An unresolved
 * path gives an empty string.
 */
#include "PathResolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPathResolver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { PathResolver::setBaseDirectory(QString()); }
    void resolve_data();
    void resolve();
    void workingDirectoryIsNotSearched();

private:
    QTemporaryDir m_base;
};

void TestPathResolver::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    QVERIFY(m_base.isValid());
    // qml/Lumo stays empty on disk, so the rows that name files below it have to find them in the
    // resources. An empty game.qml is enough, as its content plays no part.
    QDir(m_base.path()).mkpath(QStringLiteral("qml/Lumo"));
    QFile onDisk(m_base.filePath(QStringLiteral("qml/game.qml")));
    QVERIFY(onDisk.open(QIODevice::WriteOnly));
    PathResolver::setBaseDirectory(m_base.path());
}

void TestPathResolver::resolve_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // "@" stands for the base directory

    QTest::newRow("relative file on disk is used as given") << "qml/game.qml"
                                                            << "@/qml/game.qml";
    QTest::newRow("relative folder on disk") << "qml"
                                             << "@/qml";
    QTest::newRow("resource path that exists") << ":/qml/Lumo/qmldir"
                                               << ":/qml/Lumo/qmldir";
    // Found below the base directory as qml/game.qml, without the leading :/ of the resource path.
    QTest::newRow("resource path falls back to the disk") << ":/qml/game.qml"
                                                          << "@/qml/game.qml";
    QTest::newRow("relative path falls back to the resources") << "qml/Lumo/fonts/pts-regular.ttf"
                                                               << ":/qml/Lumo/fonts/pts-regular.ttf";
    QTest::newRow("nothing anywhere") << "qml/missing.qml"
                                      << "";
    QTest::newRow("missing resource and disk") << ":/nowhere/x.qml"
                                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPathResolver::resolve() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The temporary folder has a new name on each run, so the rows hold a placeholder for it.
    expected.replace(QLatin1Char('@'), m_base.path());
    QCOMPARE(PathResolver::resolve(path), expected);
}

void TestPathResolver::workingDirectoryIsNotSearched() {
    // A file planted in the working directory must not be picked up in place of the game's own.
    QTemporaryDir elsewhere;
    QDir(elsewhere.path()).mkpath(QStringLiteral("qml"));
    QFile planted(elsewhere.filePath(QStringLiteral("qml/planted.qml")));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const QString resolved = PathResolver::resolve(QStringLiteral("qml/planted.qml"));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the process in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(resolved, QString());
}

QTEST_GUILESS_MAIN(TestPathResolver)
#include "tst_pathresolver.moc"
