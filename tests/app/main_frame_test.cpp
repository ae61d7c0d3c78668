/*
 * Drives a real CMainFrame with plain widgets as its panes and checks the title, the layout, what
 * is saved between runs and the clicks on the status bar. Run makes a context on one store file,
 * ShownFrame builds a frame on it, and a second Run on that file acts as the next program start.
 * The home page and audio callbacks only raise counters that the checks read. A context must
 * outlive its frame, because the frame still writes to the store when it is destroyed.
 */
#include "app/main_frame.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/home_page.h"
#include "app/profile_store.h"
#include "app/settings.h"
#include "app/ui_language.h"
#include "tests/support/test_context.h"

namespace tonvara {

class MainFrameTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    int opened_ = 0;
    int stops_ = 0;

    QString StorePath() const { return dir_.filePath("Tonvara.ini"); }

    MainFramePanes Panes() {
        MainFramePanes panes;
        panes.makeControlPanel = [](QWidget* parent) { return new QWidget(parent); };
        panes.makeGraphView = [](QWidget* parent) { return new QWidget(parent); };
        panes.stopAudio = [this] { ++stops_; };
        return panes;
    }

    // A run of the program on the test's store, its home page counted.
    std::unique_ptr<test::TestContext> Run(
        UiLanguage language = UiLanguage::English,
        const std::function<void(ProfileStore&)>& storedBefore = {}) {
        auto context = std::make_unique<test::TestContext>(language, storedBefore, StorePath());
        (*context)->openHomePage = [this] { ++opened_; };
        return context;
    }

    // A frame placed and shown as the application does it.
    std::unique_ptr<CMainFrame> ShownFrame(test::TestContext& context) {
        auto frame = std::make_unique<CMainFrame>(Panes(), *context);
        frame->RestorePlacement();
        frame->show();
        // A window that is not exposed in time is only logged; the checks that follow decide
        // whether the test fails.
        if (!QTest::qWaitForWindowExposed(frame.get())) {
            qWarning("window not exposed");
        }
        return frame;
    }

  private slots:
    // Qt Test calls init before each test function. If the file stayed, a placement saved by one
    // test would replace the defaults another expects, such as the height of 430.
    void init() {
        QFile::remove(StorePath());
        opened_ = 0;
        stops_ = 0;
    }

    void titleFollowsLanguage_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("/c") << int(kLanguageCodeChinese) << QString::fromUtf8("Tonvara 通娃拉");
        QTest::newRow("/j") << int(kLanguageCodeJapanese) << QString::fromUtf8("Tonvara 通娃羅");
        QTest::newRow("/e") << int(kLanguageCodeEnglish) << QString("Tonvara");
    }
    void titleFollowsLanguage() {
        QFETCH(int, code);
        QFETCH(QString, title);
        const auto context = Run(UiLanguageFromCode(static_cast<std::uint16_t>(code)));
        CMainFrame frame(Panes(), **context);
        QCOMPARE(frame.windowTitle(), title);
        QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void emptyStoreOpens430HighWithPanel215() {
        const auto context = Run();
        auto frame = ShownFrame(*context);
        QCOMPARE(frame->height(), 430);
        QCOMPARE(frame->ControlPanel()->width(), 215);
        // The panel keeps its width when the window grows; the graph takes the rest.
        frame->resize(frame->width() + 200, frame->height());
        // Retries because the splitter may lay out its panes only after further events.
        QTRY_COMPARE(frame->ControlPanel()->width(), 215);
    }

    void placementAndPaneWidthSurviveARestart() {
        {
            // The inner scope destroys the first frame and context before the second Run, so the
            // values read below come from the file.
            const auto context = Run();
            auto frame = ShownFrame(*context);
            frame->setGeometry(40, 50, 900, 500);
            frame->Splitter()->setSizes({300, 600});  // the user drags the bar
            QTRY_COMPARE(frame->ControlPanel()->width(), 300);
            frame->close();
            QCOMPARE(stops_, 1);
        }
        QCOMPARE(stops_, 1);  // destroying after closing stores and stops nothing more
        const auto context = Run();
        const WindowPlacement stored = ReadWindowPlacement(context->Store());
        QCOMPARE(stored.right - stored.left, 900);
        QCOMPARE(stored.bottom - stored.top, 500);
        QCOMPARE(stored.show, 1);
        QCOMPARE(ReadMasterPaneWidth(context->Store()), 300);

        auto frame = ShownFrame(*context);
        // Compares with the stored position, not 40, 50, since a window system may place the
        // window elsewhere; the size must still be 900 by 500.
        QCOMPARE(frame->geometry(), QRect(stored.left, stored.top, 900, 500));
        QTRY_COMPARE(frame->ControlPanel()->width(), 300);
    }

    void maximisedWindowStoresItsNormalRectangle() {
        const auto context = Run();
        auto frame = ShownFrame(*context);
        frame->setGeometry(60, 70, 700, 400);
        // The normal rectangle must be in effect before maximising, as it is the one expected in
        // the store.
        QTRY_COMPARE(frame->geometry(), QRect(60, 70, 700, 400));
        frame->showMaximized();
        QTRY_VERIFY(frame->isMaximized());
        frame.reset();  // destroyed without a close
        QCOMPARE(stops_, 1);
        const WindowPlacement stored = ReadWindowPlacement(context->Store());
        QCOMPARE(
            QRect(stored.left, stored.top, stored.right - stored.left, stored.bottom - stored.top),
            QRect(60, 70, 700, 400));
        // show is 3 for a maximised window; the restart test gets 1 for a normal one.
        QCOMPARE(stored.show, 3);
    }

    void placementOffEveryScreenIsIgnored() {
        const auto context = Run(UiLanguage::English, [](ProfileStore& store) {
            // Written before the frame reads the store. This rectangle is 500 high (-19500 minus
            // -20000), so a height of 430 shows that the default was used instead.
            WriteWindowPlacement({-20000, -20000, -19000, -19500, 1}, store);
        });
        auto frame = ShownFrame(*context);
        QCOMPARE(frame->height(), 430);
    }

    void onlyTheFirstStatusPaneOpensTheHomePage() {
        const auto context = Run();
        auto frame = ShownFrame(*context);
        QCOMPARE(frame->HomePagePane()->text(), QString(kHomePageUrl));
        QCOMPARE(frame->HomePagePane()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(frame->EmptyPane()->cursor().shape() != Qt::PointingHandCursor);
        QVERIFY(frame->statusBar()->cursor().shape() != Qt::PointingHandCursor);

        QTest::mouseClick(frame->EmptyPane(), Qt::LeftButton);
        // Sent to the bar itself at the pane's position, so a handler on the bar that goes by
        // coordinates would be noticed too.
        QTest::mouseClick(frame->statusBar(), Qt::LeftButton, {},
                          frame->EmptyPane()->geometry().center());
        QCOMPARE(opened_, 0);
        QTest::mouseClick(frame->HomePagePane(), Qt::LeftButton);
        QCOMPARE(opened_, 1);
        QTest::mouseClick(frame->HomePagePane(), Qt::RightButton);
        QCOMPARE(opened_, 1);
    }
};

}  // namespace tonvara

// QTEST_MAIN creates the QApplication that widgets need.
QTEST_MAIN(tonvara::MainFrameTest)
#include "main_frame_test.moc"
