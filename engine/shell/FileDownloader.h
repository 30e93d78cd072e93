#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// Fetches one URL into a file, block by block, following redirects itself. Only https sources are
// fetched, and plain http from the loopback host (a developer's own server); a redirect must keep to
// the same rule and may not go from https to http. A TLS error fails like any network error.
//
// Ownership: the caller owns the downloader; one download at a time.
class FileDownloader : public QObject {
    Q_OBJECT

public:
    enum Status { Success = 0, NetworkError = 1, Unauthorized = 2, FilePathError = 3, Cancelled = 4 };
    Q_ENUM(Status)

    explicit FileDownloader(QObject* parent = nullptr);
    ~FileDownloader() override;

    // Starts fetching url into filePath (made anew). The end is always reported by downloadFinished.
    void download(const QUrl& url, const QString& filePath);
    // Aborts the running download; downloadFinished(Cancelled) follows.
    void cancel();

    // True for https, and for http to the loopback host.
    static bool isAllowedSource(const QUrl& url);

signals:
    void downloadFinished(int status);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    void request(const QUrl& url);
    void finishReply();
    void end(int status);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QUrl m_previousRedirect;
    bool m_cancelled = false;
};
