#include "app/window/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tonvara {
namespace {

// Fixed name shared by every instance of every version.
constexpr char kInstanceName[] = "tonvara-{5C9A3E71-0D4B-4F26-A8E3-7B1D92C6F045}";
constexpr char kRaiseRequest[] = "raise\n";

}  // namespace

SingleInstance::SingleInstance(QString runtimeDir, QObject* parent)
    : QObject(parent), dir_(std::move(runtimeDir)) {
    if (dir_.isEmpty()) {
        dir_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (dir_.isEmpty()) {
        dir_ = QDir::tempPath();
    }
}

SingleInstance::~SingleInstance() {
    Release();
}

QString SingleInstance::LockPath() const {
    return QDir(dir_).filePath(QString::fromLatin1(kInstanceName) + ".lock");
}

QString SingleInstance::ServerName() const {
    return QDir(dir_).filePath(QString::fromLatin1(kInstanceName) + ".socket");
}

bool SingleInstance::TryAcquire() {
    if (Holds()) {
        return true;
    }
    auto lock = std::make_unique<QLockFile>(LockPath());
    // Staleness is decided by whether the holder's process still exists, never by age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return false;
    }
    lock_ = std::move(lock);
    StartServer();
    return true;
}

void SingleInstance::StartServer() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed holder would make listen() fail; we hold the lock, so
    // nobody else serves it.
    QLocalServer::removeServer(ServerName());
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains('\n')) {
                    emit RaiseRequested();
                }
            });
        }
    });
    // Without the server a second instance still stops; it just cannot raise this window.
    server_->listen(ServerName());
}

bool SingleInstance::AskHolderToRaise(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kRaiseRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::Release() {
    if (server_) {
        server_->close();
        server_.reset();
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

}  // namespace tonvara
