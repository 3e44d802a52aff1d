/*
 * Keeps one program per folder. Acquire takes the lock file without waiting and, on success, opens
 * a listening local socket watched by a notifier. Each accepted connection gets a Client keyed by
 * its descriptor, with its own notifier. ReadFrom gathers bytes until a line ends, answers an
 * exact "raise\n" line with RaiseRequested and "raised\n", and drops the client in every case.
 * AskFirstToRaise is the other side: it retries the connection for up to five seconds, sends the
 * request and accepts only the exact answer line.
 */
#include "shell/qt/SingleInstance.h"

#include "platform/LocalSocket.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <sys/socket.h>

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";
// A line longer than this is no request of ours.
constexpr std::size_t kLongestRequest = 64;

// An empty folder falls back to the runtime location, or to the temp folder when there is no
// runtime location.
QString RuntimeFolder(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime;
}

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

} // namespace

SingleInstance::SingleInstance(const QString& folder)
    : folder_(RuntimeFolder(folder)), lock_(RuntimeFolder(folder) + "/Sorvi.1Mutex.lock")
{
    // Only a lock whose process is gone is stale, however long it was held.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Acquire()
{
    // mkpath lets the lock and the socket be created in a runtime folder that does not exist yet.
    // tryLock(0) returns at once.
    QDir().mkpath(folder_);
    if (!lock_.tryLock(0))
        return false;
    // A socket left by a program that crashed is replaced.
    listening_ = sorvi::platform::ListenOnLocalSocket(NativePath(SocketPath()));
    // When listening fails, Acquire still returns true: this program runs as the first one, but
    // later starts cannot raise it.
    if (listening_) {
        listener_ = new QSocketNotifier(listening_.Get(), QSocketNotifier::Read, this);
        connect(listener_, &QSocketNotifier::activated, this, &SingleInstance::AcceptClients);
    }
    return true;
}

void SingleInstance::AcceptClients()
{
    // One activation accepts every pending connection, until AcceptLocalClient gives an empty
    // descriptor. The number is read before fd is moved into the Client.
    while (auto fd = sorvi::platform::AcceptLocalClient(listening_.Get())) {
        const int key = fd.Get();
        auto client = std::make_unique<Client>();
        client->fd = std::move(fd);
        client->notifier = new QSocketNotifier(key, QSocketNotifier::Read, this);
        // The lambda captures the descriptor number, not the Client, so a late notification for an
        // erased client finds nothing and returns.
        connect(client->notifier, &QSocketNotifier::activated, this, [this, key] { ReadFrom(key); });
        clients_[key] = std::move(client);
    }
}

void SingleInstance::ReadFrom(int fd)
{
    const auto found = clients_.find(fd);
    if (found == clients_.end())
        return;
    Client& client = *found->second;
    char bytes[64];
    const ssize_t got = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got > 0)
        client.received.append(bytes, static_cast<std::size_t>(got));
    const bool lineDone = client.received.find('\n') != std::string::npos;
    // Waiting continues only while bytes arrived, no newline came and at most 64 bytes are held. A
    // closed peer (got 0), another error, a newline or 65 bytes without one all end the client.
    if (got > 0 && !lineDone && client.received.size() <= kLongestRequest)
        return;
    if (lineDone && client.received.substr(0, client.received.find('\n') + 1) == kRaise) {
        emit RaiseRequested();
        sorvi::platform::WriteWithin(fd, kRaised, 1000);
    }
    // Answered, closed by the peer, or sent something else: done with it.
    client.notifier->setEnabled(false);
    client.notifier->deleteLater();
    clients_.erase(found);
}

bool SingleInstance::AskFirstToRaise()
{
    // The first program may still be starting: it listens a moment after it
    // took the lock.
    QElapsedTimer waited;
    waited.start();
    // Tries every 100 ms for 5000 ms in all, about 50 attempts.
    while (waited.elapsed() < 5000) {
        const auto socket = sorvi::platform::ConnectToLocalSocket(NativePath(SocketPath()));
        if (socket) {
            if (!sorvi::platform::WriteWithin(socket.Get(), kRaise, 1000))
                return false;
            const auto answer = sorvi::platform::ReadLineWithin(socket.Get(), 2000);
            // Once a connection is made there is no retry: a wrong or missing answer gives false.
            return answer && *answer == kRaised;
        }
        QThread::msleep(100);
    }
    return false;
}
