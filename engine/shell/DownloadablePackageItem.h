#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QThread>
#include <QUrl>

#include <memory>

class FileDownloader;

// QML `DownloadablePackage`: downloads a zip archive, unpacks it into its own folder and adds that
// folder to the file search paths, so that images, sounds and data files in it are found like the
// game's own. The folder serves data only: QML and JavaScript documents are never looked up in it.
//
// Archive entries are checked before anything is written: names that are absolute, carry a drive
// letter or a ".." segment, or would land outside the package folder end the unpacking with
// extractFinished(false); symbolic links are skipped. Unpacking runs on a worker thread that touches
// only the archive and the file system.
class DownloadablePackageItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString secret READ secret WRITE setSecret NOTIFY secretChanged)
    Q_PROPERTY(QUrl storagePath READ storagePath NOTIFY storagePathChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { UnAvailable = 0, Available = 1, Downloading = 2, Extracting = 3 };
    Q_ENUM(Status)
    enum DownloadError {
        NoError = 0,
        NetworkError = 1,
        UnauthorizedError = 2,
        FilePathError = 3,
        FileExtractionError = 4,
        CancelledError = 5,
        UnknownError = 6
    };
    Q_ENUM(DownloadError)

    explicit DownloadablePackageItem(QQuickItem* parent = nullptr);
    ~DownloadablePackageItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    QString secret() const { return m_secret; }
    void setSecret(const QString& secret);
    QUrl storagePath() const { return m_storagePath; }
    bool available() const { return m_available; }
    Status status() const { return m_status; }

    Q_INVOKABLE void download();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void remove();

    // The request URL for source: with a secret, "token" and "timestamp" query items are added, where
    // the token is the hex SHA-1 of "identifier:secret:timestamp" (timestamp in seconds since 1970).
    static QUrl signedUrl(const QUrl& source, const QString& identifier, const QString& secret,
                          qint64 timestamp);
    // Unpacks archive into folder; false on any refused entry or failure. progress(percent) is called
    // after each entry whose percentage changed. Safe on any thread.
    static bool unpack(const QString& archive, const QString& folder,
                       const std::function<void(int)>& progress);

signals:
    void sourceChanged();
    void secretChanged();
    void storagePathChanged();
    void availableChanged();
    void statusChanged();
    void downloadStarted();
    void downloadProgressChanged(int progress);
    void extractionProgessChanged(int progress);
    void downloadFinished(DownloadError error);
    void extractFinished(bool success);

protected:
    void componentComplete() override;

private:
    void setStatus(Status status);
    void setAvailable(bool available);
    void downloaderFinished(int status);
    void onProgress(qint64 received, qint64 total);
    void finishExtraction(bool success);
    bool registerSearchPath();
    QString localFolder() const;
    QString archivePath() const;

    QUrl m_source;
    QString m_secret;
    QUrl m_storagePath;
    bool m_available = false;
    Status m_status = UnAvailable;
    int m_lastDownloadPercent = -1;
    int m_lastExtractPercent = -1;
    std::unique_ptr<FileDownloader> m_downloader;
    std::unique_ptr<QThread> m_worker;
};
