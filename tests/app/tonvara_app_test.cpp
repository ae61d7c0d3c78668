#include "app/tonvara_app.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/about_dialog.h"
#include "app/app_commands.h"
#include "app/home_page.h"
#include "app/new_day.h"
#include "app/profile_store.h"
#include "app/settings.h"
#include "app/single_instance.h"
#include "app/ui_language.h"

namespace tonvara {

class TonvaraAppTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir runtime_;
    QTemporaryDir config_;
    QStringList opened_;
    CDoreme doreme_;
    AudioOptions audio_;
    GraphOptions graph_;

    QString StorePath() const { return config_.filePath("Tonvara.ini"); }
    QByteArray StoreBytes() const {
        QFile file(StorePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    AppSettings Holders(ProfileStore& store) {
        return AppSettings{&store, &doreme_, &audio_, &graph_};
    }
    static CommandLine Line(std::vector<std::string> args) { return ParseCommandLine(args); }

  private slots:
    void init() {
        QFile::remove(StorePath());
        opened_.clear();
        SetHomePageOpener([this](const QString& url) { opened_ << url; });
        doreme_.SetFreqOfA4(440.0);
        audio_ = AudioOptions{};
    }
    void cleanup() {
        SetHomePageOpener({});
        SetLanguageOverride(kNoLanguageOverride);
    }

    void lockIsHeldOnceAndHolderIsAskedToRaise() {
        SingleInstance first(runtime_.path());
        SingleInstance second(runtime_.path());
        QVERIFY(first.TryAcquire());
        QVERIFY(!second.TryAcquire());

        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        QVERIFY(second.AskHolderToRaise());
        QVERIFY(raised.wait(2000));

        first.Release();
        QVERIFY(!second.AskHolderToRaise(200));
        QVERIFY(second.TryAcquire());
    }

    void secondInstanceEndsEarlyAndWritesNoSettings() {
        ProfileStore store(StorePath());
        WriteToday(DayText(QDate::currentDate()), store);  // no home page at these exits
        CTonvaraApp first(Line({}), {}, Holders(store), runtime_.path());
        QVERIFY(first.InitInstance());
        QVERIFY(first.HoldsInstanceLock());
        first.MainFrame()->showMinimized();

        doreme_.SetFreqOfA4(443.0);  // would be saved by an instance that loaded settings
        const QByteArray before = StoreBytes();
        {
            CTonvaraApp second(Line({"/j"}), {}, Holders(store), runtime_.path());
            QVERIFY(!second.InitInstance());
            QCOMPARE(second.MainFrame(), nullptr);
            second.ExitInstance();
        }
        QCOMPARE(StoreBytes(), before);
        QCOMPARE(LanguageOverride(), kNoLanguageOverride);  // "/j" of the ended one: unused
        // The running instance came forward.
        QTRY_VERIFY(!first.MainFrame()->isMinimized());
        first.ExitInstance();
    }

    void slashMRunsASecondWindow() {
        ProfileStore store(StorePath());
        WriteToday(DayText(QDate::currentDate()), store);
        CTonvaraApp first(Line({}), {}, Holders(store), runtime_.path());
        QVERIFY(first.InitInstance());
        CTonvaraApp second(Line({"/m", "/j"}), {}, Holders(store), runtime_.path());
        QVERIFY(second.InitInstance());
        QVERIFY(!second.HoldsInstanceLock());
        QVERIFY(second.MainFrame()->isVisible());
        QCOMPARE(second.MainFrame()->windowTitle(), QString::fromUtf8("Tonvara 通娃羅"));
        second.ExitInstance();
        QVERIFY(first.HoldsInstanceLock());  // the second's exit releases nothing of the first
        first.ExitInstance();
        QVERIFY(!first.HoldsInstanceLock());
    }

    void startUpLoadsAndExitSavesThenOpensHomePageOncePerDay() {
        ProfileStore store(StorePath());
        store.WriteProfileInt(profile_keys::kSetting, profile_keys::kFreqOfA4, 4420);
        int levels = 0;
        int stops = 0;
        AppHooks hooks;
        hooks.applyStartupLevel = [&levels] { ++levels; };
        hooks.panes.stopAudio = [&stops] { ++stops; };
        {
            CTonvaraApp app(Line({}), hooks, Holders(store), runtime_.path());
            QVERIFY(app.InitInstance());
            QCOMPARE(levels, 1);
            QCOMPARE(doreme_.FreqOfA4(), 442.0);
            QCOMPARE(app.MainFrame()->height(), 430);
            doreme_.SetFreqOfA4(441.25);
            app.ExitInstance();
            QCOMPARE(stops, 1);
        }
        QCOMPARE(store.GetProfileInt(profile_keys::kSetting, profile_keys::kFreqOfA4, 0), 4413);
        QCOMPARE(opened_, QStringList{kHomePageUrl});
        QCOMPARE(ReadToday(store), DayText(QDate::currentDate()));

        CTonvaraApp again(Line({}), {}, Holders(store), runtime_.path());
        QVERIFY(again.InitInstance());
        again.ExitInstance();
        QCOMPARE(opened_.size(), 1);
    }

    void aboutLinkOpensHomePageAndStaysOpen() {
        CAboutDlg about;  // the logo may be missing here; the dialog copes
        about.show();
        QCOMPARE(about.windowTitle(), QString("About Tonvara"));
        QCOMPARE(about.LinkButton()->text(), QString(kHomePageUrl));
        QCOMPARE(about.LinkButton()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(about.cursor().shape() != Qt::PointingHandCursor);

        QTest::mouseClick(about.LinkButton(), Qt::LeftButton);
        QCOMPARE(opened_, QStringList{kHomePageUrl});
        QVERIFY(about.isVisible());
        QTest::mouseClick(about.OkButton(), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void aboutRequestsReachTheRunningApplication() {
        ProfileStore store(StorePath());
        WriteToday(DayText(QDate::currentDate()), store);
        CTonvaraApp app(Line({}), {}, Holders(store), runtime_.path());
        QVERIFY(app.InitInstance());
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->accept();
            }
        });
        ShowAbout();  // returns once the modal dialog is closed
        QVERIFY(shown);
        app.ExitInstance();
        ShowAbout();  // after exit: nothing to show, nothing blocks
    }
};

}  // namespace tonvara

QTEST_MAIN(tonvara::TonvaraAppTest)
#include "tonvara_app_test.moc"
