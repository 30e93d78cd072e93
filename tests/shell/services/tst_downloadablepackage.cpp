// Downloadable packages from a real HTTP server on loopback: unpacking into the package folder with
// hostile archive entries refused, signed URLs, every status and error, the source and redirect rules,
// package folders serving data but not code, and the shared JSON reader.

#include "DownloadablePackageItem.h"
#include "LumoFileUtils.h"
#include "ServiceTypes.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <zip.h>

namespace {
// One archive member. Name and content are raw bytes, so a test can store names that a normal zip
// tool would refuse or clean up.
struct Entry {
    QByteArray name;
    QByteArray content;
    // When true, content holds the link target, which is how Unix zip archives store a symbolic
    // link.
    bool symlink = false;
};

// Writes a zip archive of entries to path.
bool writeArchive(const QString& path, const QList<Entry>& entries) {
    // APPEND_STATUS_CREATE starts a new archive, replacing one already at path.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const Entry& entry : entries) {
        zip_fileinfo info = {};
        // The upper 16 bits of the external attributes carry the Unix file mode. Octal 0120777 is
        // the link type 0120000 plus permissions 0777.
        if (entry.symlink)
            info.external_fa = (0120777u << 16);
        // Negative window bits give raw deflate without a zlib header, as zip requires. The value
        // 3 << 8 says the entry was made on Unix, so that a reader takes the external attributes
        // as a Unix mode and can recognise the link.
        if (zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, entry.symlink ? (3 << 8) : 0, 0,
                                    0) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zip, entry.content.constData(), unsigned(entry.content.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory that readers use to find the entries, so the archive is
    // complete only if this succeeds.
    return zipClose(zip, nullptr) == ZIP_OK;
}

// Returns an empty array when the file can't be opened, so comparing with non-empty text also
// proves that the file exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The server, engine and file utilities are built once and shared by the tests, so a test must
// undo any search path or package folder it adds. Server and client run on the same thread: a
// request makes progress only while the test spins the event loop, which the QTRY macros do.
class DownloadablePackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void hostileEntriesAreRefused_data();
    void hostileEntriesAreRefused();
    void symbolicLinksAreSkipped();
    void signedUrlAddsQueryItems_data();
    void signedUrlAddsQueryItems();
    void downloadUnpacksAndRegistersTheFolder();
    void failedDownloadsReportTheirError_data();
    void failedDownloadsReportTheirError();
    void brokenArchiveLeavesNothingBehind();
    void cancelledDownloadLeavesNoArchive();
    void packageFoldersServeDataNotCode();
    void sharedJsonIsReadOnceAndFailuresRelease();

private:
    // The caller owns the returned item. It is null if the QML doesn't compile or can't be
    // created.
    std::unique_ptr<QObject> createPackage(const QString& source);

    QTemporaryDir m_dir;
    QHttpServer m_server;
    // Stays 0 until the server listens. Tests and the redirect handler build their URLs from it.
    quint16 m_port = 0;
    // Counts hits on /shared.json, to tell a shared result from a second fetch.
    int m_jsonRequests = 0;
    QQmlEngine m_engine;
    LumoFileUtils m_fileUtils;
};

void DownloadablePackageTest::initTestCase() {
    // Registers the compiled-in QML files explicitly, which is needed when they are linked from a
    // static library. The import path set below points into them.
    Q_INIT_RESOURCE(lumo_qml);
    QVERIFY(m_dir.isValid());
    // Package folders go below the cache folder, which the test keeps in its own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath("cache")));
    registerServiceTypes("Lumo");
    m_engine.addImportPath(QStringLiteral("qrc:/qml"));
    m_engine.rootContext()->setContextProperty(QStringLiteral("fileUtils"), &m_fileUtils);
    const QString archives = m_dir.filePath("served");
    QDir().mkpath(archives);
    // The name ending in a slash is a directory entry. The archive mixes plain data, a nested file
    // and a QML file.
    QVERIFY(writeArchive(archives + "/pack.zip", {{"img/", ""},
                                                  {"img/a.png", "PNGDATA"},
                                                  {"data.json", "{\"x\":1}"},
                                                  {"Level.qml", "import QtQuick 2.0\nItem {}"}}));
    // The file starts with the signature of a zip entry but has no central directory. The server
    // sends it as a normal success, so the failure appears in unpacking and not in the transfer.
    QVERIFY(writeFile(archives + "/broken.zip", "PK\x03\x04 this is not an archive"));
    // The placeholder matches one path segment and arrives as name. The folder is captured by
    // value because requests come after this function has returned.
    m_server.route("/files/<arg>", [archives](const QString& name) {
        QFile file(archives + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse("application/zip", file.readAll());
    });
    m_server.route("/denied",
                   []() { return QHttpServerResponse(QHttpServerResponse::StatusCode::Forbidden); });
    m_server.route("/unauthorized",
                   []() { return QHttpServerResponse(QHttpServerResponse::StatusCode::Unauthorized); });
    // The handler captures this and reads the port when the request arrives. At registration the
    // port is still 0.
    m_server.route("/moved", [this]() {
        QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
        response.setHeader("Location",
                           QStringLiteral("http://127.0.0.1:%1/files/pack.zip").arg(m_port).toLatin1());
        return response;
    });
    m_server.route("/away", []() {
        QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
        response.setHeader("Location", "http://example.com/pack.zip");
        return response;
    });
    // The relative location leads back to the same route, so following it would never end without
    // a limit on redirects.
    m_server.route("/loop", []() {
        QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
        response.setHeader("Location", "/loop");
        return response;
    });
    m_server.route("/shared.json", [this]() {
        ++m_jsonRequests;
        return QHttpServerResponse("application/json", "{\"level\": 3}");
    });
    // Port 0 lets the system pick a free port, which avoids clashes between parallel runs. A
    // returned 0 means that listening failed.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

// Runs before each test function and each data row, so every one starts with an empty "out"
// folder.
void DownloadablePackageTest::init() {
    QDir(m_dir.filePath("out")).removeRecursively();
    QDir().mkpath(m_dir.filePath("out"));
}

std::unique_ptr<QObject> DownloadablePackageTest::createPackage(const QString& source) {
    QQmlComponent component(&m_engine);
    // The source is pasted between quotes in the QML text, so it must contain no quote or
    // backslash. The URL is only a base and a name for error messages; the text comes from memory.
    component.setData(
        QStringLiteral("import Lumo 1.0\nDownloadablePackage { source: \"%1\" }").arg(source).toUtf8(),
        QUrl(QStringLiteral("file:///package-test.qml")));
    std::unique_ptr<QObject> package(component.create());
    if (!package)
        qWarning() << component.errors();
    return package;
}

// The names are unpacked below out/pkg. For example, "img/../../evil.txt" climbs out of img and
// then out of pkg, and would land at out/evil.txt.
void DownloadablePackageTest::hostileEntriesAreRefused_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent") << QByteArray("../evil.txt");
    QTest::newRow("parent inside") << QByteArray("img/../../evil.txt");
    // This resolves to pkg/evil.txt, inside the folder, and is still expected to be refused: a
    // parent step is enough, wherever the path ends.
    QTest::newRow("parent that stays inside") << QByteArray("img/../evil.txt");
    QTest::newRow("absolute") << QByteArray("/tmp/evil.txt");
    QTest::newRow("drive letter") << QByteArray("C:/evil.txt");
    // In the archive this is a single backslash. Such names must be treated as paths even where
    // the system separator is a slash.
    QTest::newRow("backslash parent") << QByteArray("..\\evil.txt");
    QTest::newRow("backslash parent inside") << QByteArray("img\\..\\..\\evil.txt");
    QTest::newRow("backslash absolute") << QByteArray("\\evil.txt");
    QTest::newRow("empty") << QByteArray("");
}

void DownloadablePackageTest::hostileEntriesAreRefused() {
    QFETCH(QByteArray, name);
    const QString archive = m_dir.filePath("out/hostile.zip");
    // The harmless entry comes first, so one bad name must fail the whole unpacking even after a
    // good entry.
    QVERIFY(writeArchive(archive, {{"good.txt", "fine"}, {name, "evil"}}));
    const QString folder = m_dir.filePath("out/pkg");
    QVERIFY(!DownloadablePackageItem::unpack(archive, folder, nullptr));
    // The places checked are one level above the package folder, two levels above it, and the
    // absolute path from the data.
    QVERIFY(!QFile::exists(m_dir.filePath("out/evil.txt")));
    QVERIFY(!QFile::exists(m_dir.filePath("evil.txt")));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.txt")));
}

void DownloadablePackageTest::symbolicLinksAreSkipped() {
    const QString archive = m_dir.filePath("out/link.zip");
    QVERIFY(writeArchive(archive, {{"link", "/etc/passwd", true}, {"file.txt", "text"}}));
    const QString folder = m_dir.filePath("out/pkg");
    QList<int> percents;
    // Unlike a hostile name, a link doesn't make unpacking fail; the entry is left out and the
    // rest is written.
    QVERIFY(DownloadablePackageItem::unpack(archive, folder, [&percents](int p) { percents.append(p); }));
    QVERIFY(!QFileInfo::exists(folder + "/link"));
    QCOMPARE(readAll(folder + "/file.txt"), QByteArray("text"));
    // With two entries the progress is 0/2, 1/2 and 2/2, so the skipped link still counts as a
    // step.
    QCOMPARE(percents, (QList<int>{0, 50, 100}));
}

void DownloadablePackageTest::signedUrlAddsQueryItems_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("expected");
    // The expected token is the hex SHA-1 of identifier, secret and timestamp joined by colons,
    // computed here independently of signedUrl.
    const QString token = QString::fromLatin1(
        QCryptographicHash::hash("net.game:s3cret:1700000000", QCryptographicHash::Sha1).toHex());
    QTest::newRow("no secret: the source as it is") << "https://cdn.example/p.zip?v=2"
                                                    << ""
                                                    << "https://cdn.example/p.zip?v=2";
    // The + binds tighter than <<, so the joined text is a single value for the expected column.
    QTest::newRow("secret") << "https://cdn.example/p.zip"
                            << "s3cret"
                            << "https://cdn.example/p.zip?token=" + token + "&timestamp=1700000000";
    // An existing query is kept in front, and the added items follow it with & instead of a second
    // question mark.
    QTest::newRow("secret with a query")
        << "https://cdn.example/p.zip?v=2"
        << "s3cret"
        << "https://cdn.example/p.zip?v=2&token=" + token + "&timestamp=1700000000";
}

void DownloadablePackageTest::signedUrlAddsQueryItems() {
    QFETCH(QString, source);
    QFETCH(QString, secret);
    QFETCH(QString, expected);
    // The time is passed in as an argument, which keeps the token the same on every run.
    QCOMPARE(DownloadablePackageItem::signedUrl(QUrl(source), QStringLiteral("net.game"), secret, 1700000000)
                 .toString(),
             expected);
}

void DownloadablePackageTest::downloadUnpacksAndRegistersTheFolder() {
    std::unique_ptr<QObject> package =
        createPackage(QStringLiteral("http://127.0.0.1:%1/files/pack.zip").arg(m_port));
    QVERIFY(package);
    auto* item = qobject_cast<DownloadablePackageItem*>(package.get());
    const QString folder = item->storagePath().toLocalFile();
    // The folder takes its name from the source: pack.zip gives _packages/pack.
    QVERIFY(folder.endsWith(QLatin1String("/_packages/pack")));
    QDir(folder).removeRecursively();
    // The spies must be connected before the download starts, or early signals would be lost.
    QSignalSpy finished(item, &DownloadablePackageItem::downloadFinished);
    QSignalSpy extracted(item, &DownloadablePackageItem::extractFinished);
    QSignalSpy extraction(item, &DownloadablePackageItem::extractionProgessChanged);
    item->download();
    // The status changes inside download(), before the event loop has handled any reply.
    QCOMPARE(item->status(), DownloadablePackageItem::Downloading);
    item->download(); // ignored while downloading
    // Spins the event loop until the signal arrives, which serves the request as well as receiving
    // it.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<DownloadablePackageItem::DownloadError>(),
             DownloadablePackageItem::NoError);
    QCOMPARE(extracted.at(0).at(0).toBool(), true);
    QCOMPARE(extraction.last().at(0).toInt(), 100);
    QCOMPARE(item->status(), DownloadablePackageItem::Available);
    QVERIFY(item->available());
    QCOMPARE(readAll(folder + "/img/a.png"), QByteArray("PNGDATA"));
    // The archive is kept beside the folder as pack.zip while it is needed, and must be gone after
    // unpacking.
    QVERIFY(!QFile::exists(folder + ".zip"));
    // Search paths are stored with a trailing slash, so the comparison needs one too.
    QVERIFY(m_fileUtils.searchPaths().contains(folder + "/"));
    item->download(); // ignored once available
    QCOMPARE(item->status(), DownloadablePackageItem::Available);

    // A new item finds the folder at completion.
    std::unique_ptr<QObject> again =
        createPackage(QStringLiteral("http://127.0.0.1:%1/files/pack.zip").arg(m_port));
    QCOMPARE(qobject_cast<DownloadablePackageItem*>(again.get())->status(),
             DownloadablePackageItem::Available);

    // Removal takes effect before the call returns: folder, status and search path are checked
    // without waiting.
    item->remove();
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(item->status(), DownloadablePackageItem::UnAvailable);
    QVERIFY(!m_fileUtils.searchPaths().contains(folder + "/"));
}

void DownloadablePackageTest::failedDownloadsReportTheirError_data() {
    QTest::addColumn<QString>("path"); // below the test server, or a full URL
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << "/files/none.zip" << int(DownloadablePackageItem::NetworkError);
    // Both 403 and 401 map to UnauthorizedError, while the 404 above counts as a plain network
    // error.
    QTest::newRow("forbidden") << "/denied" << int(DownloadablePackageItem::UnauthorizedError);
    QTest::newRow("unauthorized") << "/unauthorized" << int(DownloadablePackageItem::UnauthorizedError);
    QTest::newRow("plain http from another host")
        << "http://example.com/pack.zip" << int(DownloadablePackageItem::NetworkError);
    QTest::newRow("not http") << "ftp://127.0.0.1/pack.zip" << int(DownloadablePackageItem::NetworkError);
    QTest::newRow("redirect to another host's http") << "/away" << int(DownloadablePackageItem::NetworkError);
    QTest::newRow("redirect loop") << "/loop" << int(DownloadablePackageItem::NetworkError);
    // The one row that succeeds. It shows that the failing redirect rows are refused for their
    // target or their number, not for being redirects.
    QTest::newRow("redirect on loopback is followed") << "/moved" << int(DownloadablePackageItem::NoError);
}

void DownloadablePackageTest::failedDownloadsReportTheirError() {
    QFETCH(QString, path);
    QFETCH(int, error);
    const QString source = path.contains(QLatin1String("://"))
                               ? path
                               : QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    std::unique_ptr<QObject> package = createPackage(source);
    auto* item = qobject_cast<DownloadablePackageItem*>(package.get());
    QDir(item->storagePath().toLocalFile()).removeRecursively();
    QSignalSpy finished(item, &DownloadablePackageItem::downloadFinished);
    item->download();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(int(finished.at(0).at(0).value<DownloadablePackageItem::DownloadError>()), error);
    // Holds for every row, since neither a failure nor a success may leave the archive behind.
    QVERIFY(!QFile::exists(item->storagePath().toLocalFile() + ".zip"));
    QCOMPARE(item->available(), error == int(DownloadablePackageItem::NoError));
    // The row that succeeds unpacks a folder and must clean it up for the tests that follow.
    if (item->available())
        item->remove();
}

void DownloadablePackageTest::brokenArchiveLeavesNothingBehind() {
    std::unique_ptr<QObject> package =
        createPackage(QStringLiteral("http://127.0.0.1:%1/files/broken.zip").arg(m_port));
    auto* item = qobject_cast<DownloadablePackageItem*>(package.get());
    const QString folder = item->storagePath().toLocalFile();
    QSignalSpy finished(item, &DownloadablePackageItem::downloadFinished);
    item->download();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<DownloadablePackageItem::DownloadError>(),
             DownloadablePackageItem::FileExtractionError);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!QFileInfo::exists(folder + ".zip"));
    QCOMPARE(item->status(), DownloadablePackageItem::UnAvailable);
}

void DownloadablePackageTest::cancelledDownloadLeavesNoArchive() {
    std::unique_ptr<QObject> package =
        createPackage(QStringLiteral("http://127.0.0.1:%1/files/pack.zip").arg(m_port));
    auto* item = qobject_cast<DownloadablePackageItem*>(package.get());
    QDir(item->storagePath().toLocalFile()).removeRecursively();
    QSignalSpy finished(item, &DownloadablePackageItem::downloadFinished);
    item->download();
    // Called before the event loop runs again, so no part of the reply can have been handled yet.
    item->cancelDownload();
    // Cancelling still reports through downloadFinished, exactly once, so callers have a single
    // place to learn the outcome.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<DownloadablePackageItem::DownloadError>(),
             DownloadablePackageItem::CancelledError);
    QVERIFY(!QFile::exists(item->storagePath().toLocalFile() + ".zip"));
    QCOMPARE(item->status(), DownloadablePackageItem::UnAvailable);
}

void DownloadablePackageTest::packageFoldersServeDataNotCode() {
    const QString folder = m_dir.filePath("out/pkg/");
    QDir().mkpath(folder);
    // The temporary QFile creates an empty file and closes it at the end of the statement. Only
    // the file's existence matters for the lookup.
    QFile(folder + "extra.png").open(QIODevice::WriteOnly);
    QFile(folder + "Extra.qml").open(QIODevice::WriteOnly);
    m_fileUtils.addPackageSearchPath(folder);
    QCOMPARE(m_fileUtils.getMultiPathUrl(QUrl(QStringLiteral("extra.png"))).toLocalFile(),
             folder + "extra.png");
    // Checks only that the package's copy isn't chosen; what the lookup returns instead is left
    // open.
    QVERIFY(m_fileUtils.getMultiPathUrl(QUrl(QStringLiteral("Extra.qml"))).toLocalFile() !=
            folder + "Extra.qml");
    // The file utilities outlive this test, so the path must not stay registered.
    m_fileUtils.removeSearchPath(folder);
}

void DownloadablePackageTest::sharedJsonIsReadOnceAndFailuresRelease() {
    // The game window keeps the readers' shared state.
    QQmlComponent windowComponent(&m_engine);
    // The alias makes both maps reachable as rootGameWindow.globalProperties: one for files being
    // read, one for finished results.
    windowComponent.setData("import QtQuick 2.15\nItem { property alias globalProperties: shared\n"
                            "  Item { id: shared; property var currentlyReadFiles: ({}); "
                            "property var cachedFileReadResults: ({}) } }",
                            QUrl(QStringLiteral("file:///window.qml")));
    std::unique_ptr<QObject> window(windowComponent.create());
    QVERIFY(window);
    // A child context keeps rootGameWindow visible to this test alone. It and the window are
    // declared before root, so they are destroyed after the readers that use them.
    QQmlContext context(m_engine.rootContext());
    context.setContextProperty(QStringLiteral("rootGameWindow"), window.get());
    QQmlComponent component(&m_engine);
    component.setData(QStringLiteral("import QtQuick 2.15\nimport Lumo 1.0\nItem {\n"
                                     "  property alias a: a\n  property alias b: b\n  property alias c: c\n"
                                     "  CachedXMLHttpRequest { id: a }\n  CachedXMLHttpRequest { id: b }\n"
                                     "  CachedXMLHttpRequest { id: c }\n}\n")
                          .toUtf8(),
                      QUrl(QStringLiteral("file:///json-test.qml")));
    std::unique_ptr<QObject> root(component.create(&context));
    QVERIFY2(root, qPrintable(component.errorString()));
    QObject* a = root->property("a").value<QObject*>();
    QObject* b = root->property("b").value<QObject*>();
    QObject* c = root->property("c").value<QObject*>();
    const QString url = QStringLiteral("http://127.0.0.1:%1/shared.json").arg(m_port);
    m_jsonRequests = 0;
    // Untyped parameters of a QML function are QVariant to the meta-object system, so the argument
    // must be passed as one for the method to be found.
    QMetaObject::invokeMethod(a, "parseFile", Q_ARG(QVariant, url));
    // The event loop hasn't run since the first call, so that request is still open and this
    // reader has to join it.
    QMetaObject::invokeMethod(b, "parseFile", Q_ARG(QVariant, url));
    QTRY_VERIFY(a->property("finished").toBool() && b->property("finished").toBool());
    QCOMPARE(m_jsonRequests, 1);
    QCOMPARE(a->property("result").toMap().value("level").toInt(), 3);
    QCOMPARE(b->property("result").toMap().value("level").toInt(), 3);
    QMetaObject::invokeMethod(c, "parseFile", Q_ARG(QVariant, url)); // from the shared results
    // Checked without waiting: a cached result is delivered within parseFile itself.
    QVERIFY(c->property("finished").toBool());
    QCOMPARE(m_jsonRequests, 1);

    // A file that fails releases every waiting reader, and a later read tries again.
    const QString missing = QStringLiteral("http://127.0.0.1:%1/files/none.json").arg(m_port);
    QMetaObject::invokeMethod(a, "parseFile", Q_ARG(QVariant, missing));
    QMetaObject::invokeMethod(b, "parseFile", Q_ARG(QVariant, missing));
    // A reader that was never released would keep finished at false and make this wait time out.
    QTRY_VERIFY(a->property("finished").toBool() && b->property("finished").toBool());
    QVERIFY(!a->property("result").isValid() || a->property("result").isNull());
    QMetaObject::invokeMethod(c, "parseFile", Q_ARG(QVariant, missing));
    // The flag was true after the cached read above, so this also shows that parseFile resets it
    // when it starts a new request.
    QVERIFY(!c->property("finished").toBool()); // a new request, not a cached failure
    QTRY_VERIFY(c->property("finished").toBool());
}

// Provides main() with an application object, which the event loop, network and QML engine need.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(DownloadablePackageTest)
#include "tst_downloadablepackage.moc"
