// The take review on a generated take whose notes are known: the notes shown in the picture and
// the table, a note chosen by click and key and the take played from it, zoom and scroll, the
// table's CSV read back, the picture saved at twice its size, a name that is no file refused, and
// pictures in the three languages (kept in $TONVARA_SCREENSHOTS when set, to look at).
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <sstream>

#include "app/core/notation_choice.h"
#include "audio/take_player.h"
#include "music/note_table.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_signals.h"
#include "ui/review/review_window.h"

using namespace tonvara;

namespace {

double Hz(int note, double cents) {
    return EqualTemperedFrequency(440.0, note) * std::exp2(cents / 1200.0);
}

// D4 bowed twice, a slide up to F#4 with vibrato, a short A4 after a rest, then B4 and A4 legato.
TakeSamples Take() {
    using test::MelodyNote;
    return std::make_shared<const std::vector<std::int16_t>>(
        test::PlayMelody({{.hz = Hz(41, 6), .seconds = 0.8},
                          {.hz = Hz(41, 6), .seconds = 0.7, .gapSeconds = 0.15, .dipDb = 25},
                          {.hz = Hz(45, -12),
                           .seconds = 1.4,
                           .slideFromHz = Hz(41, 6),
                           .slideSeconds = 0.25,
                           .vibratoHz = 5.5,
                           .vibratoCents = 30},
                          {.hz = Hz(48, 3), .seconds = 0.15, .gapSeconds = 0.4},
                          {.hz = Hz(50, 18), .seconds = 0.7, .gapSeconds = 0.3},
                          {.hz = Hz(48, -2), .seconds = 0.8}},
                         {1.0, 0.6, 0.4, 0.2}, 8000.0)
            .samples);
}

void Keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
    if (!folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

// A CSV line's fields; the note table's fields hold no commas.
QStringList Fields(const QString& line) {
    return line.split(',');
}

class Fixture {
  public:
    explicit Fixture(UiLanguage language = UiLanguage::English)
        : take_(Take()),
          setup_({.key = kKeyD}),
          player_(devices_, messages_, notices_.Executor()),
          window_(std::make_unique<TakeAnalysisRun>(take_, setup_.Degrees()), "lesson.wav", setup_,
                  language, notation_, player_, nullptr,
                  {.saveAs = [this](QWidget*, const QString&, const QString&) { return saveTo_; },
                   .warn = [this](QWidget*, const QString& text) { warnings_ << text; }}) {
        window_.setAttribute(Qt::WA_DeleteOnClose, false);
        window_.resize(1100, 560);
        window_.WaitForNotes();
    }

    ReviewWindow& Window() { return window_; }
    NotationChoice& Notation() { return notation_; }
    PlayerSetup& Setup() { return setup_; }
    VirtualAudioDevices& Devices() { return devices_; }
    NoticeQueue& Notices() { return notices_; }
    TakePlayer& Player() { return player_; }
    const TakeSamples& Samples() const { return take_; }
    QString saveTo_;
    QStringList warnings_;

  private:
    TakeSamples take_;
    PlayerSetup setup_;
    VirtualAudioDevices devices_;
    test::RecordedMessages messages_;
    NoticeQueue notices_;
    NotationChoice notation_;
    TakePlayer player_;
    ReviewWindow window_;
};

}  // namespace

class ReviewWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void ShowsTheNotesOfTheTake();
    void MeasuresAgainUnderANewSetup();
    void AChosenNoteIsPlayedFromItsOnset();
    void ZoomAndScrollKeepTheViewInTheTake();
    void TheTableReadsBackAndThePictureIsSharp();
    void ANameThatIsNoFileIsRefused();
    void PicturesInEveryLanguage();
};

void ReviewWindowTest::ShowsTheNotesOfTheTake() {
    Fixture f;
    ReviewWindow& w = f.Window();
    QVERIFY(w.Complete());
    const std::vector<PlayedNote>& notes = w.Notes();
    QCOMPARE(notes.size(), std::size_t{6});
    QCOMPARE(JianpuName(notes[0].slot.step), std::string_view("1"));
    QCOMPARE(JianpuName(notes[1].slot.step), std::string_view("1"));
    QCOMPARE(JianpuName(notes[2].slot.step), std::string_view("3"));
    QVERIFY(notes[2].slideIn.Exists());
    QVERIFY(notes[2].vibrato.Exists());
    QCOMPARE(notes[3].kind, NoteKind::Short);
    QVERIFY(std::abs(notes[4].cents - 18.0) < 1.0);
    auto* table = w.findChild<QTableView*>("reviewTable");
    QVERIFY(table);
    QCOMPARE(table->model()->rowCount(), 6);
    QCOMPARE(table->model()->index(2, 2).data().toString(), QString("3"));
    QCOMPARE(table->model()->index(4, 4).data().toString(), QString("+18.0"));
    // The graph's notation names the degrees, and follows it.
    f.Notation().Set(Notation::Solfege);
    QCOMPARE(table->model()->index(2, 2).data().toString(), QString("mi"));
}

void ReviewWindowTest::MeasuresAgainUnderANewSetup() {
    Fixture f;
    ReviewWindow& w = f.Window();
    auto* table = w.findChild<QTableView*>("reviewTable");
    QVERIFY(table);
    const std::vector<PlayedNote> before = w.Notes();
    // Just intonation: the 3 (F#4) lies 13.69 cents below its equal pitch, the 1 stays.
    f.Setup().SetProfile(IntonationProfile::Just());
    QVERIFY(w.Complete());
    QVERIFY(std::abs(w.Notes()[2].cents - (before[2].cents + 13.69)) < 0.01);
    QVERIFY(std::abs(w.Notes()[0].cents - before[0].cents) < 1e-9);
    // "1 = G": D4 is its 5, a just fifth 1.96 cents above the equal one; the table and the
    // picture's caption follow.
    f.Setup().SetKey(MusicKey(7));
    QCOMPARE(JianpuName(w.Notes()[0].slot.step), std::string_view("5"));
    QVERIFY(std::abs(w.Notes()[0].cents - (before[0].cents - 1.96)) < 0.01);
    QCOMPARE(table->model()->index(0, 2).data().toString(), QString("5"));
    QVERIFY(w.PictureCaption().contains("G"));
    // A new A4: the take is analysed again under it, every note 7.85 cents lower.
    f.Setup().SetFreqOfA4(442.0);
    w.WaitForNotes();
    QVERIFY(w.Complete());
    QCOMPARE(w.Reference().FreqOfA4(), 442.0);
    QCOMPARE(w.Notes().size(), before.size());
    QCOMPARE(JianpuName(w.Notes()[0].slot.step), std::string_view("5"));
    QVERIFY(std::abs(w.Notes()[0].cents - (before[0].cents - 1.96 - 7.85)) < 0.2);
    QVERIFY(std::abs(w.Notes()[4].cents -
                     (before[4].cents - 7.85 - IntonationProfile::Just().OffsetCents(4))) < 0.2);
}

void ReviewWindowTest::AChosenNoteIsPlayedFromItsOnset() {
    Fixture f;
    ReviewWindow& w = f.Window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A click on the fifth note's box, as the picture draws it.
    auto* canvas = w.findChild<QWidget*>("reviewCanvas");
    QVERIFY(canvas);
    w.ScrollTo(0.0);
    ReviewPicture picture;
    picture.notes = &w.Notes();
    picture.reference = DegreeReference(440.0, kKeyD);
    picture.fromSeconds = w.ViewStart();
    picture.toSeconds = w.ViewStart() + w.ViewSeconds();
    double low = 0.0, high = 0.0;
    PitchRangeOf(w.Notes(), 440.0, low, high);
    picture.lowCents = low;
    picture.highCents = high;
    const QRectF box = NoteBox(canvas->rect(), picture, w.Notes()[4]);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, box.center().toPoint());
    QCOMPARE(w.Chosen(), std::optional<std::size_t>(4));
    QVERIFY(f.Player().IsPlaying());
    f.Devices().LastOutput()->CompleteNext();
    f.Notices().RunPending();
    const std::vector<std::int16_t> played = f.Devices().LastOutput()->PlayedSamples();
    // The take from just before the note's onset, sample for sample.
    const auto from = static_cast<std::size_t>((w.Notes()[4].onsetSeconds - 0.05) * kSampleRate);
    QVERIFY(played.size() >= 8192);
    QVERIFY(std::equal(played.begin(), played.begin() + 8192, f.Samples()->begin() + from));
    // Left on the picture chooses the note before; Enter plays from it; Stop stops.
    QTest::keyClick(canvas, Qt::Key_Left);
    QCOMPARE(w.Chosen(), std::optional<std::size_t>(3));
    auto* play = w.findChild<QPushButton*>("playButton");
    QCOMPARE(play->text(), QString("Stop"));
    play->click();
    QVERIFY(!f.Player().IsPlaying());
    QCOMPARE(play->text(), QString("Play from Note"));
    QTest::keyClick(canvas, Qt::Key_Return);
    QVERIFY(f.Player().IsPlaying());
    w.StopPlaying();
}

void ReviewWindowTest::ZoomAndScrollKeepTheViewInTheTake() {
    Fixture f;
    ReviewWindow& w = f.Window();
    const double take = static_cast<double>(f.Samples()->size()) / kSampleRate;
    QVERIFY(std::abs(w.ViewSeconds() - take) < 0.01);  // a short take opens whole
    w.ZoomBy(2.0, 3.0);
    QVERIFY(w.ViewSeconds() < take / 2.0);
    QVERIFY(w.ViewStart() < 3.0 && w.ViewStart() + w.ViewSeconds() > 3.0);
    w.ScrollTo(1e6);
    QVERIFY(std::abs(w.ViewStart() + w.ViewSeconds() - take) < 0.01);
    w.ScrollTo(-5.0);
    QCOMPARE(w.ViewStart(), 0.0);
    for (int i = 0; i < 20; ++i)
        w.ZoomBy(1.0, 1.0);
    QCOMPARE(w.ViewSeconds(), 1.0);
    w.ZoomBy(-40.0, 1.0);
    QVERIFY(std::abs(w.ViewSeconds() - take) < 0.01);
    // Choosing a note out of view brings it in.
    w.ZoomBy(3.0, 0.5);
    w.Choose(5);
    QVERIFY(w.ViewStart() <= w.Notes()[5].onsetSeconds &&
            w.ViewStart() + w.ViewSeconds() > w.Notes()[5].onsetSeconds);
}

void ReviewWindowTest::TheTableReadsBackAndThePictureIsSharp() {
    Fixture f;
    ReviewWindow& w = f.Window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTemporaryDir dir;
    f.saveTo_ = dir.filePath("lesson");  // no suffix: the export's own is added
    w.findChild<QPushButton*>("saveTableButton")->click();
    QFile csv(dir.filePath("lesson.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.front(),
             QString("number,onset,end,degree,octave,note,cents,sd_cents,vibrato_hz,vibrato_cents,"
                     "vibrato_regularity,slide_in_from_hz,slide_in_seconds,slide_out_to_hz,"
                     "slide_out_seconds,kind"));
    QCOMPARE(lines.size(), 7);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = Fields(lines[i]);
        QCOMPARE(fields.size(), 16);
        const PlayedNote& n = w.Notes()[static_cast<std::size_t>(i - 1)];
        QCOMPARE(fields[0].toInt(), i);
        QVERIFY(std::abs(fields[1].toDouble() - n.onsetSeconds) < 0.001);
        QVERIFY(std::abs(fields[2].toDouble() - n.endSeconds) < 0.001);
        QCOMPARE(fields[3], QString::fromUtf8(JianpuName(n.slot.step).data()));
        QVERIFY(std::abs(fields[6].toDouble() - n.cents) < 0.006);
        QVERIFY(std::abs(fields[8].toDouble() - n.vibrato.rateHz) < 0.006);
        QVERIFY(std::abs(fields[12].toDouble() - n.slideIn.seconds) < 0.001);
        QCOMPARE(fields[15], QString::fromUtf8(NoteKindName(n.kind).data()));
    }
    f.saveTo_ = dir.filePath("lesson.png");
    w.findChild<QPushButton*>("savePictureButton")->click();
    const QImage saved(dir.filePath("lesson.png"));
    auto* canvas = w.findChild<QWidget*>("reviewCanvas");
    QCOMPARE(saved.width(), 2 * canvas->width());
    QVERIFY(saved.height() > 2 * canvas->height());
    QVERIFY(f.warnings_.isEmpty());
    Keep(saved, "review_export");
}

void ReviewWindowTest::ANameThatIsNoFileIsRefused() {
    Fixture f;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
    QVERIFY(!f.Window().ExportTable(dir.filePath("folder.csv")));
    QCOMPARE(f.warnings_.size(), 1);
    QVERIFY(f.warnings_.front().contains("folder.csv"));
    QVERIFY(QFileInfo(dir.filePath("folder.csv")).isDir());
    QVERIFY(!f.Window().ExportTable(dir.filePath("missing/notes.csv")));
    QCOMPARE(f.warnings_.size(), 2);
}

void ReviewWindowTest::PicturesInEveryLanguage() {
    for (const UiLanguage language :
         {UiLanguage::English, UiLanguage::Chinese, UiLanguage::Japanese}) {
        Fixture f(language);
        ReviewWindow& w = f.Window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Choose(2);
        const QString name = language == UiLanguage::English   ? "en"
                             : language == UiLanguage::Chinese ? "zh"
                                                               : "ja";
        Keep(w.grab().toImage(), "review_window_" + name);
        // Drawn, not scaled: at twice the pixels the picture is as sharp.
        const QImage sharp = w.Render(QSize(900, 420), 2.0);
        QCOMPARE(sharp.width(), 1800);
        Keep(sharp, "review_picture_2x_" + name);
    }
}

QTEST_MAIN(ReviewWindowTest)
#include "review_window_test.moc"
