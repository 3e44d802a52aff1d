#pragma once
// One running program per user ("Sorvi.1Mutex"): a lock file says that a
// program runs, and the running program listens on a local socket beside it.
// A second start finds the lock taken, asks the first program through the
// socket to bring its main window to the front, and ends. The lock of a
// program that crashed is taken over: the lock file names its process,
// which no longer runs.
#include "platform/UniqueFd.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The lock file and socket in folder: the user's runtime folder by default.
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance() override;

    // True when this is the first program: it holds the lock and listens
    // from now on.
    bool Acquire();
    // For a second program: asks the first to come to the front. True when
    // it answered.
    bool AskFirstToRaise();

    QString LockPath() const { return folder_ + "/Sorvi.1Mutex.lock"; }
    QString SocketPath() const { return folder_ + "/Sorvi.1Mutex.socket"; }

signals:
    // Another start asked this program to come to the front.
    void RaiseRequested();

private:
    // A second start connected: what it sent so far.
    struct Client {
        sorvi::platform::UniqueFd fd;
        std::string received;
        QSocketNotifier* notifier = nullptr;
    };

    void AcceptClients();
    void ReadFrom(int fd);

    QString folder_;
    QLockFile lock_;
    sorvi::platform::UniqueFd listening_;
    QSocketNotifier* listener_ = nullptr;
    std::map<int, std::unique_ptr<Client>> clients_;
};
