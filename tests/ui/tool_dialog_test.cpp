// The keys every tool window answers alike: Escape closes it through its own close handling, as
// the close box does; Enter presses the default button where there is one and nothing otherwise,
// whichever control has the focus; Space still presses the focused button.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/tool_dialog.h"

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
        action->setAutoDefault(false);
        other->setAutoDefault(false);
        action->setDefault(withDefault);
        connect(action, &QPushButton::clicked, [this] { ++actionPresses; });
        connect(other, &QPushButton::clicked, [this] { ++otherPresses; });
    }

    QLineEdit* field;
    QPushButton* action;
    QPushButton* other;
    int closes = 0;
    int actionPresses = 0;
    int otherPresses = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        ToolDialog::closeEvent(event);
    }
};

}  // namespace

class ToolDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void escapeClosesThroughTheCloseHandling_data() {
        QTest::addColumn<int>("focus");
        QTest::newRow("line edit") << 0;
        QTest::newRow("button") << 1;
        QTest::newRow("window") << 2;
    }
    void escapeClosesThroughTheCloseHandling() {
        QFETCH(int, focus);
        SampleTool tool(true);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        QWidget* target = focus == 0   ? static_cast<QWidget*>(tool.field)
                          : focus == 1 ? static_cast<QWidget*>(tool.other)
                                       : static_cast<QWidget*>(&tool);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!tool.isVisible());
        QCOMPARE(tool.closes, 1);
        QCOMPARE(tool.actionPresses + tool.otherPresses, 0);
    }

    void escapeDestroysAWindowThatGoesOnClose() {
        QPointer<SampleTool> tool = new SampleTool(false);
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->show();
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        QTest::keyClick(tool->field, Qt::Key_Escape);
        QTRY_VERIFY(tool.isNull());
    }

    void enterPressesTheDefaultButtonOnly() {
        SampleTool tool(true);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        for (QWidget* target :
             {static_cast<QWidget*>(tool.field), static_cast<QWidget*>(tool.other)}) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(tool.actionPresses, 4);
        QCOMPARE(tool.otherPresses, 0);
        QVERIFY(tool.isVisible());
        QCOMPARE(tool.closes, 0);

        tool.action->setEnabled(false);
        QTest::keyClick(tool.field, Qt::Key_Return);
        QCOMPARE(tool.actionPresses, 4);
    }

    void withoutADefaultEnterDoesNothingAndSpaceStillPresses() {
        SampleTool tool(false);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        for (QWidget* target : {static_cast<QWidget*>(tool.field),
                                static_cast<QWidget*>(tool.action), static_cast<QWidget*>(&tool)}) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(tool.actionPresses + tool.otherPresses, 0);
        QVERIFY(tool.isVisible());
        QCOMPARE(tool.closes, 0);

        tool.other->setFocus();
        QTest::keyClick(tool.other, Qt::Key_Space);
        QCOMPARE(tool.otherPresses, 1);
    }
};

QTEST_MAIN(ToolDialogTest)
#include "tool_dialog_test.moc"
