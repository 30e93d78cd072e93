#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// The QML context property "fileUtils" (type FileUtils): reading, writing and finding files.
// GUI thread only.
//
// File names may be plain paths or URLs ("qrc:", "file:" forms). A relative name is taken below the
// default writable path (the documents folder); a relative name with a ".." segment is refused with
// a log line, so that no call reaches outside that folder by accident. Absolute names are used as
// they are, except where a relative one is expected (getDataStorageUrl), where they are refused.
class LumoFileUtils : public QObject {
    Q_OBJECT
public:
    enum StorageLocation {
        HomeLocation = 0,
        DocumentsLocation = 1,
        DataLocation = 2,
        CacheLocation = 3,
        TempLocation = 4
    };
    Q_ENUM(StorageLocation)

    explicit LumoFileUtils(QObject* parent = nullptr);

    // The documents folder with a trailing "/", read once per process.
    Q_INVOKABLE QString defaultWritablePath();
    // The platform folder of a StorageLocation with a trailing "/", created when missing; empty when it
    // cannot be created or for an unknown type.
    Q_INVOKABLE QString storageLocation(int type);

    // Text of a file ending in .txt, .qml, .js, .json, .xml or .plist, up to its first zero byte;
    // looked up under the name itself (resources, or relative to the executable's folder), then below
    // the default writable path. Empty when missing or of another kind.
    Q_INVOKABLE QString readFile(const QString& file);
    // Writes the text (UTF-8) or the bytes, creating missing folders; an existing file is replaced
    // only once the new content is complete. true when at least one byte was written.
    Q_INVOKABLE bool writeFile(const QString& file, const QString& stringData);
    Q_INVOKABLE bool writeFile(const QString& file, const QByteArray& byteData);
    Q_INVOKABLE bool copyFile(const QString& source, const QString& destination);
    // Removes a folder with everything in it; true when it does not exist afterwards.
    Q_INVOKABLE bool removeDir(const QString& dirName);
    // Names of the files (hidden ones included, no folders) matching the wildcard filters, unsorted.
    Q_INVOKABLE QStringList listFiles(const QString& path, const QStringList& nameFilter = QStringList());
    // Bytes of a file found through the kit's file lookup, else below the default writable path.
    Q_INVOKABLE QByteArray getFileData(const QString& filename);

    // File URL of a relative path below the default writable path; empty URL for a refused path.
    Q_INVOKABLE QUrl getDataStorageUrl(const QString& relativePath);
    Q_INVOKABLE QUrl getPathUrl(const QString& urlString, QObject* sourceObject);
    Q_INVOKABLE QUrl getPathUrl(const QString& urlString, const QString& sourcePath);
    // Folder of the base URL of the object's QML context, with a trailing "/"; empty for no object.
    Q_INVOKABLE QString getBasePath(QObject* sourceObject);
    Q_INVOKABLE QString cropPathAndKeepFilename(const QString& path, bool cropFileExtension = false);

    // Search paths end in "/"; index -1 appends.
    Q_INVOKABLE void addSearchPath(const QString& path, int index = -1);
    Q_INVOKABLE void removeSearchPath(const QString& path);
    // A search path of downloaded content: found for data files (images, sounds, JSON), never for
    // QML or JavaScript documents, so that a package cannot bring code.
    Q_INVOKABLE void addPackageSearchPath(const QString& path);
    Q_INVOKABLE QStringList searchPaths() const { return m_searchPaths; }
    // Finds a relative file next to the context object's document, then in the default writable
    // path and every search path.
    Q_INVOKABLE QUrl getMultiPathUrl(const QUrl& url, QObject* contextObject = nullptr);

    // URL forms: "file::/" becomes "qrc:/", ":/" gets the prefix "qrc", any other text that starts
    // with neither "file:" nor "qrc:" is a local path.
    static QUrl urlFromText(const QString& text);
    // A plain path for a name given as path or URL: "qrc:/a" -> ":/a", file URLs -> local paths.
    static QString pathFromText(const QString& text);

private:
    // The path a file name stands for, or empty (with a log line naming operation) when refused.
    QString resolve(const QString& name, const char* operation);

    QStringList m_searchPaths;
    QStringList m_packageSearchPaths;
};
