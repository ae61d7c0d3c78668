// The real program, started twice under a private runtime and configuration directory.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "app/core/profile_store.h"
#include "app/core/settings.h"

namespace tonvara {

class AppProcessTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir runtime_;
    QTemporaryDir config_;
    std::vector<std::unique_ptr<QProcess>> processes_;

    QProcess* Start(const QStringList& args) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("XDG_CONFIG_HOME", config_.path());
        env.insert("XDG_DATA_HOME", config_.filePath("data"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(TONVARA_BINARY, args);
        QProcess* raw = process.get();
        processes_.push_back(std::move(process));
        return raw;
    }

    // Runs pactl on the private sound server; its output, or nothing when it failed.
    static std::optional<QString> Pactl(const QStringList& args) {
        QProcess pactl;
        pactl.start("pactl", args);
        if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit ||
            pactl.exitCode() != 0) {
            return std::nullopt;
        }
        return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
    }
    // The source's volume on the server's own scale (65536 = 100 %); -1 when it cannot be read.
    static int SourceVolume(const QString& source) {
        const std::optional<QString> shown = Pactl({"get-source-volume", source});
        const QRegularExpressionMatch first =
            QRegularExpression(":\\s*(\\d+)\\s*/").match(shown.value_or(QString()));
        return first.hasMatch() ? first.captured(1).toInt() : -1;
    }
    void Terminate(QProcess* app) {
        app->terminate();
        QVERIFY(app->waitForFinished(10000));
    }

    bool LockHeld() const {
        return !QDir(runtime_.path()).entryList({"*.lock"}, QDir::Files).isEmpty();
    }

  private slots:
    void initTestCase() { QVERIFY(runtime_.isValid() && config_.isValid()); }
    // Other tests on the server expect its capture source at full level.
    void cleanupTestCase() {
        if (const std::optional<QString> source = Pactl({"get-default-source"})) {
            Pactl({"set-source-volume", *source, "100%"});
        }
    }
    void cleanup() {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished(5000);
        }
        processes_.clear();
        // A killed instance leaves its lock file behind (taken over by the next one).
        for (const QString& lock : QDir(runtime_.path()).entryList({"*.lock"}, QDir::Files)) {
            QFile::remove(runtime_.filePath(lock));
        }
    }

    void secondInstanceStopsUnlessSlashM() {
        QProcess* first = Start({});
        QVERIFY(first->waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 10000);

        QProcess* second = Start({"/j"});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        QProcess* third = Start({"/m"});
        QVERIFY(third->waitForStarted(5000));
        QVERIFY(!third->waitForFinished(1500));  // runs its own window
        QCOMPARE(first->state(), QProcess::Running);
    }

    void terminationSignalClosesInOrder() {
        QProcess* app = Start({});
        QVERIFY(app->waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 10000);
        // The lock is taken after the signal handler is in place.
        app->terminate();
        QVERIFY(app->waitForFinished(10000));
        QCOMPARE(app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app->exitCode(), 0);
        QVERIFY(!LockHeld());

        // Window placement reached the store as the window closed; the settings are written as
        // they change, so what this run left alone is not written back.
        ProfileStore store(config_.filePath("Quillark/Tonvara.ini"));
        QCOMPARE(ReadMasterPaneWidth(store), 215);
        QVERIFY(!ReadWindowPlacement(store).IsEmpty());
        QCOMPARE(store.ReadInt(profile_keys::kSetting, profile_keys::kFreqOfA4, -1), -1);
    }

    // The user's levels are theirs: a start sets none; a level set in the program's own dialog
    // for the device capture uses comes back on that device.
    void startLeavesCaptureLevelsAloneAndAppliesOnlyARememberedOne() {
        const std::optional<QString> source = Pactl({"get-default-source"});
        if (!source || !Pactl({"set-source-volume", *source, "90%"})) {
            QFAIL("no sound server to set a capture level on: run under scripts/with-pulse");
        }
        const int userLevel = SourceVolume(*source);
        QProcess* app = Start({});
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 10000);
        QTest::qWait(2000);  // the panel is shown and capture runs
        QCOMPARE(SourceVolume(*source), userLevel);
        Terminate(app);
        QCOMPARE(SourceVolume(*source), userLevel);

        {
            ProfileStore store(config_.filePath("Quillark/Tonvara.ini"));
            store.WriteInt(profile_keys::kMicLevel, source->toStdString(), 20000);
        }
        app = Start({});
        // 20000 of 65535 is 20000 of the server's 65536.
        QTRY_COMPARE_WITH_TIMEOUT(SourceVolume(*source), 20000, 10000);
        Terminate(app);
    }

    void headlessModesNeedNoDisplay() {
        QProcess process;
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        process.setProcessEnvironment(env);
        process.start(TONVARA_BINARY, {"--version"});
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput().trimmed(),
                 QByteArray("Tonvara ") + TONVARA_VERSION);

        process.start(TONVARA_BINARY, {});
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 1);
        const QByteArray message = process.readAllStandardError();
        QCOMPARE(message.count('\n'), 1);
        QVERIFY(message.contains("no display available"));
    }

    // A copy of the program without its window program (a broken install) says so in one line
    // instead of failing in the dark; the terminal modes still run.
    void missingWindowProgramIsSaid() {
        QTemporaryDir alone;
        const QString copy = alone.filePath("tonvara");
        QVERIFY(QFile::copy(TONVARA_BINARY, copy));
        QProcess process;
        process.start(copy, {});
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 1);
        const QByteArray message = process.readAllStandardError();
        QCOMPARE(message.count('\n'), 1);
        QVERIFY(message.contains("window program is missing"));

        process.start(copy, {"--version"});
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 0);
    }
};

}  // namespace tonvara

QTEST_GUILESS_MAIN(tonvara::AppProcessTest)
#include "app_process_test.moc"
