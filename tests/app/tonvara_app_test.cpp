/*
 * Drives the application object, the about dialog and the guide opener against a temporary
 * settings file and a temporary lock directory. A start-up case builds a context with Run, hands
 * it to a TonvaraApp with the same command line, then calls Start and Shutdown. All those contexts
 * share one store file, so what a first run writes is seen by a second run within the case, while
 * init deletes the file before the next. Guide openings are counted through a replaced callback,
 * so nothing is launched from those contexts.
 */
#include "app/window/tonvara_app.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "app/texts/ui_language.h"
#include "app/window/about_dialog.h"
#include "app/window/single_instance.h"
#include "app/window/user_guide.h"
#include "tests/support/modal_answer.h"
#include "tests/support/test_context.h"

namespace tonvara {

class TonvaraAppTest : public QObject {
    Q_OBJECT

  private:
    // Directory of the instance lock. The test object lives through the whole run, so a lock left
    // held in one case would still be there in the next; cases end with Shutdown or Release.
    QTemporaryDir runtime_;
    QTemporaryDir config_;
    int opened_ = 0;

    QString StorePath() const { return config_.filePath("Tonvara.ini"); }
    // A missing or unreadable store gives empty bytes, so comparing two snapshots also notices a
    // file created in between.
    QByteArray StoreBytes() const {
        QFile file(StorePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static CommandLine Line(std::vector<std::string> args) { return ParseCommandLine(args); }

    // The context the program builds for a run with these arguments, on the test's store, its
    // guide openings counted.
    std::unique_ptr<test::TestContext> Run(
        const CommandLine& line, const std::function<void(ProfileStore&)>& storedBefore = {}) {
        // The system language is fixed to English here, so the host's locale has no say and only a
        // switch such as "/j" changes the language.
        auto context = std::make_unique<test::TestContext>(
            ResolveUiLanguage(line.languageOverride, [] { return kLanguageCodeEnglish; }),
            storedBefore, StorePath());
        (*context)->openUserGuide = [this] { ++opened_; };
        return context;
    }

  private slots:
    // Qt Test calls this before each test function and before each data row, so both the store and
    // the count start afresh for every row too.
    void init() {
        QFile::remove(StorePath());
        opened_ = 0;
    }

    void lockIsHeldOnceAndHolderIsAskedToRaise() {
        SingleInstance first(runtime_.path());
        SingleInstance second(runtime_.path());
        QVERIFY(first.TryAcquire());
        QVERIFY(!second.TryAcquire());

        // The spy has to listen before the request is sent; the wait below then runs the event
        // loop so that the signal can arrive.
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        QVERIFY(second.AskHolderToRaise());
        QVERIFY(raised.wait(2000));

        first.Release();
        // With the lock released there is no holder to answer, so the request fails and the lock
        // is free to take.
        QVERIFY(!second.AskHolderToRaise(200));
        QVERIFY(second.TryAcquire());
    }

    void secondInstanceEndsEarlyAndWritesNoSettings() {
        const auto firstRun = Run(Line({}));
        TonvaraApp first(Line({}), {}, **firstRun, runtime_.path());
        QVERIFY(first.Start());
        QVERIFY(first.HoldsInstanceLock());
        // Minimized first, so that coming forward is a change the last check can see.
        first.Window()->showMinimized();

        // Taken before the second context is built, so a write during its construction would count
        // as well.
        const QByteArray before = StoreBytes();
        {
            const auto secondRun = Run(Line({"/j"}));
            TonvaraApp second(Line({"/j"}), {}, **secondRun, runtime_.path());
            QVERIFY(!second.Start());
            QCOMPARE(second.Window(), nullptr);
            // Called although Start failed: the exit path of a refused instance must leave the
            // store alone too. The comparison comes after the scope, so the destructors are
            // covered as well.
            second.Shutdown();
        }
        QCOMPARE(StoreBytes(), before);
        // The running instance came forward.
        QTRY_VERIFY(!first.Window()->isMinimized());
        first.Shutdown();
    }

    void slashMRunsASecondWindow() {
        const auto firstRun = Run(Line({}));
        TonvaraApp first(Line({}), {}, **firstRun, runtime_.path());
        QVERIFY(first.Start());
        // With "/m" Start succeeds while the lock is held elsewhere, and the new instance runs
        // without owning it. The "/j" gives it the Japanese title checked below.
        const auto secondRun = Run(Line({"/m", "/j"}));
        TonvaraApp second(Line({"/m", "/j"}), {}, **secondRun, runtime_.path());
        QVERIFY(second.Start());
        QVERIFY(!second.HoldsInstanceLock());
        QVERIFY(second.Window()->isVisible());
        QCOMPARE(second.Window()->windowTitle(), QString::fromUtf8("Tonvara 通娃羅"));
        second.Shutdown();
        QVERIFY(first.HoldsInstanceLock());  // the second's exit releases nothing of the first
        first.Shutdown();
        QVERIFY(!first.HoldsInstanceLock());
    }

    void startUpTakesTheStoredSetupAndExitOpensNothing_data() {
        QTest::addColumn<QString>("lastVisit");
        QTest::newRow("a new day") << QString("2014/12/29");
        // Computed at run time in the stored format, so this row always means today.
        QTest::newRow("the same day") << QDate::currentDate().toString("yyyy/MM/dd");
    }

    void startUpTakesTheStoredSetupAndExitOpensNothing() {
        QFETCH(QString, lastVisit);
        const std::string visit = lastVisit.toStdString();
        int stops = 0;
        AppHooks hooks;
        // Counts how often the audio is stopped; one Shutdown must do it exactly once.
        hooks.panes.stopAudio = [&stops] { ++stops; };
        // A store of an earlier version, which opened a browser at the first exit of a day.
        const auto run = Run(Line({}), [&visit](ProfileStore& store) {
            // The store keeps the frequency in tenths: 4420 is read back as 442.0.
            store.WriteInt(profile_keys::kSetting, profile_keys::kFreqOfA4, 4420);
            store.WriteString("User", "Today", visit);
        });
        {
            TonvaraApp app(Line({}), hooks, **run, runtime_.path());
            QVERIFY(app.Start());
            QCOMPARE((*run)->setup.FreqOfA4(), 442.0);
            QCOMPARE(app.Window()->height(), 430);
            // Written as it changes: a run that never reaches its exit keeps it too.
            (*run)->setup.SetFreqOfA4(441.25);
            // A fresh ProfileStore reads the file itself, which proves the change reached the disk
            // before Shutdown. 441.25 becomes 4412.5 tenths and is rounded up to 4413.
            QCOMPARE(ProfileStore(StorePath())
                         .ReadInt(profile_keys::kSetting, profile_keys::kFreqOfA4, 0),
                     4413);
            app.Shutdown();
            QCOMPARE(stops, 1);
        }
        // Built without a storedBefore callback, so it sees just what the first run left in the
        // file.
        const auto againRun = Run(Line({}));
        const ProfileStore& store = againRun->Store();
        QCOMPARE(store.ReadInt(profile_keys::kSetting, profile_keys::kFreqOfA4, 0), 4413);
        QCOMPARE(opened_, 0);
        // Left as it was, and never written again.
        QCOMPARE(store.ReadString("User", "Today", ""), visit);

        TonvaraApp again(Line({}), {}, **againRun, runtime_.path());
        QVERIFY(again.Start());
        again.Shutdown();
        // The count was last reset before this row began, so zero covers both runs.
        QCOMPARE(opened_, 0);
        QCOMPARE(againRun->Store().ReadString("User", "Today", ""), visit);
    }

    void aboutSpeaksThePlayersLanguage_data() {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("guide");
        QTest::newRow("en") << UiLanguage::English << "About Tonvara"
                            << "Version " TONVARA_VERSION " "
                            << "User Guide";
        QTest::newRow("zh") << UiLanguage::Chinese << QString::fromUtf8("关于 Tonvara")
                            << QString::fromUtf8("版本 " TONVARA_VERSION " ")
                            << QString::fromUtf8("用户指南");
        QTest::newRow("ja") << UiLanguage::Japanese << QString::fromUtf8("Tonvara について")
                            << QString::fromUtf8("バージョン " TONVARA_VERSION " ")
                            << QString::fromUtf8("ユーザーガイド");
    }
    // The version, its credit and the guide's button in the window's language; the guide opens
    // only when asked.
    void aboutSpeaksThePlayersLanguage() {
        QFETCH(UiLanguage, language);
        QFETCH(QString, title);
        QFETCH(QString, version);
        QFETCH(QString, guide);
        test::TestContext context(language);
        context->openUserGuide = [this] { ++opened_; };
        AboutDialog about(*context);  // the logo may be missing here; the dialog copes
        // Shown without its own modal loop, so the test keeps control and can click the buttons
        // itself.
        about.show();
        QCOMPARE(about.windowTitle(), title);
        QCOMPARE(AboutVersionText(language), version);
        QCOMPARE(about.GuideButton()->text(), guide);
        QCOMPARE(about.OkButton()->text(), QString("OK"));
        bool versionShown = false;
        // A prefix is enough, as the label may go on after the version text, and any one matching
        // label satisfies the check.
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            versionShown |= label->text().startsWith(version);
        }
        QVERIFY(versionShown);
        QCOMPARE(opened_, 0);

        QTest::mouseClick(about.GuideButton(), Qt::LeftButton);
        QCOMPARE(opened_, 1);
        // Asking for the guide leaves the dialog open; OK is what closes it, with an accepted
        // result.
        QVERIFY(about.isVisible());
        QTest::mouseClick(about.OkButton(), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // Offscreen there is no program to show a page: the player is told where the guide is
    // rather than nothing happening.
    void guideThatCannotBeShownIsSaidWithItsFile() {
        test::RecordedMessages messages;
        OpenUserGuide(messages, UiLanguage::English);
        // Checked before the first warning is read below: a failed QCOMPARE leaves the function,
        // so the index stays in range.
        QCOMPARE(messages.warnings.size(), std::size_t{1});
        const QString path = UserGuidePath(QCoreApplication::applicationDirPath());
        QVERIFY(!path.isEmpty());  // the source tree's README, for a program in the build tree
        QCOMPARE(
            QString::fromStdString(messages.warnings[0]),
            "No program to show the user guide was found. The guide is the file " + path + ".");
    }

    void aboutRunsModallyOverTheWindowItIsAskedFrom() {
        test::TestContext context;
        QWidget window;
        auto* button = new QPushButton(&window);
        window.show();
        QWidget* parent = nullptr;
        // Must exist before RunAboutDialog, which blocks until the dialog closes. The callback
        // notes the parent and accepts the dialog, which lets that call return.
        test::ModalAnswer<AboutDialog> answer([&parent](AboutDialog& dialog) {
            parent = dialog.parentWidget();
            dialog.accept();
        });
        RunAboutDialog(*context, button);  // returns once the modal dialog is closed
        QVERIFY2(answer.InTime(), qPrintable(answer.Failure()));
        // The dialog was asked for with the button, yet its parent is the window that holds the
        // button.
        QCOMPARE(parent, &window);
    }
};

}  // namespace tonvara

// Creates the application object that widgets need and runs the private slots. The moc include
// belongs with it because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tonvara::TonvaraAppTest)
#include "tonvara_app_test.moc"
