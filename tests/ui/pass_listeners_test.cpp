// The control panel and the scale graph as listeners of one engine's analysis passes, on virtual
// devices: after every pass both show that same pass, the panel its reading and not the one
// before.
#include <QLabel>
#include <QtTest>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "app/core/settings.h"
#include "audio/audio_engine.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "ui/graph/graph_view.h"
#include "ui/panel/control_panel.h"

using namespace tonvara;

namespace {

std::vector<std::int16_t> SineBlock(double hz) {
    return test::SineSamples(hz, kBlockSamples, 8000);
}

}  // namespace

class PassListenersTest : public QObject {
    Q_OBJECT

    test::TestContext context_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;  // the UI loop of the engine, run by the test
    AudioEngine engine_{devices_, context_.messages, notices_.Executor(), context_.Setup()};

  private slots:
    void cleanupTestCase() { engine_.Stop(); }

    // D4 and A4 take turns block by block, so a panel a pass behind the graph would show the
    // other note.
    void panelShowsTheReadingOfThePassTheGraphDraws() {
        ControlPanel panel(test::PanelAudioOf(engine_), *context_);
        panel.resize(215, 480);
        GraphView graph(test::GraphAudioOf(engine_), *context_);
        graph.resize(800, 400);
        panel.show();
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        QVERIFY(devices_.LastInput() && devices_.LastInput()->IsStarted());

        const std::vector<std::int16_t> d4 = SineBlock(293.665), a4 = SineBlock(440.0);
        for (int block = 0; block < 6; ++block) {
            const bool isA4 = block % 2 == 1;
            const std::uint64_t passes = engine_.Analyzer().PassCount();
            devices_.LastInput()->Inject((isA4 ? a4 : d4).data(), kBlockSamples);
            notices_.RunPending();  // capture hands the block to intake and the worker
            QTRY_VERIFY_WITH_TIMEOUT(engine_.Analyzer().PassCount() > passes, 5000);
            notices_.RunPending();  // the pass reaches its listeners
            const auto number = static_cast<std::uint64_t>(block + 1);
            QCOMPARE(graph.DrawnPass(), number);
            QCOMPARE(panel.ShownPass(), number);
            QCOMPARE(panel.NoteName()->text(), QString(isA4 ? "A4" : "D4"));
        }
        QVERIFY(context_.messages.errors.empty());
        panel.StopAudio();
    }
};

QTEST_MAIN(PassListenersTest)
#include "pass_listeners_test.moc"
