#pragma once
// Answers a modal dialog a test opens, from inside the dialog's own event loop, without letting
// the test hang on it. While it lives, it looks every 10 ms for a visible modal dialog of type
// Dialog and hands the first it finds to the answer, which should close it. Whatever is still
// modal when the deadline passes is rejected, so the exec() that opened it returns, and the
// answer is failed: the test checks InTime() and says Failure().

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace tonvara::test {

template <typename Dialog>
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(Dialog&)> answer, int deadlineMs = 5000)
        : answer_(std::move(answer)), deadlineMs_(deadlineMs) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        clock_.start();
        timer_.start(10);
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // Answered, and closed before the deadline.
    bool InTime() const { return answered_ && !timedOut_; }
    QString Failure() const {
        if (timedOut_)
            return QStringLiteral("a modal dialog was still up after %1 ms: closed")
                .arg(deadlineMs_);
        return answered_ ? QString() : QStringLiteral("the dialog to answer never came up");
    }

  private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (clock_.elapsed() > deadlineMs_) {
            if (modal == nullptr) {
                timer_.stop();
                return;
            }
            timedOut_ = true;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (answered_ || dialog == nullptr || !dialog->isVisible())
            return;
        answered_ = true;
        answer_(*dialog);
    }

    std::function<void(Dialog&)> answer_;
    int deadlineMs_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool answered_ = false;
    bool timedOut_ = false;
};

}  // namespace tonvara::test
