// The keys every tool window answers alike: neither Enter nor Escape closes it or presses a
// button, even a default one, whichever control has the focus; Space still presses the focused
// button and the close box still closes.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/common/tool_dialog.h"

using namespace tonvara;

namespace {

// A tool window with a line edit and two buttons; counts its closes and the presses.
class SampleTool : public ToolDialog {
  public:
    explicit SampleTool(bool withDefault)
        : field(new QLineEdit(this)),
          action(new QPushButton("Go", this)),
          other(new QPushButton("Other", this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(action);
        layout->addWidget(other);
        // Auto-default is turned off on both buttons so that focus alone can't make one the
        // default; withDefault then decides by itself whether the window has a default button.
        action->setAutoDefault(false);
        other->setAutoDefault(false);
        action->setDefault(withDefault);
        connect(action, &QPushButton::clicked, [this] { ++actionPresses; });
        connect(other, &QPushButton::clicked, [this] { ++otherPresses; });
    }

    // The window owns all three as their Qt parent, so these pointers are only for the tests to
    // reach them.
    QLineEdit* field;
    QPushButton* action;
    QPushButton* other;
    int closes = 0;
    int actionPresses = 0;
    int otherPresses = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        // Counted before the base class handles the event, so an attempt to close counts even if
        // it were refused.
        ++closes;
        ToolDialog::closeEvent(event);
    }
};

}  // namespace

class ToolDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void enterAndEscapeNeitherCloseNorPress_data() {
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<int>("focus");
        // Six rows: each kind of window with the focus on the line edit (0), a button (1) or the
        // window itself (2).
        for (bool withDefault : {false, true}) {
            const char* kind = withDefault ? "with a default button, " : "without one, ";
            QTest::addRow("%sline edit", kind) << withDefault << 0;
            QTest::addRow("%sbutton", kind) << withDefault << 1;
            QTest::addRow("%swindow", kind) << withDefault << 2;
        }
    }
    void enterAndEscapeNeitherCloseNorPress() {
        QFETCH(bool, withDefault);
        QFETCH(int, focus);
        SampleTool tool(withDefault);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        QWidget* target = focus == 0   ? static_cast<QWidget*>(tool.field)
                          : focus == 1 ? static_cast<QWidget*>(tool.other)
                                       : static_cast<QWidget*>(&tool);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // Qt gives the main Enter key and the keypad's separate key codes, so both are sent.
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(target, Qt::Key_Escape);
        // Hiding a window sends no close event, so a zero close count alone would not show that it
        // stayed open.
        QVERIFY(tool.isVisible());
        QCOMPARE(tool.closes, 0);
        QCOMPARE(tool.actionPresses + tool.otherPresses, 0);
    }

    void spaceStillPressesAndTheCloseBoxStillCloses() {
        // On the heap because WA_DeleteOnClose deletes the window; the QPointer turns null when
        // that happens.
        QPointer<SampleTool> tool = new SampleTool(false);
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->show();
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        tool->other->setFocus();
        QTest::keyClick(tool->other, Qt::Key_Space);
        QCOMPARE(tool->otherPresses, 1);
        tool->close();
        // The deletion is deferred to the event loop, which this check keeps running while it
        // waits.
        QTRY_VERIFY(tool.isNull());
    }
};

QTEST_MAIN(ToolDialogTest)
#include "tool_dialog_test.moc"
