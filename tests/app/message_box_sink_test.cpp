// Message boxes of core code's reports: shown once the reporting call has returned, device errors
// as plain boxes, warnings with the exclamation icon.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QtTest>

#include "app/message_box_sink.h"

using namespace tonvara;

class MessageBoxSinkTest : public QObject {
    Q_OBJECT

  private slots:
    void reportsReturnAtOnceAndTheirBoxesFollow() {
        const struct {
            bool error;
            QMessageBox::Icon icon;
        } cases[] = {{true, QMessageBox::NoIcon}, {false, QMessageBox::Warning}};
        for (const auto& c : cases) {
            // Whenever a box is up, note what it shows and press its OK button.
            QString text;
            QMessageBox::Icon icon = QMessageBox::Critical;
            QTimer answer;
            connect(&answer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    text = box->text();
                    icon = box->icon();
                    box->button(QMessageBox::Ok)->click();
                }
            });
            answer.start(10);

            MessageBoxSink sink;
            if (c.error)
                sink.Error("Error = 0x00000006, : The sound server cannot be reached.");
            else
                sink.Warning("No data recored.");
            QVERIFY2(text.isEmpty(), "the box ran inside the reporting call");

            QTRY_VERIFY(!text.isEmpty());
            QCOMPARE(icon, c.icon);
            QCOMPARE(text, c.error ? QString("Error = 0x00000006, : The sound server cannot be "
                                             "reached.")
                                   : QString("No data recored."));
            QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
        }
    }

    // Twenty server restarts once left twenty stacked boxes, each needing its OK.
    void aReportWhoseBoxIsUpShowsNoSecond() {
        int shown = 0;
        int mostAtOnce = 0;
        QMessageBox* current = nullptr;
        QElapsedTimer upFor;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            int visible = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                visible += qobject_cast<QMessageBox*>(widget) && widget->isVisible();
            mostAtOnce = std::max(mostAtOnce, visible);
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != current) {
                current = box;
                shown += box != nullptr;
                upFor.start();
            }
            // Long enough for every other queued report to have run meanwhile.
            if (box && upFor.elapsed() > 300)
                box->button(QMessageBox::Ok)->click();
        });
        watch.start(10);

        MessageBoxSink sink;
        const std::string lost =
            "Error = 0x0000000d, : The connection to the sound server was lost.";
        for (int restart = 0; restart < 20; ++restart)
            sink.Error(lost);
        QTRY_COMPARE(shown, 1);
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
        QTest::qWait(100);
        QCOMPARE(shown, 1);
        QCOMPARE(mostAtOnce, 1);

        // Once it is answered, the next outage is reported again.
        sink.Error(lost);
        QTRY_COMPARE(shown, 2);
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(MessageBoxSinkTest)
#include "message_box_sink_test.moc"
