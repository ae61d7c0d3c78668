/*
 * Builds the pane's fixed layout and turns clicks into calls on the player, the recording store
 * and the settings. A tuner pass goes through display_ to the meter, the strobe and the note name;
 * a recording's pass is only stored, and compared when the next tuner pass arrives. The picture
 * buttons read the player, the store and the tuning through a status source, so code that changes
 * one of these calls update() on the button concerned. The audio engine starts at the first show,
 * not in the constructor.
 */
#include "ui/panel/control_panel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <cmath>

#include "analysis/pitch_reading.h"
#include "analysis/play_along_gap.h"
#include "app/core/app_context.h"
#include "app/core/settings.h"
#include "app/texts/texts.h"
#include "music/note_table.h"
#include "ui/common/button_image.h"
#include "ui/common/panel_resources.h"
#include "ui/common/profile_text.h"
#include "ui/common/ui_text.h"
#include "ui/panel/strobe_view.h"
#include "ui/panel/tuning_meter.h"

namespace tonvara {
namespace {

// Below the tiled background the panel shows the colour of the tile's lower edge.
const QColor kPanelColour(0xe3, 0xd7, 0xc1);
// A cell height, not a font size: PixelSizeForCellHeight turns it into the pixel size QFont takes.
constexpr int kNoteFontCellHeight = 32;
constexpr int kRecordLampPeriodMs = 500;

// The three texts are filled in by position, so their order must match the members of
// SaveRecordingTexts.
SaveRecordingTexts SaveTexts(UiLanguage language) {
    return {std::string(Text(TextId::NoRecordedData, language)),
            std::string(Text(TextId::SaveCannotCreateFile, language)),
            std::string(Text(TextId::SaveWriteIncomplete, language))};
}

// The save-file dialog: one "*.wav" filter, "wav" appended to a bare name, overwriting only
// after the user confirmed it.
std::optional<std::string> ChooseWavPath(QWidget* owner) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("WAV(*.wav) File (*.wav)"));
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    // An empty result means the user backed out; the caller gets no path rather than an empty
    // string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // toStdString gives UTF-8, so whoever opens the file must read the path as UTF-8.
    return dialog.selectedFiles().constFirst().toStdString();
}

// Qt has two codes here: Key_Return for the main key, Key_Enter for the one on the number pad.
bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void StartEngine(PanelAudio& audio, UiLanguage language, ControlPanel& panel) {
    QPointer<ButtonImage> record = panel.RecordButton();
    // The listener is held by the store and can outlive the button. QPointer turns null when the
    // button is deleted, so a late call does nothing. The flag it is passed is ignored because the
    // button's status source reads RecordingOn() itself.
    audio.store.SetRecordingListener([record](bool) {
        if (record)
            record->update();
    });
    // Comes after the listener is set, so a change of the recording flag during the start already
    // repaints the button.
    audio.control.Start(std::string(Text(TextId::NotEnoughMemoryForRecording, language)));
}

}  // namespace

ControlPanel::ControlPanel(PanelAudio audio, AppContext& context, QWidget* parent, PanelHooks hooks)
    : QWidget(parent), audio_(audio), context_(context), hooks_(std::move(hooks)) {
    // Comes before the child widgets are made and before the first LoadPanelImage, so the images
    // are there when asked for.
    InitPanelResources();
    // Only unset hooks get a default, so a caller can replace the dialog or the engine start.
    // window() is evaluated when the dialog opens, which makes its owner the top-level window of
    // that moment.
    if (!hooks_.chooseSavePath)
        hooks_.chooseSavePath = [this] { return ChooseWavPath(window()); };
    if (!hooks_.startAudio)
        hooks_.startAudio = [this](ControlPanel& panel) {
            StartEngine(audio_, context_.language, panel);
        };

    setWindowTitle(QStringLiteral("通娃羅"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kPanelColour);
    setPalette(colours);

    meter_ = new TuningMeter(this);
    meter_->setGeometry(2, 2, 211, 211);
    // The meter pulls its reading from display_, so display_ must be brought up to date before the
    // meter is told of a change.
    meter_->SetReadingSource([this] { return display_.Meter(); });
    meter_->setCursor(HelpCursor());
    connect(meter_, &QPushButton::clicked, this,
            [this] { context_.tools.Open(Tool::About, this); });

    // The strobe stands where the needle does, one of the two shown.
    strobe_ = new StrobeView(this);
    strobe_->setGeometry(meter_->geometry());
    strobe_->setCursor(HelpCursor());
    connect(strobe_, &QPushButton::clicked, this,
            [this] { context_.tools.Open(Tool::About, this); });
    noteName_ = new QLabel(QStringLiteral("A4"), this);
    noteName_->setGeometry(2, 215, 211, 41);
    noteName_->setAlignment(Qt::AlignCenter);
    QFont noteFont(QStringLiteral("Arial"));
    noteFont.setPixelSize(PixelSizeForCellHeight(kNoteFontCellHeight));
    noteFont.setWeight(QFont::Bold);
    noteName_->setFont(noteFont);
    // Needs strobe_ to exist, as it sets the strobe's caption, and must precede the first
    // ShowReading so that reading is measured from the right reference.
    TakeDegreeReference();
    // Other setup fields do not move the reference. The tuning, for one, is read by the buttons'
    // status source instead.
    setupFollowed_ = context_.setup.Subscribe([this](SetupField changed) {
        if (changed == SetupField::A4 || changed == SetupField::Key ||
            changed == SetupField::Profile)
            TakeDegreeReference();
    });
    // Before capture runs too, the name follows the colour rule.
    ShowReading(audio_.passes.LatestReading());
    passes_ = audio_.passes.Subscribe([this](const AnalysisPass& pass) { OnPass(pass); });
    gap_ = new QLabel(this);
    gap_->setObjectName("recordingGap");
    // Fills the space between the button row ending at y 364 and the help row at 421. The places
    // are fixed, so hiding the label leaves a blank strip and nothing moves.
    gap_->setGeometry(2, 368, 211, 48);
    gap_->setAlignment(Qt::AlignCenter);
    gap_->setWordWrap(true);
    QFont gapFont(QStringLiteral("Arial"));
    gapFont.setPixelSize(16);
    gapFont.setWeight(QFont::Bold);
    gap_->setFont(gapFont);
    gap_->hide();
    recordingPasses_ = audio_.recordingPasses.Subscribe(
        [this](const AnalysisPass& pass) { OnRecordingPass(pass); });

    // Four columns of 51 pixels with 2 between them: x is 2, 55, 108 and 161, and the last one
    // ends at 212, just inside the meter's right edge.
    inner_ = AddButton(QStringLiteral("D4"), {2, 259, 51, 51});
    outer_ = AddButton(QStringLiteral("A4"), {55, 259, 51, 51});
    metronome_ = AddButton(QStringLiteral("M"), {108, 259, 51, 51});
    parameters_ = AddButton(QStringLiteral("S"), {161, 259, 51, 51});
    record_ = AddButton(QStringLiteral("REC"), {2, 313, 51, 51});
    play_ = AddButton(QStringLiteral("PLAY"), {55, 313, 51, 51});
    stop_ = AddButton(QStringLiteral("STOP"), {108, 313, 51, 51});
    save_ = AddButton(QStringLiteral("SAVE"), {161, 313, 51, 51});
    // The lowest button, so it sets the minimum height: 421 + 51 = 472, plus a margin of 2 makes
    // 474. A row added below it must take over that role.
    help_ = AddButton(QStringLiteral("H"), {2, 421, 51, 51});
    // Beside About, after it in reading order.
    faceToggle_ = new QPushButton(UiText(TextId::StrobeToggle, context_.language), this);
    faceToggle_->setCheckable(true);
    faceToggle_->setGeometry(55, 421, 157, 24);
    // Runs for a click and for setChecked alike, provided the state really changes. The choice is
    // stored first, then the faces are swapped.
    connect(faceToggle_, &QPushButton::toggled, this, [this](bool strobe) {
        context_.settings.SetMeterFace(strobe ? MeterFace::Strobe : MeterFace::Needle);
        ShowMeterFace();
    });

    // The window cannot be made so low that the last row, the About button's, is cut off: at
    // the first run's 430 pixels it would be.
    setMinimumHeight(help_->geometry().bottom() + 1 + 2);
    // Nor so narrow that the meter is: a stored pane width of 0 once hid the panel for good.
    setMinimumWidth(meter_->geometry().right() + 1 + 2);
    inner_->SetShowCaption(true);
    outer_->SetShowCaption(true);
    SetToolTips();

    connect(inner_, &QPushButton::clicked, this,
            [this] { ToggleOpenStringTone(PlayerContent::InnerStringTone); });
    connect(outer_, &QPushButton::clicked, this,
            [this] { ToggleOpenStringTone(PlayerContent::OuterStringTone); });
    connect(record_, &QPushButton::clicked, this, &ControlPanel::Record);
    connect(play_, &QPushButton::clicked, this, &ControlPanel::Play);
    connect(stop_, &QPushButton::clicked, this, &ControlPanel::Stop);
    connect(save_, &QPushButton::clicked, this, &ControlPanel::Save);
    connect(metronome_, &QPushButton::clicked, this, &ControlPanel::OpenMetronome);
    connect(parameters_, &QPushButton::clicked, this, &ControlPanel::RunParameters);
    connect(help_, &QPushButton::clicked, this, [this] { context_.tools.Open(Tool::About, this); });

    // With the strobe stored this emits toggled, which swaps the faces and stores the same choice
    // again. With the needle stored the toggle is already unchecked and no signal comes, so the
    // call after it is what hides the strobe.
    faceToggle_->setChecked(context_.settings.GetMeterFace() == MeterFace::Strobe);
    ShowMeterFace();
    // AddButton does this for the picture buttons; these three are made without it and need the
    // filter for Enter to work.
    meter_->installEventFilter(this);
    strobe_->installEventFilter(this);
    faceToggle_->installEventFilter(this);
    // Only set up here; the timer starts with the engine in showEvent.
    recordLampTimer_.setInterval(kRecordLampPeriodMs);
    connect(&recordLampTimer_, &QTimer::timeout, this, &ControlPanel::RepaintLampWhileRecording);
    // After each of the engine's own checks of its streams (a capture that goes waiting
    // publishes a pass without a pitch, which the display shows), a tone or playback that came
    // back, or is still waiting, keeps its button lit.
    audio_.control.SetConnectionListener([this] {
        inner_->update();
        outer_->update();
    });
}

ControlPanel::~ControlPanel() {
    // The listener captures this and the engine control outlives the panel, so it must be taken
    // back before the buttons it touches are gone.
    audio_.control.SetConnectionListener({});
}

ButtonImage* ControlPanel::AddButton(const QString& caption, const QRect& place) {
    auto* button = new ButtonImage(caption, this);
    button->setGeometry(place);
    // Built afresh from the player, the store and the setup at each call, so nothing has to be
    // kept in step by hand. The content counts only while the player is open: it still names the
    // last tone after that tone has stopped, and would otherwise light a silent button.
    button->SetStatusSource([this] {
        const RecordingPlayer& player = audio_.player;
        const bool open = player.IsOpen();
        return ButtonStatus{open && player.Content() == PlayerContent::InnerStringTone,
                            open && player.Content() == PlayerContent::OuterStringTone,
                            audio_.store.RecordingOn(), context_.setup.Tuning()};
    });
    button->installEventFilter(this);
    return button;
}

void ControlPanel::SetToolTips() {
    // The pointers are copied into the table as it is built, so all the buttons must have been
    // made before this is called.
    const struct {
        ButtonImage* button;
        TextId text;
    } tips[] = {
        {record_, TextId::TooltipRecord},
        {stop_, TextId::TooltipStopRecording},
        {play_, TextId::TooltipPlayRecording},
        {save_, TextId::TooltipSaveRecording},
        {inner_, TextId::TooltipInnerStringTone},
        {outer_, TextId::TooltipOuterStringTone},
        {metronome_, TextId::TooltipMetronome},
        {parameters_, TextId::TooltipParameters},
        {help_, TextId::TooltipAbout},
    };
    // A picture says nothing to a screen reader: the tooltip's words name the button there too.
    for (const auto& tip : tips) {
        const QString text = UiText(tip.text, context_.language);
        tip.button->setToolTip(text);
        tip.button->setAccessibleName(text);
        tip.button->setAccessibleDescription(text);
    }
    meter_->setAccessibleName(UiText(TextId::MeterName, context_.language));
    meter_->setAccessibleDescription(UiText(TextId::MeterDescription, context_.language));
    strobe_->setAccessibleName(UiText(TextId::StrobeName, context_.language));
    strobe_->setAccessibleDescription(UiText(TextId::StrobeDescription, context_.language));
    faceToggle_->setToolTip(UiText(TextId::StrobeToggleDescription, context_.language));
    faceToggle_->setAccessibleDescription(faceToggle_->toolTip());
}

void ControlPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The null image doubles as the mark of a first show: once it is loaded, hiding and showing
    // the panel again does not start the engine a second time.
    if (background_.isNull()) {
        background_ = LoadPanelImage(panel_images::kBackground);
        hooks_.startAudio(*this);
        recordLampTimer_.start();
    }
}

void ControlPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Painted first, so the area below the tiles, or the whole panel before the image is loaded,
    // has the plain colour.
    painter.fillRect(rect(), kPanelColour);
    if (background_.isNull() || background_.width() <= 0)
        return;
    // The ratio changes when the window moves to a screen with another scale; the image is then
    // loaded again to match.
    if (background_.devicePixelRatio() != devicePixelRatioF())
        background_ = LoadPanelImage(panel_images::kBackground, devicePixelRatioF());
    // The step is in logical pixels, as the painter's coordinates are. An image 400 device pixels
    // wide at ratio 2 gives 200, so a panel 216 wide takes two tiles, at 0 and 200. Using width()
    // would leave gaps.
    const int tileWidth = static_cast<int>(background_.deviceIndependentSize().width());
    for (int x = 0; x < width(); x += tileWidth)
        painter.drawImage(x, 0, background_);
}

bool ControlPanel::eventFilter(QObject* watched, QEvent* event) {
    // Space presses a focused button of its own; Enter, which a push button outside a dialog
    // ignores, presses it too.
    if (event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event)->key())) {
        // Anything watched that is not a button falls through to the default handling.
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            button->click();
            // The key is used up here, so neither the button nor its parents see it again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlPanel::OnPass(const AnalysisPass& pass) {
    shownPass_ = pass.number;
    ShowReading(pass.reading);
    ShowGapToRecording(pass.reading);
}

void ControlPanel::OnRecordingPass(const AnalysisPass& pass) {
    // Nothing is drawn yet: the gap needs both readings, and OnPass computes it with the latest
    // one stored here.
    recording_ = pass.reading;
    heardRecording_ = true;
}

void ControlPanel::ShowGapToRecording(const PitchReading& player) {
    if (!audio_.selection.Alongside()) {
        // Forgetting the old reading makes the next play-along start with dashes instead of a gap
        // to a note from the last one.
        heardRecording_ = false;
        gap_->hide();
        return;
    }
    // The dashes in grey stay when the recording has not been heard yet or when GapToRecording
    // finds nothing to compare.
    QString note = QStringLiteral("--");
    QString cents = QStringLiteral("--");
    QColor colour(Qt::gray);
    if (heardRecording_) {
        if (const std::optional<PlayAlongGap> gap = GapToRecording(player, recording_)) {
            note = NoteNameText(gap->recordingNote);
            // Whole cents with the sign written out, halves away from zero: 12.6 gives "+13",
            // -12.5 gives "-13" and 0.2 gives "+0".
            cents = QString::asprintf("%+d", static_cast<int>(std::lround(gap->cents)));
            colour = NoteNameColour(gap->cents);
        }
    }
    QString shown = UiText(TextId::PanelGapToRecording, context_.language);
    // Each call replaces the first "%s" still left, so a translation must have two of them, the
    // note's before the cents'.
    shown.replace(shown.indexOf(QStringLiteral("%s")), 2, note);
    shown.replace(shown.indexOf(QStringLiteral("%s")), 2, cents);
    QPalette colours = gap_->palette();
    colours.setColor(QPalette::WindowText, colour);
    gap_->setPalette(colours);
    gap_->setText(shown);
    gap_->show();
}

// The next reading is measured, and the meter captioned, under the setup as it is now.
void ControlPanel::TakeDegreeReference() {
    const PlayerSetup& setup = context_.setup;
    const QString caption = ProfileCaption(setup.Profile(), setup.Key(), context_.language);
    // The meter gets its caption through display_, while the strobe does not read display_ and is
    // given its own below. Both must come from the same setup.
    display_.SetReference(setup.Degrees(), caption);
    strobe_->SetCaption(caption);
}

void ControlPanel::ShowMeterFace() {
    // The toggle's checked state alone decides which face is shown, so this can be called again
    // without harm.
    const bool strobe = faceToggle_->isChecked();
    // The face that goes takes the focus with it, so Tab goes on from the same place.
    QWidget* going = strobe ? static_cast<QWidget*>(meter_) : strobe_;
    QWidget* coming = strobe ? static_cast<QWidget*>(strobe_) : meter_;
    // Read before hide(), which takes the focus away from the widget.
    const bool hadFocus = going->hasFocus();
    coming->show();
    going->hide();
    if (hadFocus)
        coming->setFocus();
}

void ControlPanel::ShowReading(const PitchReading& reading) {
    // Must come first: the meter, the strobe and the name below all draw on what display_ holds
    // now.
    display_.Take(reading);
    meter_->ReadingChanged();
    const MeterReading shown = display_.Meter();
    // The strobe is handed its values, unlike the meter, which asks for them. They come from
    // display_, so both faces show the same deviation even while one is hidden.
    strobe_->TakeReading(shown.hasPitch, shown.cents);
    // The name is laid out and painted again only when it changes.
    const QColor colour = display_.NoteColour();
    if (noteName_->palette().color(QPalette::WindowText) != colour) {
        QPalette colours = noteName_->palette();
        colours.setColor(QPalette::WindowText, colour);
        noteName_->setPalette(colours);
    }
    const QString text = display_.NoteText();
    if (noteName_->text() != text)
        noteName_->setText(text);
}

void ControlPanel::OnNoteClickStarts() {
    if (!audio_.player.IsOpen())
        return;
    // The player is shared by playback and both string tones, so one call ends whichever is
    // running; the buttons then lose their light.
    audio_.player.StopPlayer();
    inner_->update();
    outer_->update();
}

void ControlPanel::StopAudio() {
    audio_.player.StopPlayer();
    audio_.control.CloseCapture();
}

// A click on the sounding tone ends it. A click while the other tone or the recording plays ends
// that and starts this one, so A4 pressed during D4 switches over without a second click.
void ControlPanel::ToggleOpenStringTone(PlayerContent tone) {
    RecordingPlayer& player = audio_.player;
    if (player.IsOpen() && player.Content() == tone) {
        player.StopPlayer();
    } else {
        if (player.IsOpen())
            player.StopPlayer();
        // Envelope and content are set between the stop and the start, so they never change under
        // a running player.
        player.SetEnvelope(0.0);
        player.SetContent(tone);
        player.StartPlayer();
    }
    // The clicked button painted itself on release, before its tone changed; the other one may
    // still be lit from a tone that just ended. Both show the player as it is now.
    inner_->update();
    outer_->update();
}

void ControlPanel::Record() {
    // A tone or playback is ended before the store is reset, so the player is not reading from it
    // at that moment.
    audio_.player.StopPlayer();
    audio_.store.SetRecordingOn(true);
    record_->update();
    audio_.store.ResetStore();
}

void ControlPanel::Play() {
    // Recording ends before playback begins, so the store is not played and recorded into at once.
    audio_.store.SetRecordingOn(false);
    record_->update();
    audio_.player.StopPlayer();
    audio_.player.SetContent(PlayerContent::Recording);
    // Rewound while the player is stopped. PLAY is not a toggle: pressed during playback, it
    // starts over from the beginning.
    audio_.store.RewindPlayback();
    audio_.player.StartPlayer();
    inner_->update();
    outer_->update();
}

void ControlPanel::Stop() {
    audio_.store.SetRecordingOn(false);
    record_->update();
    // Ends an open-string tone as well as playback, since both run on the one player.
    audio_.player.StopPlayer();
}

void ControlPanel::Save() {
    SaveRecording(audio_.store, audio_.player, hooks_.chooseSavePath, SaveTexts(context_.language),
                  context_.messages);
    // Repainted whatever the outcome, also when the chooser returned no path.
    record_->update();
}

void ControlPanel::OpenMetronome() {
    // A reference to the options shared with the metronome, not a copy. They are loaded from the
    // settings, the window is opened, and whatever they hold when Open returns is stored back.
    MetronomeOptions& metronome = audio_.metronomeOptions;
    metronome.tempo = context_.settings.MetronomeTempo();
    metronome.meter = context_.settings.MetronomeRhythm();
    metronome.volumePercent = context_.settings.MetronomeVolume();
    context_.tools.Open(Tool::Metronome, this);
    context_.settings.SetMetronomeTempo(metronome.tempo);
    context_.settings.SetMetronomeRhythm(metronome.meter);
    context_.settings.SetMetronomeVolume(metronome.volumePercent);
}

void ControlPanel::RunParameters() {
    // Without a dialog nothing is touched, the same as if it had been cancelled.
    if (!hooks_.runParameterDialog)
        return;
    ParameterDialogResult result = hooks_.runParameterDialog();
    // Default restores the factory values and shows the dialog again; the store keeps its size.
    while (result == ParameterDialogResult::Default) {
        // Applied and stored at once, so Default followed by Cancelled keeps the factory values;
        // cancelling does not bring the earlier ones back.
        RestoreDefaultParameters(context_.setup, audio_.options);
        context_.settings.SetAudio(audio_.options);
        result = hooks_.runParameterDialog();
    }
    if (result != ParameterDialogResult::Accepted)
        return;
    context_.settings.SetAudio(audio_.options);
    // The accepted parameters can change what the meter's face and the string buttons show, so the
    // face is marked for rebuilding before the repaint is asked for.
    meter_->RequestFaceRebuild();
    meter_->update();
    inner_->update();
    outer_->update();
}

void ControlPanel::RepaintLampWhileRecording() {
    // The timer keeps running from the first show on, so outside a recording each tick must cost
    // no repaint.
    if (audio_.store.RecordingOn())
        record_->update();
}

}  // namespace tonvara
