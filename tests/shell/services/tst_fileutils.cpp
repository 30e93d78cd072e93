// LumoFileUtils on a temporary home folder: reading and writing below the documents folder, refused
// paths, copying, removal, listing, URL forms and the search paths.

#include "LumoFileUtils.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The home folder of this test; set before the application exists so that every standard
// location lies inside it.
QTemporaryDir& home() {
    // Created on the first call, which main() makes before it builds the application, so the path
    // is known while the environment is being set. As a function static it outlives app and test
    // in main(), and QTemporaryDir deletes the whole tree when it is destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

// Puts test files in place without going through m_utils. QVERIFY leaves just the function it
// stands in, so a failed write is recorded as a failure here while the calling test carries on
// with its next line.
void writeRaw(const QString& path, const QByteArray& data) {
    QVERIFY(writeFile(path, data));
}
} // namespace

// All test functions share one home folder and one m_utils, and Qt Test runs them in the order
// declared here. Files are not cleaned up in between, so each function works with names of its own
// (copy/, tree/, list/ and so on); a new one must not reuse them.
class FileUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writeThenRead_data();
    void writeThenRead();
    void copyKeepsTextAndBytes();
    void removeDirRemovesEverything();
    void listFilesIncludesHiddenFilesOnly();
    void dataStorageUrl_data();
    void dataStorageUrl();
    void cropPathAndKeepFilename_data();
    void cropPathAndKeepFilename();
    void pathUrlsFollowTheDocument();
    void multiPathUrlSearchesInOrder();
    void storageLocationsExist();

private:
    // Ends in a slash because callers append relative names directly, and because initTestCase()
    // compares it as a whole with defaultWritablePath().
    QString documents() const { return home().filePath(QStringLiteral("Documents")) + QLatin1Char('/'); }
    // Built together with the test object, so main() has to set the environment before it creates
    // FileUtilsTest. Search paths added to it stay for later functions unless they are removed
    // again.
    LumoFileUtils m_utils{nullptr};
};

// Guards the rest of the run: when initTestCase() fails, Qt Test skips the other functions, so
// nothing is written or removed if the documents folder is not the one inside the temporary home.
// The test has not created that folder itself, so the last check also shows that it exists without
// help from here.
void FileUtilsTest::initTestCase() {
    QVERIFY(home().isValid());
    QCOMPARE(m_utils.defaultWritablePath(), documents());
    QVERIFY(QFileInfo(documents()).isDir());
}

// The data column needs an explicit QByteArray in each row, since a bare literal is stored as a
// QString and would not match the column type. Three outcomes are told apart: written, refused
// (expectedAt empty), and not written although the file exists afterwards.
void FileUtilsTest::writeThenRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("text");       // what readFile gives afterwards
    QTest::addColumn<QString>("expectedAt"); // the file below home that must exist, or empty

    QTest::newRow("relative name") << "notes.txt" << QByteArray("hello") << true << "hello"
                                   << "Documents/notes.txt";
    QTest::newRow("folders are created") << "sub/dir/f.json" << QByteArray("{\"a\":1}") << true << "{\"a\":1}"
                                         << "Documents/sub/dir/f.json";
    // The length 7 is needed because QByteArray would otherwise stop at the zero byte and hold
    // just "abc". All seven bytes are passed to writeFile, yet readFile gives back the three
    // before the zero.
    QTest::newRow("text ends at a zero byte") << "z.txt" << QByteArray("abc\0def", 7) << true << "abc"
                                              << "Documents/z.txt";
    QTest::newRow("unicode text") << "u.txt" << QByteArray("Jürgen") << true << "Jürgen"
                                  << "Documents/u.txt";
    // Writing takes any ending, but readFile answers with an empty text for this one. Bytes of
    // such files are read with getFileData, as in copyKeepsTextAndBytes().
    QTest::newRow("not a text ending") << "pic.png" << QByteArray("PNG") << true << ""
                                       << "Documents/pic.png";
    // An absolute file URL is not placed below the documents folder: abs.xml lands directly in the
    // home folder.
    QTest::newRow("file url") << QUrl::fromLocalFile(home().filePath(QStringLiteral("abs.xml"))).toString()
                              << QByteArray("<a/>") << true << "<a/>"
                              << "abs.xml";
    QTest::newRow("parent segment refused") << "../escape.txt" << QByteArray("x") << false << ""
                                            << "";
    // Read with backslashes as separators this is a/../../escape.txt: one step down and two up, so
    // it ends one level above the documents folder. Looking just at the start of the name, or
    // splitting at "/" alone, would miss it.
    QTest::newRow("hidden parent segment refused")
        << "a\\..\\..\\escape.txt" << QByteArray("x") << false << ""
        << "";
    QTest::newRow("no name") << "" << QByteArray("x") << false << ""
                             << "";
    // Empty data gives false, but the file is there afterwards. A caller therefore cannot take
    // false to mean that nothing changed on disk.
    QTest::newRow("nothing to write") << "empty.txt" << QByteArray() << false << ""
                                      << "Documents/empty.txt";
}

void FileUtilsTest::writeThenRead() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(bool, written);
    QFETCH(QString, text);
    QFETCH(QString, expectedAt);
    // Picks the refused rows: "../escape.txt" has a name and no expectedAt, so the warning is
    // expected, while "empty.txt" is also not written but has an expectedAt and must stay silent.
    // The expectation has to be set before the call, and the test fails if the message never
    // comes.
    if (!written && !name.isEmpty() && expectedAt.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("LumoFileUtils: WARNING: .*refuses")));
    // A missing name is reported with a message of its own, matched here as exact text and not as
    // a pattern.
    if (name.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "[WARNING] writeFile - No filename specified!");
    QCOMPARE(m_utils.writeFile(name, data), written);
    if (!expectedAt.isEmpty())
        QVERIFY(QFileInfo::exists(home().filePath(expectedAt)));
    // Rows with written false are not read back; their text column is just a filler.
    if (written)
        QCOMPARE(m_utils.readFile(name), text);
    // Nothing ever lands outside the home folder.
    QVERIFY(!QFileInfo::exists(QDir(home().path()).filePath(QStringLiteral("../escape.txt"))));
}

void FileUtilsTest::copyKeepsTextAndBytes() {
    // The explicit length keeps the zero bytes, the first of which is at index 8. The data also
    // holds 0x89, which cannot start a UTF-8 character, and a CR LF pair, so a copy that went
    // through text or converted line ends would not compare equal.
    const QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QVERIFY(m_utils.writeFile(QStringLiteral("copy/source.png"), bytes));
    QVERIFY(m_utils.copyFile(QStringLiteral("copy/source.png"), QStringLiteral("copy/target.png")));
    QCOMPARE(m_utils.getFileData(QStringLiteral("copy/target.png")), bytes);

    // The same round trip with a QString as content and a text ending, read back through readFile.
    QVERIFY(m_utils.writeFile(QStringLiteral("copy/level.json"), QStringLiteral("[1,2]")));
    QVERIFY(m_utils.copyFile(QStringLiteral("copy/level.json"), QStringLiteral("copy/level2.json")));
    QCOMPARE(m_utils.readFile(QStringLiteral("copy/level2.json")), QStringLiteral("[1,2]"));

    // A missing source must give false and a warning, and must not leave an empty target behind,
    // which the last check looks for.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("copyFile\\(\\) found nothing")));
    QVERIFY(!m_utils.copyFile(QStringLiteral("copy/missing.png"), QStringLiteral("copy/never.png")));
    QVERIFY(!QFileInfo::exists(documents() + QStringLiteral("copy/never.png")));
}

void FileUtilsTest::removeDirRemovesEverything() {
    // A dot file deep in the tree: a plain QDir listing leaves hidden entries out, so a removal
    // built on one would find the folder b not empty and fail.
    writeRaw(documents() + QStringLiteral("tree/a/b/.hidden"), "x");
    writeRaw(documents() + QStringLiteral("tree/a/file.txt"), "x");
    QVERIFY(m_utils.removeDir(QStringLiteral("tree")));
    QVERIFY(!QFileInfo::exists(documents() + QStringLiteral("tree")));
    // A folder that does not exist counts as removed, so callers need no check of their own
    // beforehand.
    QVERIFY(m_utils.removeDir(QStringLiteral("never/was/here")));

    // An empty name could be taken for the documents folder itself, and ".." leads to the home
    // folder above it. Both must give false with a warning, and the documents folder must still be
    // there at the end.
    QTest::ignoreMessage(QtWarningMsg, "WARNING: no dirName given for removeDir, no removal possible");
    QVERIFY(!m_utils.removeDir(QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("removeDir\\(\\) refuses")));
    QVERIFY(!m_utils.removeDir(QStringLiteral("..")));
    QVERIFY(QFileInfo(documents()).isDir());
}

void FileUtilsTest::listFilesIncludesHiddenFilesOnly() {
    writeRaw(documents() + QStringLiteral("list/one.json"), "1");
    writeRaw(documents() + QStringLiteral("list/.two.json"), "2");
    writeRaw(documents() + QStringLiteral("list/three.txt"), "3");
    // A folder whose name fits the *.json filter used below. It must appear in neither list, so
    // matching the name is not enough to be listed.
    QDir().mkpath(documents() + QStringLiteral("list/folder.json"));
    QStringList all = m_utils.listFiles(QStringLiteral("list"));
    // The order of the result is not part of what is tested, so it is sorted first. The dot sorts
    // before letters, which puts ".two.json" at the front.
    all.sort();
    QCOMPARE(all, (QStringList{QStringLiteral(".two.json"), QStringLiteral("one.json"),
                               QStringLiteral("three.txt")}));
    // The first call gave a name relative to the documents folder; this one gives the absolute
    // path of the same folder, so both forms are covered.
    QStringList json = m_utils.listFiles(documents() + QStringLiteral("list"), {QStringLiteral("*.json")});
    json.sort();
    QCOMPARE(json, (QStringList{QStringLiteral(".two.json"), QStringLiteral("one.json")}));
}

void FileUtilsTest::dataStorageUrl_data() {
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("below"); // path below the documents folder; empty: refused
    QTest::newRow("plain") << "save.json"
                           << "save.json";
    // Backslashes become slashes and the leading "./" goes: .\levels\one.json turns into
    // levels/one.json.
    QTest::newRow("dot and backslashes") << ".\\levels\\one.json"
                                         << "levels/one.json";
    QTest::newRow("absolute refused") << "/etc/passwd"
                                      << "";
    // A drive letter is refused on every platform, although Qt on Unix would see this text as a
    // relative name.
    QTest::newRow("drive refused") << "C:\\game\\x.json"
                                   << "";
    QTest::newRow("url refused") << "file:///etc/passwd"
                                 << "";
    // Goes down one level and up two, so it reduces to ../x.json and would leave the documents
    // folder.
    QTest::newRow("parent segment refused") << "levels/../../x.json"
                                            << "";
}

void FileUtilsTest::dataStorageUrl() {
    QFETCH(QString, relativePath);
    QFETCH(QString, below);
    // An empty "below" stands for two expectations at once: a warning here and an empty QUrl as
    // the result further down.
    if (below.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("getDataStorageUrl\\(\\).*refuses")));
    const QUrl url = m_utils.getDataStorageUrl(relativePath);
    QCOMPARE(url, below.isEmpty() ? QUrl() : QUrl::fromLocalFile(documents() + below));
}

void FileUtilsTest::cropPathAndKeepFilename_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QString>("expected");
    QTest::newRow("crop extension") << "img/player.png" << true << "player";
    QTest::newRow("keep extension") << "img/player.png" << false << "player.png";
    // Just the part after the last dot is the extension, so b.c.d becomes b.c.
    QTest::newRow("last dot only") << "a/b.c.d" << true << "b.c";
    // A slash at the very start does not count as the end of a folder part, so the text comes back
    // with it.
    QTest::newRow("leading slash only") << "/player.png" << false << "/player.png";
    // Nothing follows the slash, so there is no file name to keep and the input is returned
    // unchanged, even with crop set.
    QTest::newRow("trailing slash") << "img/" << true << "img/";
    // The folder is cut, but a dot at the start of the name is not the start of an extension;
    // cropping there would leave an empty text.
    QTest::newRow("hidden name kept") << "dir/.hidden" << true << ".hidden";
    QTest::newRow("no slash") << "player.png" << true << "player";
}

void FileUtilsTest::cropPathAndKeepFilename() {
    QFETCH(QString, path);
    QFETCH(bool, crop);
    QFETCH(QString, expected);
    QCOMPARE(m_utils.cropPathAndKeepFilename(path, crop), expected);
}

void FileUtilsTest::pathUrlsFollowTheDocument() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    const QString document = home().filePath(QStringLiteral("game/qml/scene.qml"));
    // The URL passed with the source is what the created object knows as its document. No
    // scene.qml is needed on disk, since the QML text is given inline.
    component.setData("import QtQml 2.15\nQtObject {}\n", QUrl::fromLocalFile(document));
    // Declared after engine and component, so the object is destroyed before them.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY(object);
    const QString folder = QUrl::fromLocalFile(home().filePath(QStringLiteral("game/qml/"))).toString();
    QCOMPARE(m_utils.getBasePath(object.get()), folder);
    QCOMPARE(m_utils.getBasePath(nullptr), QString());
    // Resolved against the folder of the document: game/qml/ plus ../img/a.png gives
    // game/img/a.png.
    QCOMPARE(m_utils.getPathUrl(QStringLiteral("../img/a.png"), object.get()),
             QUrl::fromLocalFile(home().filePath(QStringLiteral("game/img/a.png"))));
    // A path starting with ":/" names a Qt resource and ignores where the document lies.
    QCOMPARE(m_utils.getPathUrl(QStringLiteral(":/img/a.png"), object.get()),
             QUrl(QStringLiteral("qrc:/img/a.png")));
    // With a text as base, main.qml is dropped and its folder used, while in the next check
    // /games/ff is kept whole. There "/a.png" is joined to the base in spite of its leading slash,
    // so both give the same URL.
    QCOMPARE(m_utils.getPathUrl(QStringLiteral("a.png"), QStringLiteral("/games/ff/main.qml")),
             QUrl(QStringLiteral("file:///games/ff/a.png")));
    QCOMPARE(m_utils.getPathUrl(QStringLiteral("/a.png"), QStringLiteral("/games/ff")),
             QUrl(QStringLiteral("file:///games/ff/a.png")));
    QCOMPARE(LumoFileUtils::urlFromText(QStringLiteral("file::/qml/x.qml")),
             QUrl(QStringLiteral("qrc:/qml/x.qml")));
    QCOMPARE(LumoFileUtils::urlFromText(QStringLiteral(":/qml/x.qml")),
             QUrl(QStringLiteral("qrc:/qml/x.qml")));
    QCOMPARE(LumoFileUtils::urlFromText(QStringLiteral("/abs/x.qml")),
             QUrl(QStringLiteral("file:///abs/x.qml")));
}

// Files with the same name in two places show which one wins: both.png lies in the documents
// folder and in the extra folder, and the documents folder comes first.
void FileUtilsTest::multiPathUrlSearchesInOrder() {
    const QString extra = home().filePath(QStringLiteral("extra"));
    writeRaw(extra + QStringLiteral("/only-extra.png"), "e");
    writeRaw(extra + QStringLiteral("/both.png"), "e");
    writeRaw(documents() + QStringLiteral("both.png"), "d");
    writeRaw(home().filePath(QStringLiteral("game/qml/beside.png")), "b");
    m_utils.addSearchPath(extra);
    // The same folder again, now with a trailing slash and an index. The paths are compared in the
    // form with the slash, so the list keeps a single entry.
    m_utils.addSearchPath(extra + QLatin1Char('/'), 0);
    QCOMPARE(m_utils.searchPaths(), QStringList{extra + QLatin1Char('/')});

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nQtObject {}\n",
                      QUrl::fromLocalFile(home().filePath(QStringLiteral("game/qml/scene.qml"))));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY(object);

    QCOMPARE(m_utils.getMultiPathUrl(QUrl(QStringLiteral("beside.png")), object.get()),
             QUrl::fromLocalFile(home().filePath(QStringLiteral("game/qml/beside.png"))));
    QCOMPARE(m_utils.getMultiPathUrl(QUrl(QStringLiteral("both.png")), object.get()),
             QUrl::fromLocalFile(documents() + QStringLiteral("both.png")));
    // Called without an object, so there is no document folder to look in and the search path has
    // to supply the file.
    QCOMPARE(m_utils.getMultiPathUrl(QUrl(QStringLiteral("only-extra.png"))),
             QUrl::fromLocalFile(extra + QStringLiteral("/only-extra.png")));
    // Nothing found: next to the document when there is one, else nothing.
    QCOMPARE(m_utils.getMultiPathUrl(QUrl(QStringLiteral("none.png")), object.get()),
             QUrl::fromLocalFile(home().filePath(QStringLiteral("game/qml/none.png"))));
    QCOMPARE(m_utils.getMultiPathUrl(QUrl(QStringLiteral("none.png"))), QUrl());
    // An absolute URL is not searched for; it gives a warning and an empty URL.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("getMultiPathUrl\\(\\): absolute url")));
    QCOMPARE(m_utils.getMultiPathUrl(QUrl(QStringLiteral("file:///nowhere/x.png"))), QUrl());

    // Removed without the trailing slash although the list holds it with one. The file itself
    // stays on disk, so the empty result below comes from the shorter list.
    m_utils.removeSearchPath(extra);
    QVERIFY(m_utils.searchPaths().isEmpty());
    QCOMPARE(m_utils.getMultiPathUrl(QUrl(QStringLiteral("only-extra.png"))), QUrl());
}

void FileUtilsTest::storageLocationsExist() {
    // Walks the enum by number, so a location added between the first and the last value is
    // covered without a change here, provided the values stay consecutive.
    for (int type = LumoFileUtils::HomeLocation; type <= LumoFileUtils::TempLocation; ++type) {
        const QString path = m_utils.storageLocation(type);
        QVERIFY2(path.endsWith(QLatin1Char('/')) && QFileInfo(path).isDir(), qPrintable(path));
    }
    // A number outside the enum gives an empty text instead of some default folder.
    QCOMPARE(m_utils.storageLocation(99), QString());
}

int main(int argc, char** argv) {
    if (!home().isValid())
        return 1;
    // Has to happen before the application and the test object exist, as m_utils is built with the
    // latter. Qt on Linux looks for user-dirs.dirs in XDG_CONFIG_HOME; the new folder has none, so
    // the documents location falls back to Documents below HOME.
    qputenv("HOME", home().path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home().filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_DATA_HOME", home().filePath(QStringLiteral(".local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", home().filePath(QStringLiteral(".cache")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    QGuiApplication app(argc, argv);
    FileUtilsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileutils.moc"
