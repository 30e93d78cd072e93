/*
 * Streams one GET reply at a time into m_file and turns its outcome into a status. download opens
 * the file and checks the address, request starts the transfer and writes blocks as they arrive,
 * and finishReply either issues the next request for a redirect or settles the result. Failures
 * once the file is open go through end, which removes the file before it emits the signal.
 */
#include "FileDownloader.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

FileDownloader::FileDownloader(QObject* parent) : QObject(parent) {}

FileDownloader::~FileDownloader() {
    if (m_reply) {
        // abort emits finished at once, so the connection is cut first; otherwise finishReply
        // would run on an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool FileDownloader::isAllowedSource(const QUrl& url) {
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    // No name lookup takes place: QHostAddress parses literal addresses only, so a host name other
    // than localhost gives a null address, which is not loopback.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

void FileDownloader::download(const QUrl& url, const QString& filePath) {
    m_cancelled = false;
    m_previousRedirect = QUrl();
    m_file.setFileName(filePath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "FileDownloader: WARNING: cannot write" << filePath;
        // Reported from the event loop, so that downloadFinished does not arrive inside the call
        // to download. end is bypassed because there is no opened file to remove.
        QTimer::singleShot(0, this, [this]() { emit downloadFinished(FilePathError); });
        return;
    }
    if (!isAllowedSource(url)) {
        qWarning().noquote()
            << "FileDownloader: WARNING: only https sources (or http from this machine) are fetched:"
            << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        QTimer::singleShot(0, this, [this]() { end(NetworkError); });
        return;
    }
    request(url);
}

void FileDownloader::request(const QUrl& url) {
    QNetworkRequest request(url);
    // Qt would otherwise follow redirects itself, without asking isAllowedSource about each
    // target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this]() {
        if (m_reply && m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isNull())
            m_file.write(m_reply->readAll());
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::downloadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::finishReply);
}

void FileDownloader::cancel() {
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void FileDownloader::finishReply() {
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    if (m_cancelled) {
        end(Cancelled);
        return;
    }
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty() && reply->error() == QNetworkReply::NoError) {
        // The target may be relative: "/b" from a reply for "/a" keeps that reply's scheme and
        // host.
        const QUrl next = reply->url().resolved(target);
        const bool downgrade =
            reply->url().scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
        if (next == m_previousRedirect || downgrade || !isAllowedSource(next)) {
            qWarning("FileDownloader: WARNING: a redirect was refused (a loop, or to a less safe address)");
            end(NetworkError);
            return;
        }
        m_previousRedirect = next;
        m_file.resize(0);
        m_file.seek(0);
        request(next);
        return;
    }
    switch (reply->error()) {
    case QNetworkReply::NoError:
        m_file.write(reply->readAll());
        m_file.flush();
        m_file.close();
        emit downloadFinished(Success);
        return;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError:
        end(Unauthorized);
        return;
    default:
        end(NetworkError);
        return;
    }
}

void FileDownloader::end(int status) {
    m_file.close();
    m_file.remove();
    emit downloadFinished(status);
}
