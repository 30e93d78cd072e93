/*
 * Turns file names given as plain paths, resource paths or URLs into usable paths and URLs, and
 * reads, writes, lists and deletes files through them. For the file operations a name first passes
 * pathFromText(); resolve() then puts a relative one below the cached writable folder, or answers
 * with an empty string that its callers treat as a refusal. Reading tries candidates in order and
 * takes the first that opens. The URL lookups start from the base URL of a QML context, and
 * getMultiPathUrl() goes on to the search paths, whose entries must end in a slash because names
 * are appended to them directly.
 */
#include "LumoFileUtils.h"

#include "PathResolver.h"

#include <CCFileUtils.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

namespace {
// Returned by reference so that defaultWritablePath() can fill it in place; the one string is
// shared by every LumoFileUtils object of the process.
QString& cachedWritablePath() {
    static QString path;
    return path;
}

// Compares whole segments, split at either kind of slash: "a/../b" and "a\..\b" match, while
// "a/b..png" does not.
bool hasParentSegment(const QString& path) {
    const QStringList segments = path.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return segments.contains(QStringLiteral(".."));
}

// Absolute in the platform's sense, or a drive path ("C:/", "C:\") wherever the game runs.
bool isAbsoluteName(const QString& path) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    return QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char('\\')) || drive.match(path).hasMatch();
}

QString withTrailingSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Only resources and local files can be checked; a URL with another scheme, or an empty one,
// counts as missing.
bool urlExists(const QUrl& url) {
    if (url.scheme() == QLatin1String("qrc"))
        return QFileInfo::exists(QLatin1Char(':') + url.path());
    if (url.isLocalFile())
        return QFileInfo::exists(url.toLocalFile());
    return false;
}

// An empty URL stands for "no base" and comes back for a null object as well as for one without a
// QML context.
QUrl contextBaseUrl(QObject* object) {
    if (!object)
        return QUrl();
    QQmlContext* context = QQmlEngine::contextForObject(object);
    return context ? context->baseUrl() : QUrl();
}
} // namespace

LumoFileUtils::LumoFileUtils(QObject* parent) : QObject(parent) {}

QUrl LumoFileUtils::urlFromText(const QString& text) {
    // Must come before the "file:" test, which would match this form too. Seven characters are
    // cut: "file::/img/a.png" becomes "qrc:/img/a.png".
    if (text.startsWith(QLatin1String("file::/")))
        return QUrl(QStringLiteral("qrc:/") + text.mid(7));
    if (text.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + text);
    if (text.startsWith(QLatin1String("file:")) || text.startsWith(QLatin1String("qrc:")))
        return QUrl(text);
    return QUrl::fromLocalFile(text);
}

QString LumoFileUtils::pathFromText(const QString& text) {
    if (text.startsWith(QLatin1String("qrc:")))
        return QLatin1Char(':') + QUrl(text).path();
    if (text.startsWith(QLatin1String("file:")))
        return QUrl(text).toLocalFile();
    return text;
}

QString LumoFileUtils::storageLocation(int type) {
    QStandardPaths::StandardLocation location;
    switch (type) {
    case HomeLocation:
        location = QStandardPaths::HomeLocation;
        break;
    case DocumentsLocation:
        location = QStandardPaths::DocumentsLocation;
        break;
    case DataLocation:
        location = QStandardPaths::AppDataLocation;
        break;
    case CacheLocation:
        location = QStandardPaths::CacheLocation;
        break;
    case TempLocation:
        location = QStandardPaths::TempLocation;
        break;
    default:
        return QString();
    }
    const QString path = QStandardPaths::writableLocation(location);
    // The folder may not exist yet on a fresh system, so it is created before its path is handed
    // out.
    if (path.isEmpty() || !QDir().mkpath(path))
        return QString();
    return withTrailingSlash(path);
}

QString LumoFileUtils::defaultWritablePath() {
    QString& path = cachedWritablePath();
    // An empty result is not kept as final: after a failure the next call asks for the folder
    // again.
    if (path.isEmpty()) {
        path = storageLocation(DocumentsLocation);
        if (path.isEmpty())
            qWarning(
                "WARNING: defaultWritablePath() is still empty after reading the documenstLocation storage!");
    }
    return path;
}

QString LumoFileUtils::resolve(const QString& name, const char* operation) {
    const QString path = pathFromText(name);
    if (path.isEmpty())
        return QString();
    // Resource and absolute names leave here unchanged; only relative ones reach the ".." check
    // and the writable folder.
    if (path.startsWith(QLatin1String(":/")) || isAbsoluteName(path))
        return path;
    if (hasParentSegment(path)) {
        qWarning().noquote() << "LumoFileUtils: WARNING:" << operation << "refuses the relative path"
                             << ('"' + name + '"') << "because it leaves its folder (\"..\")";
        return QString();
    }
    const QString base = defaultWritablePath();
    return base.isEmpty() ? QString() : base + path;
}

QString LumoFileUtils::readFile(const QString& file) {
    static const char* const textEndings[] = {".txt", ".qml", ".js", ".json", ".xml", ".plist"};
    const QString path = pathFromText(file);
    bool isText = false;
    // The comparison is case-sensitive, so "notes.txt" is read while "NOTES.TXT" gives an empty
    // string.
    for (const char* ending : textEndings)
        isText = isText || path.endsWith(QLatin1String(ending));
    if (!isText)
        return QString();
    QStringList candidates;
    if (path.startsWith(QLatin1String(":/")) || isAbsoluteName(path)) {
        candidates << path;
    } else {
        // Resolved before the candidates are tried, so a name refused for its ".." segment is not
        // looked up beside the executable either.
        const QString below = resolve(file, "readFile()");
        if (below.isEmpty())
            return QString();
        candidates << PathResolver::onDisk(path) << below;
    }
    // The first file that opens decides, even when it is empty; a later candidate is then not
    // looked at.
    for (const QString& candidate : candidates) {
        QFile in(candidate);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QByteArray data = in.readAll();
        const int zero = data.indexOf('\0');
        if (zero >= 0)
            data.truncate(zero);
        return QString::fromUtf8(data);
    }
    return QString();
}

bool LumoFileUtils::writeFile(const QString& file, const QString& stringData) {
    return writeFile(file, stringData.toUtf8());
}

bool LumoFileUtils::writeFile(const QString& file, const QByteArray& byteData) {
    if (file.isEmpty()) {
        qWarning("[WARNING] writeFile - No filename specified!");
        return false;
    }
    const QString path = resolve(file, "writeFile()");
    if (path.isEmpty())
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "[WARNING] Could not create directory for writing file:" << path;
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of the target in commit(), so an
    // error on the way leaves the old content untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "[WARNING] File open for " + path << "did not work.";
        return false;
    }
    const qint64 written = out.write(byteData);
    if (!out.commit()) {
        qWarning().noquote() << "[LumoFileUtils] WARNING: writing" << path
                             << "failed, the file is unchanged:" << out.errorString();
        return false;
    }
    // Empty data still replaces the file, but the answer is then false because no byte was
    // written.
    return written > 0;
}

bool LumoFileUtils::copyFile(const QString& source, const QString& destination) {
    // An ending outside readFile()'s list, such as ".png", gives an empty text here, and the file
    // is then copied byte for byte below.
    const QString text = readFile(source);
    if (!text.isEmpty())
        return writeFile(destination, text);
    const QByteArray bytes = getFileData(source);
    if (bytes.isEmpty()) {
        // Writing nothing would empty an existing destination.
        qWarning().noquote() << "LumoFileUtils: WARNING: copyFile() found nothing to copy at" << source;
        return false;
    }
    return writeFile(destination, bytes);
}

bool LumoFileUtils::removeDir(const QString& dirName) {
    if (dirName.isEmpty()) {
        qWarning("WARNING: no dirName given for removeDir, no removal possible");
        return false;
    }
    const QString path = resolve(dirName, "removeDir()");
    if (path.isEmpty())
        return false;
    QDir dir(path);
    // A folder that is already missing counts as success, so removing it twice gives true both
    // times.
    return !dir.exists() || dir.removeRecursively();
}

QStringList LumoFileUtils::listFiles(const QString& path, const QStringList& nameFilter) {
    const QString folder = resolve(path, "listFiles()");
    if (folder.isEmpty())
        return QStringList();
    return QDir(folder).entryList(nameFilter, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

QByteArray LumoFileUtils::getFileData(const QString& filename) {
    const QString path = pathFromText(filename);
    if (path.isEmpty())
        return QByteArray();
    QStringList candidates;
    if (path.startsWith(QLatin1String(":/")))
        candidates << path;
    else
        candidates << QString::fromStdString(
            cocos2d::CCFileUtils::fullPathFromRelativePath(path.toUtf8().constData()));
    // Only a relative name has a second place to look; resource and absolute names keep their
    // single candidate.
    if (!isAbsoluteName(path) && !path.startsWith(QLatin1String(":/")))
        candidates << resolve(filename, "getFileData()");
    for (const QString& candidate : candidates) {
        QFile in(candidate);
        // A refused name or an unavailable writable folder leaves an empty candidate, which is
        // skipped.
        if (!candidate.isEmpty() && in.open(QIODevice::ReadOnly))
            return in.readAll();
    }
    return QByteArray();
}

QUrl LumoFileUtils::getDataStorageUrl(const QString& relativePath) {
    QString path = relativePath;
    // Slashes are unified first so that the checks below see one form: ".\.\save.json" becomes
    // "././save.json" and then "save.json", while "\save.json" becomes "/save.json" and is refused
    // as absolute.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    if (isAbsoluteName(path) || path.startsWith(QLatin1String(":/")) || path.contains(QLatin1String("://"))) {
        qWarning().noquote()
            << "LumoFileUtils: WARNING: getDataStorageUrl() expects a relative path and refuses"
            << ('"' + relativePath + '"');
        return QUrl();
    }
    // The file need not exist: the URL can name one that is still to be written.
    const QString resolved = resolve(path, "getDataStorageUrl()");
    return resolved.isEmpty() ? QUrl() : QUrl::fromLocalFile(resolved);
}

QUrl LumoFileUtils::getPathUrl(const QString& urlString, QObject* sourceObject) {
    if (urlString.startsWith(QLatin1String("qrc:")) || urlString.startsWith(QLatin1String(":/")))
        return urlFromText(urlString);
    const QUrl base = contextBaseUrl(sourceObject);
    // Resolves like a link in the document: with the base "qrc:/qml/Main.qml", "a.png" becomes
    // "qrc:/qml/a.png".
    return base.isEmpty() ? urlFromText(urlString) : base.resolved(QUrl(urlString));
}

QUrl LumoFileUtils::getPathUrl(const QString& urlString, const QString& sourcePath) {
    const QFileInfo source(pathFromText(sourcePath));
    // A dot in the last segment marks a file, whose folder becomes the base: for
    // "qrc:/qml/Main.qml" that is ":/qml/", so "a.png" gives "qrc:/qml/a.png".
    const QString base = source.fileName().contains(QLatin1Char('.'))
                             ? withTrailingSlash(source.absolutePath())
                             : source.absoluteFilePath();
    return urlFromText(base + urlString);
}

QString LumoFileUtils::getBasePath(QObject* sourceObject) {
    const QString base = contextBaseUrl(sourceObject).toString();
    const int slash = base.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : base.left(slash + 1);
}

QString LumoFileUtils::cropPathAndKeepFilename(const QString& path, bool cropFileExtension) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // A path that ends in a slash, or whose only slash is the first character, is kept whole.
    QString name = (slash <= 0 || slash == path.size() - 1) ? path : path.mid(slash + 1);
    if (cropFileExtension) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // Cuts at the last dot only, "b.tar.gz" to "b.tar"; a leading dot is part of the name, so
        // ".config" stays.
        if (dot > 0)
            name.truncate(dot);
    }
    return name;
}

void LumoFileUtils::addSearchPath(const QString& path, int index) {
    const QString entry = withTrailingSlash(path);
    // An entry already present keeps its place, whatever index is asked for.
    if (m_searchPaths.contains(entry))
        return;
    // QList::insert() requires an index within the list, so one out of range appends instead.
    if (index < 0 || index > m_searchPaths.size())
        m_searchPaths.append(entry);
    else
        m_searchPaths.insert(index, entry);
}

void LumoFileUtils::removeSearchPath(const QString& path) {
    m_searchPaths.removeAll(path);
    m_searchPaths.removeAll(withTrailingSlash(path));
    // The package mark has to go too; otherwise the folder, added again as an ordinary search
    // path, would still be skipped for code.
    m_packageSearchPaths.removeAll(withTrailingSlash(path));
}

void LumoFileUtils::addPackageSearchPath(const QString& path) {
    addSearchPath(path);
    // A folder that was already an ordinary search path is marked here as well, and from then on
    // gives no code files.
    if (!m_packageSearchPaths.contains(withTrailingSlash(path)))
        m_packageSearchPaths.append(withTrailingSlash(path));
}

QUrl LumoFileUtils::getMultiPathUrl(const QUrl& url, QObject* contextObject) {
    const QString text = url.toString();
    const bool resource = url.scheme() == QLatin1String("qrc") || text.startsWith(QLatin1String(":/"));
    const QUrl base = contextBaseUrl(contextObject);
    // A path such as "/data/a.png" has no scheme and counts as relative for QUrl, hence the extra
    // isAbsoluteName() test.
    if (!url.isRelative() || resource || isAbsoluteName(text)) {
        const QUrl absolute = urlFromText(text);
        if (urlExists(absolute))
            return absolute;
        if (contextObject)
            return base.isEmpty() ? absolute : base.resolved(absolute);
        qWarning().noquote()
            << "WARNING: System: getMultiPathUrl(): absolute url supplied, but the file wasnt found "
               "and no contextObject given so we cannot search the searchpaths for url:"
            << text;
        return resource ? absolute : QUrl();
    }
    const QUrl nextToDocument = base.isEmpty() ? QUrl() : base.resolved(url);
    if (!nextToDocument.isEmpty() && urlExists(nextToDocument))
        return nextToDocument;
    // The order sets the priority: a file in the writable folder hides one of the same name in a
    // search path.
    const QStringList paths = QStringList{defaultWritablePath()} + m_searchPaths;
    // Lower case makes "Main.QML" count as code too, so it is not taken from a package folder.
    const QString lower = text.toLower();
    const bool code = lower.endsWith(QLatin1String(".qml")) || lower.endsWith(QLatin1String(".js")) ||
                      lower.endsWith(QLatin1String(".mjs")) || lower.endsWith(QLatin1String("qmldir"));
    for (const QString& folder : paths) {
        if (code && m_packageSearchPaths.contains(folder))
            continue;
        if (!folder.isEmpty() && QFileInfo::exists(folder + text))
            return urlFromText(folder + text);
    }
    // With nothing found, the answer is the place beside the document although no file is there,
    // or an empty URL without a base.
    return nextToDocument;
}
