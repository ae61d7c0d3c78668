#pragma once
// Keeps one instance of the program per user. The first instance holds a lock file in the
// user's runtime directory and listens on a local socket beside it; a later instance that
// finds the lock held asks the first, through the socket, to bring its window forward.
// UI thread only (the socket is served by the thread's event loop).

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace tonvara {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // runtimeDir: where the lock and the socket live; empty means the user's runtime
    // directory (XDG_RUNTIME_DIR).
    explicit SingleInstance(QString runtimeDir = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock if no other instance holds it (a lock left by a crashed instance is
    // taken over). Returns true when this instance now holds it.
    bool TryAcquire();
    // Asks the holder to raise its window; waits at most timeoutMs. False if nobody answered.
    bool AskHolderToRaise(int timeoutMs = 1000);
    // Gives the lock up; the destructor does it too.
    void Release();

    bool Holds() const { return lock_ != nullptr && lock_->isLocked(); }
    QString LockPath() const;
    QString ServerName() const;

  signals:
    // Another instance asked this one to bring its window forward.
    void RaiseRequested();

  private:
    void StartServer();

    QString dir_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace tonvara
