/*
 * Shows the player's settings in a fixed-size dialog and writes the user's choices back. A4 and
 * the analysis mode go into setup_ as soon as they change, and nothing here restores them on
 * cancelling. Tuning, record time, repeating and input are written only in accept. The controls
 * must be built before the lists are filled, and the lists filled before they are widened to their
 * entries. shownRecordTime_ and shownInput_ keep what was first displayed, so that accept calls
 * the matching hooks only for a real change.
 */
#include "ui/tools/parameter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "audio/record_time.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "platform/audio_device.h"
#include "ui/common/a4_spinner.h"
#include "ui/common/dialog_units.h"
#include "ui/common/ui_text.h"
#include "ui/tools/mic_volume_dialog.h"

namespace tonvara {
namespace {

// Widens a list too narrow for its longest entry (the template was drawn for a narrower font),
// up to `rightEdge`; returns by how much.
int WidenToEntries(QComboBox& box, int rightEdge) {
    // With this policy the size hint follows the longest entry, so the box must already be filled.
    box.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A box at x 20, 100 wide, with a hint of 150 and a right edge of 150 may become 130 wide and
    // grows by 30. A smaller hint gives a growth of 0, so a box is never narrowed.
    const int wanted = std::min(box.sizeHint().width(), rightEdge - box.x());
    const int grow = std::max(0, wanted - box.width());
    box.resize(box.width() + grow, box.height());
    return grow;
}

QString NoteName(int index) {
    const std::string_view name = NoteDisplayName(index);
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

QString OpenStringEntry(int entry, UiLanguage language) {
    // List entries count from 0 while tunings count from kLowestOpenStringOffset. FillLists
    // subtracts the same offset and accept adds it back.
    const int k = entry + kLowestOpenStringOffset;
    const OpenStrings open = TunedStrings(k);
    QString text = UiText(TextId::StringListInnerPrefix, language) + NoteName(open.inner) +
                   QStringLiteral(" - ") + UiText(TextId::StringListOuterPrefix, language) +
                   NoteName(open.outer);
    if (k == kErhuTuning) {
        text += UiText(TextId::StringListErhuMark, language);
    } else if (k == kZhonghuTuning) {
        text += UiText(TextId::StringListZhonghuMark, language);
    }
    return text;
}

ParameterDialog::ParameterDialog(PlayerSetup& setup, AudioOptions& options,
                                 AudioDeviceFactory& devices, ParameterHooks hooks,
                                 UiLanguage language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      setup_(setup),
      options_(options),
      devices_(devices),
      hooks_(std::move(hooks)),
      language_(language) {
    // hooks_ is the dialog's own copy, so a lambda that captures this does not outlive the dialog
    // through the caller's hooks. input_ does not exist yet at this point; it is read only when
    // the button is clicked.
    if (!hooks_.runMicVolume) {
        // On the input chosen in this dialog, even before OK.
        hooks_.runMicVolume = [this](QWidget* owner) {
            MicVolumeDialog(devices_.CreateMixer(), language_,
                            {.initialSource = input_->currentData().toString().toStdString(),
                             .onLevelSet = hooks_.rememberLevel,
                             .heardSource = hooks_.heardInput ? hooks_.heardInput() : "",
                             .heardPeak = hooks_.heardPeak},
                            owner)
                .exec();
        };
    }
    setWindowTitle(UiText(TextId::ParameterCaption, language_));
    BuildControls();
    FillLists();
    const DialogUnits units(fontMetrics());
    // The open-string frame may grow into the free space below the buttons.
    const int grow = WidenToEntries(*strings_, units.X(252 - 11));
    stringsFrame_->resize(stringsFrame_->width() + grow, stringsFrame_->height());
    // Stops just before the repeating box, which begins at 102 units.
    WidenToEntries(*recordTime_, units.X(100));
    repeating_->setChecked(options_.recRepeating != 0);

    // Set before the signal is connected, so ApplyA4 runs once at the start, by the explicit call
    // below.
    a4_->setValue(A4Spinner::PositionFor(setup_.FreqOfA4()));
    // The field and the reference agree from the start, as after any step.
    ApplyA4();
    connect(a4_, &QSpinBox::valueChanged, this, &ParameterDialog::ApplyA4);
    // Also set before connecting, so that showing the current mode does not write it back to
    // setup_.
    precision_->setChecked(setup_.Mode() == AnalysisMode::Precision);
    // Like A4, the mode is tried by ear while the dialog is open, so it changes at once.
    connect(precision_, &QCheckBox::toggled, this, [this](bool on) {
        setup_.SetMode(on ? AnalysisMode::Precision : AnalysisMode::Classic);
    });
    // Closes with its own result and bypasses accept, so nothing chosen in the lists is stored.
    connect(default_, &QPushButton::clicked, this, [this] { done(kParameterDefaultResult); });
    connect(micVolume_, &QPushButton::clicked, this, [this] { hooks_.runMicVolume(this); });
    connect(ok_, &QPushButton::clicked, this, &ParameterDialog::accept);
}

ParameterDialog::~ParameterDialog() = default;

void ParameterDialog::BuildControls() {
    const DialogUnits units(fontMetrics());
    setFixedSize(units.X(259), units.Y(180));
    // Group frames first, so the controls they frame lie above them.
    const auto group = [this, &units](TextId title, QRect place) {
        auto* box = new QGroupBox(UiText(title, language_), this);
        box->setGeometry(place);
        return box;
    };
    group(TextId::ParameterFrequencyOfA4, units.Rect(7, 7, 79, 33));
    // Kept, unlike the other frames, because the constructor widens it together with its list.
    stringsFrame_ = group(TextId::ParameterOpenStringTuning, units.Rect(7, 49, 156, 32));
    group(TextId::ParameterRecordTime, units.Rect(7, 93, 156, 34));
    group(TextId::ParameterInput, units.Rect(7, 137, 245, 32));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName("ok");
    ok_->setGeometry(units.Rect(187, 7, 65, 16));
    ok_->setDefault(true);
    default_ = new QPushButton(UiText(TextId::ParameterDefault, language_), this);
    default_->setObjectName("default");
    default_->setGeometry(units.Rect(187, 25, 65, 16));
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key from OK while focused.
    default_->setAutoDefault(false);
    micVolume_ = new QPushButton(UiText(TextId::ParameterSetMicVolume, language_), this);
    micVolume_->setObjectName("setMicVolume");
    micVolume_->setGeometry(units.Rect(97, 25, 71, 17));
    micVolume_->setAutoDefault(false);

    a4_ = new A4Spinner(this);
    a4_->setObjectName("a4");
    a4_->setGeometry(units.Rect(16, 20, 43, 13));
    auto* hz = new QLabel(QStringLiteral("Hz"), this);
    hz->setGeometry(units.Rect(68, 20, 12, 13));

    strings_ = new QComboBox(this);
    strings_->setObjectName("openStrings");
    PlaceDropDown(*strings_, units.Rect(18, 62, 134, 125));
    recordTime_ = new QComboBox(this);
    recordTime_->setObjectName("recordTime");
    PlaceDropDown(*recordTime_, units.Rect(22, 106, 59, 55));
    repeating_ = new QCheckBox(UiText(TextId::ParameterRepeating, language_), this);
    repeating_->setObjectName("repeating");
    repeating_->setGeometry(units.Rect(102, 106, 54, 14));
    precision_ = new QCheckBox(UiText(TextId::ParameterPrecisionAnalysis, language_), this);
    precision_->setObjectName("precision");
    precision_->setGeometry(units.Rect(170, 108, 82, 14));
    input_ = new QComboBox(this);
    input_->setObjectName("input");
    PlaceDropDown(*input_, units.Rect(18, 150, 223, 80));
    // Each frame's caption names the control inside it for a screen reader.
    for (const auto& [control, caption] :
         {std::pair<QWidget*, TextId>{a4_, TextId::ParameterFrequencyOfA4},
          {strings_, TextId::ParameterOpenStringTuning},
          {recordTime_, TextId::ParameterRecordTime},
          {input_, TextId::ParameterInput}}) {
        control->setAccessibleName(UiText(caption, language_));
    }
    // Tab reads the dialog as it is read, row by row from the top: A4 and its neighbours first,
    // not the buttons the controls were made after.
    QWidget* const order[] = {a4_,         micVolume_, ok_,        default_, strings_,
                              recordTime_, repeating_, precision_, input_};
    // Each call links one pair, so the pairs chained in ascending order give the whole sequence.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ParameterDialog::FillLists() {
    for (int entry = 0; entry < kOpenStringEntries; ++entry) {
        strings_->addItem(OpenStringEntry(entry, language_));
    }
    // The inverse of the mapping in OpenStringEntry: the lowest tuning is entry 0.
    strings_->setCurrentIndex(setup_.Tuning() - kLowestOpenStringOffset);

    // Every language but English gets the Cjk labels.
    const LabelScript script =
        language_ == UiLanguage::English ? LabelScript::English : LabelScript::Cjk;
    for (int index = 0; index < kRecordTimeCount; ++index) {
        recordTime_->addItem(QString::fromStdString(RecordTimeLabel(index, script)));
    }
    // A stored index beyond the table is shown as the entry the store was sized for.
    shownRecordTime_ = ClampRecordTimeIndex(options_.recTimeIndex);
    // shownRecordTime_ holds the clamped index, so a stored index beyond the table is left as it
    // is on OK unless the user picks another entry.
    recordTime_->setCurrentIndex(shownRecordTime_);

    // The default input is entry 0 and carries an empty source name. It must stay first, because a
    // search that finds nothing returns -1, which is raised to 0 below.
    input_->addItem(UiText(TextId::ParameterInputDefault, language_), QString());
    const std::unique_ptr<CaptureMixer> mixer = devices_.CreateMixer();
    mixer->EnumerateCaptureMixers();
    // The two name lists run in parallel: the device name is what the user reads, the source name
    // at the same index is the data that identifies the input.
    for (std::size_t i = 0; i < mixer->DeviceNames().size(); ++i) {
        input_->addItem(QString::fromStdString(mixer->DeviceNames()[i]),
                        QString::fromStdString(mixer->SourceNames()[i]));
    }
    // A source that is gone shows as the default, which capture fell back to.
    shownInput_ = std::max(0, input_->findData(QString::fromStdString(options_.inputDevice)));
    input_->setCurrentIndex(shownInput_);
}

void ParameterDialog::ApplyA4() {
    setup_.SetFreqOfA4(a4_->Hz());
}

void ParameterDialog::accept() {
    setup_.SetTuning(strings_->currentIndex() + kLowestOpenStringOffset);
    if (recordTime_->currentIndex() != shownRecordTime_) {
        // Stored before the hook runs, since resizeStore is given no argument to tell it the new
        // choice.
        options_.recTimeIndex = recordTime_->currentIndex();
        hooks_.resizeStore();
    }
    options_.recRepeating = repeating_->isChecked() ? 1 : 0;
    // A stored source that is missing shows as the default. Leaving it so calls no hook, which
    // means that OK alone does not replace the user's earlier choice.
    if (input_->currentIndex() != shownInput_) {
        hooks_.selectInput(input_->currentData().toString().toStdString());
    }
    // Comes last, so that all the settings are in place before exec returns to the caller.
    QDialog::accept();
}

ParameterDialogResult RunParameterDialog(PlayerSetup& setup, AudioOptions& options,
                                         AudioDeviceFactory& devices, const ParameterHooks& hooks,
                                         UiLanguage language, QWidget* owner) {
    ParameterDialog dialog(setup, options, devices, hooks, language, owner);
    // kParameterDefaultResult must differ from QDialog::Rejected too, or cancelling would be taken
    // for a press of the default button.
    switch (dialog.exec()) {
        case QDialog::Accepted:
            return ParameterDialogResult::Accepted;
        case kParameterDefaultResult:
            return ParameterDialogResult::Default;
        default:
            return ParameterDialogResult::Cancelled;
    }
}

}  // namespace tonvara
