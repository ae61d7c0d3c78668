// Message boxes of core code's reports: shown once the reporting call has returned, device errors
// as plain boxes, warnings with the exclamation icon; none modal, so every control works while
// one is up; one box for a report repeated while it is on screen.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QtTest>

#include "app/window/message_box_sink.h"

using namespace tonvara;

namespace {

// The message boxes on screen.
QList<QMessageBox*> ShownBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

}  // namespace

class MessageBoxSinkTest : public QObject {
    Q_OBJECT

  private slots:
    void reportsReturnAtOnceAndTheirBoxesFollow() {
        const struct {
            bool error;
            QMessageBox::Icon icon;
        } cases[] = {{true, QMessageBox::NoIcon}, {false, QMessageBox::Warning}};
        for (const auto& c : cases) {
            MessageBoxSink sink;
            if (c.error)
                sink.Error("Error = 0x00000006, : The sound server cannot be reached.");
            else
                sink.Warning("No data recored.");
            QVERIFY2(ShownBoxes().isEmpty(), "the box ran inside the reporting call");

            QTRY_COMPARE(ShownBoxes().size(), 1);
            QMessageBox* box = ShownBoxes().front();
            QCOMPARE(box->icon(), c.icon);
            QCOMPARE(box->text(), c.error ? QString("Error = 0x00000006, : The sound server cannot "
                                                    "be reached.")
                                          : QString("No data recored."));
            QCOMPARE(box->windowModality(), Qt::NonModal);
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            box->button(QMessageBox::Ok)->click();
            QTRY_VERIFY(ShownBoxes().isEmpty());
        }
    }

    // Twenty server restarts once left twenty stacked boxes, each needing its OK.
    void aReportWhoseBoxIsUpShowsNoSecond() {
        MessageBoxSink sink;
        const std::string lost =
            "Error = 0x0000000d, : The connection to the sound server was lost.";
        for (int restart = 0; restart < 20; ++restart)
            sink.Error(lost);
        QTRY_COMPARE(ShownBoxes().size(), 1);
        QTest::qWait(100);  // every other queued report has run meanwhile
        QCOMPARE(ShownBoxes().size(), 1);
        sink.Error(lost);
        QTest::qWait(50);
        QCOMPARE(ShownBoxes().size(), 1);

        // Once it is answered, the next outage is reported again.
        ShownBoxes().front()->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(ShownBoxes().isEmpty());
        sink.Error(lost);
        QTRY_COMPARE(ShownBoxes().size(), 1);
        ShownBoxes().front()->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(ShownBoxes().isEmpty());
    }
};

QTEST_MAIN(MessageBoxSinkTest)
#include "message_box_sink_test.moc"
