#include "shell/qt/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";

QString RuntimeFolder(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder)
    : folder_(RuntimeFolder(folder)), lock_(RuntimeFolder(folder) + "/Sorvi.1Mutex.lock")
{
    // Only a lock whose process is gone is stale, however long it was held.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

bool SingleInstance::Acquire()
{
    QDir().mkpath(folder_);
    if (!lock_.tryLock(0))
        return false;
    // A socket left by a program that crashed is in the way.
    QLocalServer::removeServer(SocketPath());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine())
                    return;
                if (client->readLine() == kRaise) {
                    emit RaiseRequested();
                    client->write(kRaised);
                    client->flush();
                }
                client->disconnectFromServer();
            });
        }
    });
    server_->listen(SocketPath());
    return true;
}

bool SingleInstance::AskFirstToRaise()
{
    // The first program may still be starting: it listens a moment after it
    // took the lock.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(500)) {
            socket.write(kRaise);
            socket.waitForBytesWritten(1000);
            while (!socket.canReadLine() && socket.waitForReadyRead(2000)) {
            }
            return socket.canReadLine() && socket.readLine() == kRaised;
        }
        QThread::msleep(100);
    }
    return false;
}
