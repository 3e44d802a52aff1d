/*
 * Runs GET and HEAD requests through one network access manager and waits for each in a nested
 * event loop. Get and Head both go through Run. Run gathers the body as it arrives, keeps it under
 * the byte limit, and asks the progress callback so that a cancel stops the transfer. When the
 * reply finishes, Run fills in the status, the length and the ok flag.
 */
#include "platform/qt/network/QtHttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace sorvi::platform::qt {

QtHttpClient::QtHttpClient() : manager_(std::make_unique<QNetworkAccessManager>())
{
}

QtHttpClient::~QtHttpClient() = default;

HttpResult QtHttpClient::Get(const std::string& address, std::size_t maxBytes, const HttpProgress& progress)
{
    return Run(address, false, maxBytes, progress);
}

HttpResult QtHttpClient::Head(const std::string& address)
{
    return Run(address, true, 0, {});
}

HttpResult QtHttpClient::Run(const std::string& address, bool head, std::size_t maxBytes, const HttpProgress& progress)
{
    HttpResult result;
    // StrictMode leaves a malformed address invalid. Such an address, or any scheme but http or
    // https, returns a default result and makes no request.
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
        return result;
    QNetworkRequest request(url);
    request.setTransferTimeout(kStallMilliseconds);
    QNetworkReply* reply = head ? manager_->head(request) : manager_->get(request);
    bool tooLarge = false;
    QEventLoop loop;
    const auto report = [&] {
        if (progress && !result.cancelled && !progress(result.body.size())) {
            result.cancelled = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray bytes = reply->readAll();
        // Going past maxBytes aborts the whole transfer. With maxBytes 1000, a body at 900 that
        // receives 200 more is marked too large and is not cut short.
        if (result.body.size() + static_cast<std::size_t>(bytes.size()) > maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        result.body.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        report();
    });
    // Asked now and then too, so that a cancel is noticed while nothing comes.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, report);
    poll.start(100);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would never signal this loop, so exec is skipped.
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    // Bytes that were not handed over by readyRead are read now, under the same limit.
    if (!tooLarge && !result.cancelled && reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        if (result.body.size() + static_cast<std::size_t>(rest.size()) > maxBytes)
            tooLarge = true;
        else
            result.body.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool known = false;
    const qulonglong length = reply->header(QNetworkRequest::ContentLengthHeader).toULongLong(&known);
    if (known)
        result.contentLength = length;
    // ok needs no network error, no limit reached, no cancel and a 2xx status. A 404 that has a
    // body therefore gives ok false, and the body is then cleared below.
    result.ok = reply->error() == QNetworkReply::NoError && !tooLarge && !result.cancelled && result.status >= 200 &&
                result.status < 300;
    if (head || !result.ok)
        result.body.clear();
    reply->deleteLater();
    return result;
}

} // namespace sorvi::platform::qt
