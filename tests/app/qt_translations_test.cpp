// Qt's own texts in the program's language: the standard buttons of a button box and the menu of
// a text field read Qt's Chinese or Japanese catalogue once it is installed, English stays as
// it is, and a missing catalogue is English without a word. Pictures of a message box and of the
// file dialog the player opens are kept in $TONVARA_SCREENSHOTS when set, to look at.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/window/qt_translations.h"

using namespace tonvara;

namespace {

struct QtWords {
    QString ok, cancel, yes, copy;
};

QtWords WordsOnScreen() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QString copy;
    // The menu's entries are known by the shortcut written after their text.
    const QString copyKey = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    for (const QAction* action : menu->actions()) {
        if (action->text().section('\t', 1) == copyKey)
            copy = action->text().section('\t', 0, 0);
    }
    return {box.button(QDialogButtonBox::Ok)->text(), box.button(QDialogButtonBox::Cancel)->text(),
            box.button(QDialogButtonBox::Yes)->text(), copy};
}

void Keep(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);  // the file dialog lists its folder
    window.grab().save(folder + "/" + name + ".png");
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

  private slots:
    void QtsOwnTextsSpeakTheChosenLanguage() {
        const struct {
            UiLanguage language;
            const char* code;
            QtWords words;
        } cases[] = {
            {UiLanguage::English, "en", {"OK", "Cancel", "&Yes", "&Copy"}},
            {UiLanguage::Chinese, "zh", {"确定", "取消", "是(&Y)", "复制(&C)"}},
            {UiLanguage::Japanese, "ja", {"OK", "キャンセル", "はい(&Y)", "コピー(&C)"}},
        };
        for (const auto& c : cases) {
            const std::unique_ptr<QTranslator> installed = InstallQtTranslations(c.language);
            QCOMPARE(installed != nullptr, c.language != UiLanguage::English);
            const QtWords words = WordsOnScreen();
            QCOMPARE(words.ok, c.words.ok);
            QCOMPARE(words.cancel, c.words.cancel);
            QCOMPARE(words.yes, c.words.yes);
            QCOMPARE(words.copy, c.words.copy);

            QMessageBox question(QMessageBox::Question, "Tonvara", "?",
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            Keep(question, QString("qt-message-box-") + c.code);
            QFileDialog chooser(nullptr, QString(), QDir::homePath());
            chooser.setOption(QFileDialog::DontUseNativeDialog);
            chooser.setAcceptMode(QFileDialog::AcceptOpen);
            chooser.setFileMode(QFileDialog::ExistingFile);
            chooser.setNameFilters({"MP3(*.mp3)", "WAV(*.wav)", "All Files (*.*)"});
            Keep(chooser, QString("qt-open-dialog-") + c.code);
        }
        // Uninstalled with its translator: English again.
        QCOMPARE(WordsOnScreen().cancel, QString("Cancel"));
    }

    // Qt's translations are only recommended: without them the program speaks English to the
    // end, and says nothing.
    void AMissingCatalogueLeavesQtInEnglish() {
        const QTemporaryDir empty;
        QVERIFY(InstallQtTranslations(UiLanguage::Chinese, empty.path()) == nullptr);
        QCOMPARE(WordsOnScreen().cancel, QString("Cancel"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
