#include "app/window/main_window.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "app/texts/ui_language.h"
#include "app/window/about_dialog.h"
#include "tests/support/test_context.h"

namespace tonvara {

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Lives as long as the test object, so the test functions share one folder; init is what keeps
    // their stores apart.
    QTemporaryDir dir_;
    int opened_ = 0;
    int stops_ = 0;

    QString StorePath() const { return dir_.filePath("Tonvara.ini"); }

    MainWindowPanes Panes() {
        MainWindowPanes panes;
        // As narrow as the real panel can be.
        panes.makeControlPanel = [](QWidget* parent) {
            auto* panel = new QWidget(parent);
            panel->setMinimumWidth(215);
            return panel;
        };
        panes.makeGraphView = [](QWidget* parent) { return new QWidget(parent); };
        panes.stopAudio = [this] { ++stops_; };
        return panes;
    }

    // A run of the program on the test's store, its guide openings counted.
    std::unique_ptr<test::TestContext> Run(
        UiLanguage language = UiLanguage::English,
        const std::function<void(ProfileStore&)>& storedBefore = {}) {
        auto context = std::make_unique<test::TestContext>(language, storedBefore, StorePath());
        (*context)->openUserGuide = [this] { ++opened_; };
        return context;
    }

    // A frame placed and shown as the application does it.
    std::unique_ptr<MainWindow> ShownFrame(test::TestContext& context) {
        auto frame = std::make_unique<MainWindow>(Panes(), *context);
        // Placement is restored before the window is shown, so the tests see the size a user would
        // see first.
        frame->RestorePlacement();
        frame->show();
        // A window that is not exposed in time gives a warning and not a failure; the comparisons
        // in the test still decide the result.
        if (!QTest::qWaitForWindowExposed(frame.get())) {
            qWarning("window not exposed");
        }
        return frame;
    }

  private slots:
    // Qt Test calls this before each test function and before each data row, so a row never sees
    // what the row before it stored.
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
        MainWindow frame(Panes(), **context);
        QCOMPARE(frame.windowTitle(), title);
        // The title bar must not offer a maximise button, though showMaximized can still maximise
        // the window from code.
        QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void emptyStoreOpens430HighWithPanel215() {
        const auto context = Run();
        auto frame = ShownFrame(*context);
        QCOMPARE(frame->height(), 430);
        QCOMPARE(frame->ControlPanel()->width(), 215);
        // The panel keeps its width when the window grows; the graph takes the rest.
        frame->resize(frame->width() + 200, frame->height());
        QTRY_COMPARE(frame->ControlPanel()->width(), 215);
    }

    void placementAndPaneWidthSurviveARestart() {
        {
            // The inner block ends the first run: the frame goes first, then its context, so the
            // second run below reads what the first one left in the file.
            const auto context = Run();
            auto frame = ShownFrame(*context);
            frame->setGeometry(40, 50, 700, 500);
            // The sizes add up to 900 in a window 700 wide. The panel is still expected to get its
            // full 300, so the graph has to bear the shortage.
            frame->Splitter()->setSizes({300, 600});  // the user drags the bar
            QTRY_COMPARE(frame->ControlPanel()->width(), 300);
            frame->close();
            QCOMPARE(stops_, 1);
        }
        QCOMPARE(stops_, 1);  // destroying after closing stores and stops nothing more
        const auto context = Run();
        const WindowPlacement stored = ReadWindowPlacement(context->Store());
        QCOMPARE(stored.right - stored.left, 700);
        QCOMPARE(stored.bottom - stored.top, 500);
        QCOMPARE(stored.show, 1);
        QCOMPARE(ReadMasterPaneWidth(context->Store()), 300);

        auto frame = ShownFrame(*context);
        // The position is compared with the stored one and not with 40,50, so the test also holds
        // where the window system has moved the window.
        QCOMPARE(frame->geometry(), QRect(stored.left, stored.top, 700, 500));
        QTRY_COMPARE(frame->ControlPanel()->width(), 300);
    }

    void maximisedWindowStoresItsNormalRectangle() {
        const auto context = Run();
        auto frame = ShownFrame(*context);
        frame->setGeometry(60, 70, 700, 400);
        // Wait until the normal rectangle has really taken effect, or the window could be
        // maximised from an older one and store that instead.
        QTRY_COMPARE(frame->geometry(), QRect(60, 70, 700, 400));
        frame->showMaximized();
        QTRY_VERIFY(frame->isMaximized());
        // Here the destructor alone has to store the placement and stop the audio, once, as
        // closing does in the restart test.
        frame.reset();  // destroyed without a close
        QCOMPARE(stops_, 1);
        const WindowPlacement stored = ReadWindowPlacement(context->Store());
        QCOMPARE(
            QRect(stored.left, stored.top, stored.right - stored.left, stored.bottom - stored.top),
            QRect(60, 70, 700, 400));
        // A maximised window stores 3 where the one closed at its normal size stored 1, while the
        // rectangle stays the normal one.
        QCOMPARE(stored.show, 3);
    }

    void placementOffEveryScreenIsIgnored() {
        const auto context = Run(UiLanguage::English, [](ProfileStore& store) {
            // The planted rectangle is 1000 wide and 500 high, so a height of 430 below shows that
            // its size was dropped along with its position.
            WriteWindowPlacement({-20000, -20000, -19000, -19500, 1}, store);
        });
        auto frame = ShownFrame(*context);
        QCOMPARE(frame->height(), 430);
    }

    // A stored width of 0 or less once hid the panel for good (and was written back), a huge
    // one left an all-grey window, then a graph squeezed to 100 pixels, saved back run after
    // run. A width the window cannot show with the graph beside it is the default's again.
    void storedPaneWidthThatDoesNotFitIsTheDefault_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("zero") << 0 << 215;
        QTest::newRow("negative") << -40 << 215;
        QTest::newRow("largest int") << std::numeric_limits<int>::max() << 215;
        QTest::newRow("wider than the window") << 590 << 215;
        QTest::newRow("one the window shows") << 320 << 320;
    }
    void storedPaneWidthThatDoesNotFitIsTheDefault() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        const auto context = Run(UiLanguage::English, [&](ProfileStore& store) {
            WriteMasterPaneWidth(stored, store);
            WriteWindowPlacement({40, 40, 640, 470, 1}, store);  // 600 pixels wide
        });
        auto frame = ShownFrame(*context);
        QTRY_COMPARE(frame->ControlPanel()->width(), shown);
        QCOMPARE(frame->GraphView()->width(),
                 frame->width() - shown - frame->Splitter()->handleWidth());
        frame->close();
        QCOMPARE(ReadMasterPaneWidth(context->Store()), shown);
    }

    // Edges anywhere in the int range: the width once overflowed, and a rectangle larger than
    // the screen was placed as it stood.
    void extremeStoredRectangleLandsOnTheScreen_data() {
        // QRect serves here just to carry four edges. Its corners come back exactly as given,
        // while its width() would overflow for the first two rows, so the test reads the edges
        // alone.
        constexpr int kMin = std::numeric_limits<int>::min();
        constexpr int kMax = std::numeric_limits<int>::max();
        QTest::addColumn<QRect>("edges");  // left, top, right, bottom
        QTest::newRow("from the origin to the end") << QRect(QPoint(0, 0), QPoint(kMax, kMax));
        QTest::newRow("the whole int range") << QRect(QPoint(kMin, kMin), QPoint(kMax, kMax));
        QTest::newRow("far wide, half off") << QRect(QPoint(-100, -100), QPoint(300000, 200));
    }
    void extremeStoredRectangleLandsOnTheScreen() {
        QFETCH(QRect, edges);
        const auto context = Run(UiLanguage::English, [&](ProfileStore& store) {
            WriteWindowPlacement({edges.left(), edges.top(), edges.right(), edges.bottom(), 1},
                                 store);
        });
        auto frame = ShownFrame(*context);
        const QRect screen = frame->screen()->availableGeometry();
        // The stored rectangle is the client area; a window frame may add its margins.
        const QRect placed = frame->geometry();
        // Asks for the top left corner on the screen and a size no larger than the screen. The row
        // from -100 to 300000 is 300100 wide, so it must be both moved and shrunk.
        QVERIFY2(screen.contains(placed.topLeft()) && placed.width() <= screen.width() &&
                     placed.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())
                                .arg(screen.width())
                                .arg(screen.height())));
    }

    void statusPaneShowsTheVersionAndOpensNothing() {
        const auto context = Run();
        auto frame = ShownFrame(*context);
        QCOMPARE(frame->VersionPane()->text(), QString("Version " TONVARA_VERSION));
        QTest::mouseClick(frame->VersionPane(), Qt::LeftButton);
        QTest::mouseClick(frame->EmptyPane(), Qt::LeftButton);
        // Run replaced the guide opener with a counter, so a click that opened the guide would
        // show up here.
        QCOMPARE(opened_, 0);
    }

    // The tuner's state goes after the version, in the room the empty pane kept; the version
    // stays first.
    void theStateStandsAfterTheVersion() {
        const auto context = Run();
        MainWindowPanes panes = Panes();
        panes.makeStatus = [](QWidget* parent) { return new QLabel("Microphone", parent); };
        MainWindow frame(panes, **context);
        frame.resize(960, 430);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.StatusPane() != nullptr);
        QCOMPARE(frame.EmptyPane(), nullptr);
        QCOMPARE(frame.StatusPane()->parentWidget(), frame.statusBar());
        QVERIFY(frame.StatusPane()->isVisible());
        QVERIFY(frame.VersionPane()->geometry().right() < frame.StatusPane()->geometry().left());
    }
};

}  // namespace tonvara

QTEST_MAIN(tonvara::MainWindowTest)
#include "main_window_test.moc"
