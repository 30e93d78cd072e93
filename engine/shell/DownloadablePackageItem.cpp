/*
 * Takes a zip package from its download to a searchable folder on disk. download() starts a
 * FileDownloader; its end reaches downloaderFinished(), which starts a worker thread running
 * unpack(), and the result returns through a queued call to finishExtraction(). There the folder
 * is registered with the fileUtils context property and the status becomes Available. Failures on
 * the way delete the archive and set the status back to UnAvailable, from which download() may
 * start again. The worker reports by queued calls, so members change on the item's own thread.
 */
#include "DownloadablePackageItem.h"

#include "FileDownloader.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>

#include <unzip.h>

namespace {
// The folder-relative path of an archive entry, or empty when the name is not safe to write.
QString safeEntryPath(const QString& rawName) {
    // Backslashes become slashes first, so that "a\..\b" is split like "a/../b" and refused.
    // Segments are compared whole: "a..b" passes.
    QString name = rawName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || driveLetter.match(name).hasMatch())
        return QString();
    const QStringList segments = name.split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral("..")))
        return QString();
    return name;
}

struct ArchiveCloser {
    void operator()(void* archive) const { unzClose(static_cast<unzFile>(archive)); }
};
} // namespace

DownloadablePackageItem::DownloadablePackageItem(QQuickItem* parent) : QQuickItem(parent) {}

DownloadablePackageItem::~DownloadablePackageItem() {
    // A QThread must not be destroyed while it runs, so this blocks until the unpacking has ended.
    if (m_worker)
        m_worker->wait();
}

void DownloadablePackageItem::setSource(const QUrl& source) {
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
}

void DownloadablePackageItem::setSecret(const QString& secret) {
    if (m_secret == secret)
        return;
    m_secret = secret;
    emit secretChanged();
}

void DownloadablePackageItem::setStatus(Status status) {
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void DownloadablePackageItem::setAvailable(bool available) {
    if (m_available == available)
        return;
    m_available = available;
    emit availableChanged();
}

QString DownloadablePackageItem::localFolder() const {
    return m_storagePath.toLocalFile();
}

QString DownloadablePackageItem::archivePath() const {
    const QString folder = localFolder();
    return folder.endsWith(QLatin1String(".zip")) ? folder : folder + QStringLiteral(".zip");
}

void DownloadablePackageItem::componentComplete() {
    QQuickItem::componentComplete();
    // The folder name comes from the source as it is at completion: a path ending in "level1.zip"
    // gives "_packages/level1" in the cache. A later change of source leaves storagePath as it is.
    if (m_storagePath.isEmpty()) {
        QString name = QFileInfo(m_source.path()).fileName();
        if (name.endsWith(QLatin1String(".zip")))
            name.chop(4);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        m_storagePath = QUrl::fromLocalFile(cache + QStringLiteral("/_packages/") + name);
        emit storagePathChanged();
    }
    // A folder left by an earlier run makes the package available without a download.
    if (QFileInfo(localFolder()).isDir() && registerSearchPath()) {
        setAvailable(true);
        setStatus(Available);
    }
}

QUrl DownloadablePackageItem::signedUrl(const QUrl& source, const QString& identifier, const QString& secret,
                                        qint64 timestamp) {
    if (secret.isEmpty())
        return source;
    const QString stamp = QString::number(timestamp);
    const QByteArray token =
        QCryptographicHash::hash((identifier + QLatin1Char(':') + secret + QLatin1Char(':') + stamp).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex();
    QUrl url = source;
    // Starts from the query already in the source, so its own items are kept.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(token));
    query.addQueryItem(QStringLiteral("timestamp"), stamp);
    url.setQuery(query);
    return url;
}

void DownloadablePackageItem::download() {
    // Calls while a download or extraction runs, or when the package is there, do nothing.
    if (m_status != UnAvailable || m_source.isEmpty())
        return;
    QFile::remove(archivePath());
    QString identifier;
    if (QQmlContext* context = qmlContext(this)) {
        if (QObject* system = context->contextProperty(QStringLiteral("system")).value<QObject*>()) {
            QVariant value;
            QMetaObject::invokeMethod(system, "getConfigValue", Q_RETURN_ARG(QVariant, value),
                                      Q_ARG(QString, QStringLiteral("identifier")));
            identifier = value.toString();
        }
    }
    const QUrl url = signedUrl(m_source, identifier, m_secret, QDateTime::currentSecsSinceEpoch());
    QDir().mkpath(QFileInfo(archivePath()).absolutePath());
    m_lastDownloadPercent = -1;
    m_downloader = std::make_unique<FileDownloader>();
    connect(m_downloader.get(), &FileDownloader::downloadProgress, this,
            &DownloadablePackageItem::onProgress);
    connect(m_downloader.get(), &FileDownloader::downloadFinished, this,
            &DownloadablePackageItem::downloaderFinished);
    // Set before the request starts, so that downloadStarted comes ahead of any downloadFinished,
    // even if the request fails at once.
    setStatus(Downloading);
    emit downloadStarted();
    m_downloader->download(url, archivePath());
}

// Acts on a running download only, not on an extraction. The status is changed by
// downloaderFinished(), not here.
void DownloadablePackageItem::cancelDownload() {
    if (m_status == Downloading && m_downloader)
        m_downloader->cancel();
}

void DownloadablePackageItem::onProgress(qint64 received, qint64 total) {
    // Without a known total there is no percentage, and 0 would divide by zero. 50 of 200 bytes
    // gives 25, reported once however many calls repeat it.
    if (total <= 0 || received > total)
        return;
    const int percent = int(received * 100 / total);
    if (percent == m_lastDownloadPercent)
        return;
    m_lastDownloadPercent = percent;
    emit downloadProgressChanged(percent);
}

void DownloadablePackageItem::downloaderFinished(int status) {
    // The downloader is done; it goes once control is back in the event loop.
    if (m_downloader)
        m_downloader.release()->deleteLater();
    if (status == FileDownloader::Success) {
        setStatus(Extracting);
        const QString archive = archivePath();
        const QString folder = localFolder();
        QPointer<DownloadablePackageItem> self(this);
        m_lastExtractPercent = -1;
        // Replacing m_worker deletes the old QThread, which has to have finished by then.
        if (m_worker)
            m_worker->wait();
        m_worker.reset(QThread::create([self, archive, folder]() {
            const bool success = unpack(archive, folder, [self](int percent) {
                QMetaObject::invokeMethod(
                    self,
                    [self, percent]() {
                        // Runs in the item's thread, so comparing and storing the last percentage
                        // needs no lock.
                        if (self && percent != self->m_lastExtractPercent) {
                            self->m_lastExtractPercent = percent;
                            emit self->extractionProgessChanged(percent);
                        }
                    },
                    Qt::QueuedConnection);
            });
            QMetaObject::invokeMethod(
                self,
                [self, success]() {
                    if (self)
                        self->finishExtraction(success);
                },
                Qt::QueuedConnection);
        }));
        m_worker->start();
        return;
    }
    DownloadError error = UnknownError;
    switch (status) {
    case FileDownloader::NetworkError:
        error = NetworkError;
        break;
    case FileDownloader::Unauthorized:
        error = UnauthorizedError;
        break;
    case FileDownloader::FilePathError:
        error = FilePathError;
        break;
    case FileDownloader::Cancelled:
        error = CancelledError;
        break;
    default:
        break;
    }
    // A partial archive is deleted, and the status is set before the signal so that a handler can
    // call download() again at once.
    QFile::remove(archivePath());
    setAvailable(false);
    setStatus(UnAvailable);
    emit downloadFinished(error);
}

bool DownloadablePackageItem::unpack(const QString& archive, const QString& folder,
                                     const std::function<void(int)>& progress) {
    std::unique_ptr<void, ArchiveCloser> zip(unzOpen64(QFile::encodeName(archive).constData()));
    if (!zip)
        return false;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK || !QDir().mkpath(folder))
        return false;
    // The canonical path exists only once mkpath() has made the folder. The closing slash keeps a
    // sibling such as "pkg2" from passing as "pkg" in the prefix test below.
    const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    if (progress)
        progress(0);
    int lastPercent = 0;
    quint64 done = 0;
    int result = unzGoToFirstFile(zip.get());
    while (result == UNZ_OK) {
        char rawName[513];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.get(), &info, rawName, sizeof(rawName) - 1, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return false;
        // At most 512 bytes are read, and a name that fills them has no terminator, so one is set
        // here; a 600 byte name ends at index 512.
        rawName[qMin<size_t>(info.size_filename, sizeof(rawName) - 1)] = '\0';
        const QString name = safeEntryPath(QString::fromUtf8(rawName));
        if (name.isEmpty()) {
            qWarning(
                "DownloadablePackage: WARNING: an archive entry would be written outside the package folder");
            return false;
        }
        const QString target = QDir::cleanPath(root + name);
        // With the root "/c/pkg/", the name "img/a.png" gives "/c/pkg/img/a.png" and passes, while
        // "./" cleans to the folder itself and is refused.
        if (!(target + QLatin1Char('/')).startsWith(root) || target + QLatin1Char('/') == root) {
            qWarning(
                "DownloadablePackage: WARNING: an archive entry would be written outside the package folder");
            return false;
        }
        // The high byte of the version tells the system that made the entry, 3 being Unix; the
        // upper 16 bits of external_fa then hold the file mode, whose type bits mark a symbolic
        // link.
        const bool unixHost = (info.version >> 8) == 3;
        const bool symlink = unixHost && ((info.external_fa >> 16) & 0170000) == 0120000;
        if (symlink) {
            // Links could point anywhere; packages carry plain files only.
        } else if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                return false;
        } else {
            // Archives may omit entries for folders, so the parent is made here. Opening an
            // existing link would write to its destination, so one at the target ends the
            // unpacking.
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || QFileInfo(target).isSymLink())
                return false;
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                unzOpenCurrentFile(zip.get()) != UNZ_OK)
                return false;
            char block[16384];
            int read = 0;
            while ((read = unzReadCurrentFile(zip.get(), block, sizeof(block))) > 0) {
                if (out.write(block, read) != read) {
                    unzCloseCurrentFile(zip.get());
                    return false;
                }
            }
            // Closing comes first in the test so that the entry is closed after a read error too;
            // it also reports a checksum mismatch.
            if (unzCloseCurrentFile(zip.get()) != UNZ_OK || read < 0)
                return false;
        }
        ++done;
        // 3 of 8 entries gives 37. Skipped links count too, so the last entry reaches 100.
        const int percent = global.number_entry ? int(done * 100 / global.number_entry) : 100;
        if (progress && percent != lastPercent) {
            lastPercent = percent;
            progress(percent);
        }
        result = unzGoToNextFile(zip.get());
    }
    // Reaching the end of the list is the one good outcome; another code that ended the loop is a
    // failure.
    return result == UNZ_END_OF_LIST_OF_FILE;
}

void DownloadablePackageItem::finishExtraction(bool success) {
    // The queued call can arrive while the worker is still returning from its function, so it is
    // joined before it is deleted.
    if (m_worker) {
        m_worker->wait();
        m_worker.reset();
    }
    emit extractFinished(success);
    QFile::remove(archivePath());
    if (success && registerSearchPath()) {
        setAvailable(true);
        setStatus(Available);
        emit downloadFinished(NoError);
        return;
    }
    // Also reached when the registration fails. A partly unpacked folder left here would count as
    // a complete package in the next componentComplete().
    QDir(localFolder()).removeRecursively();
    setAvailable(false);
    setStatus(UnAvailable);
    emit downloadFinished(FileExtractionError);
}

bool DownloadablePackageItem::registerSearchPath() {
    QQmlContext* context = qmlContext(this);
    QObject* fileUtils =
        context ? context->contextProperty(QStringLiteral("fileUtils")).value<QObject*>() : nullptr;
    if (!fileUtils) {
        qWarning("ERROR: fileUtils Context Property was not found, can't register new path");
        return false;
    }
    return QMetaObject::invokeMethod(fileUtils, "addPackageSearchPath",
                                     Q_ARG(QString, localFolder() + QLatin1Char('/')));
}

void DownloadablePackageItem::remove() {
    if (!m_available)
        return;
    // The search path and the status change only after the folder is gone; a failed deletion
    // leaves the package marked available.
    if (QDir(localFolder()).removeRecursively()) {
        if (QQmlContext* context = qmlContext(this)) {
            if (QObject* fileUtils = context->contextProperty(QStringLiteral("fileUtils")).value<QObject*>())
                QMetaObject::invokeMethod(fileUtils, "removeSearchPath",
                                          Q_ARG(QString, localFolder() + QLatin1Char('/')));
        }
        setAvailable(false);
        setStatus(UnAvailable);
    }
}
