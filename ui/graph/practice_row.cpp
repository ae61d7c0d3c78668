#include "ui/graph/practice_row.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <initializer_list>

#include "app/core/app_context.h"
#include "music/drone_note.h"
#include "music/scala_scale.h"
#include "music/string_mode.h"
#include "ui/common/flow_layout.h"
#include "ui/common/profile_text.h"
#include "ui/common/ui_text.h"
#include "ui/graph/custom_profile_dialog.h"

namespace tonvara {
namespace {

// The profile box's entries carry their kind; the last opens a Scala file.
constexpr int kChooseFile = -1;

}  // namespace

PracticeRow::PracticeRow(AppContext& context, DroneHooks drone, QWidget* parent)
    : QWidget(parent),
      context_(context),
      drone_(std::move(drone)),
      stringModeBox_(new QComboBox(this)),
      profileBox_(new QComboBox(this)),
      editCustom_(new QPushButton(UiText(TextId::ProfileEditCustom, context.language), this)),
      droneButton_(new QPushButton(UiText(TextId::BarDrone, context.language), this)),
      droneSource_(new QComboBox(this)),
      droneOctave_(new QComboBox(this)),
      droneVolume_(new QSlider(Qt::Horizontal, this)),
      chooseFile_([this](QWidget* owner) {
          return QFileDialog::getOpenFileName(owner, QString(), QString(),
                                              UiText(TextId::ScalaFileFilter, context_.language));
      }),
      editTable_([this](StepOffsets& offsets, QWidget* owner) {
          CustomProfileDialog dialog(offsets, context_.language, owner);
          if (dialog.exec() != QDialog::Accepted) {
              return false;
          }
          offsets = dialog.Offsets();
          return true;
      }) {
    setObjectName("practiceRow");
    stringModeBox_->setObjectName("stringModeBox");
    // "1–5" and the rest read the same in every language; a key whose open strings are not
    // both in the scale shows no mode.
    for (StringMode mode : kStringModes) {
        const std::string_view name = StringModeName(mode);
        stringModeBox_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                static_cast<int>(mode));
    }
    profileBox_->setObjectName("profileBox");
    editCustom_->setObjectName("editCustomButton");
    droneButton_->setObjectName("droneButton");
    droneButton_->setCheckable(true);
    droneSource_->setObjectName("droneSourceBox");
    droneOctave_->setObjectName("droneOctaveBox");
    droneVolume_->setObjectName("droneVolumeSlider");
    droneVolume_->setRange(0, 100);
    droneVolume_->setFixedWidth(90);

    // "1" and "5" are the degrees, named as everywhere else.
    droneSource_->addItem(QStringLiteral("1"));
    droneSource_->addItem(QStringLiteral("5"));
    droneSource_->addItem(UiText(TextId::DroneInnerString, context.language));
    droneSource_->addItem(UiText(TextId::DroneOuterString, context.language));
    for (int octave = kLowestDroneOctave; octave <= kHighestDroneOctave; ++octave) {
        droneOctave_->addItem(QString::number(octave), octave);
    }

    QFont labelFont = font();
    labelFont.setWeight(QFont::Bold);
    QPalette labelPalette = palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    auto label = [&](TextId id) {
        auto* text = new QLabel(UiText(id, context.language), this);
        text->setFont(labelFont);
        text->setPalette(labelPalette);
        text->setForegroundRole(QPalette::WindowText);
        return text;
    };
    // Each label names the control after it for a screen reader; the drone's note has no label
    // on the screen, where the Drone button before it says what it is.
    auto labelFor = [&](TextId id, QWidget* control) {
        QLabel* text = label(id);
        text->setBuddy(control);
        return text;
    };
    droneSource_->setAccessibleName(UiText(TextId::DroneNote, context.language));
    // Three groups, each kept together, side by side where the bar is wide enough and on lines
    // of their own where it is not.
    auto group = [this](std::initializer_list<QWidget*> members) {
        auto* together = new QWidget(this);
        auto* row = new QHBoxLayout(together);
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget* member : members)
            row->addWidget(member);
        return together;
    };
    auto* layout = new FlowLayout(this, 12, 4);
    layout->addWidget(group({labelFor(TextId::BarStringMode, stringModeBox_), stringModeBox_}));
    layout->addWidget(group({labelFor(TextId::BarProfile, profileBox_), profileBox_, editCustom_}));
    layout->addWidget(
        group({droneButton_, droneSource_, labelFor(TextId::DroneOctave, droneOctave_),
               droneOctave_, labelFor(TextId::DroneVolume, droneVolume_), droneVolume_}));
    // A Scala file's name is added once the bar is up: the box grows to show it whole.
    profileBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Without an engine to sound it (a test's bar, say) there is no drone.
    const bool canDrone = drone_.sound && drone_.silence && drone_.setVolume;
    for (QWidget* control :
         std::initializer_list<QWidget*>{droneButton_, droneSource_, droneOctave_, droneVolume_}) {
        control->setEnabled(canDrone);
    }

    connect(stringModeBox_, &QComboBox::activated, this, [this](int index) {
        context_.setup.SetStringMode(
            static_cast<StringMode>(stringModeBox_->itemData(index).toInt()));
    });
    connect(profileBox_, &QComboBox::activated, this, &PracticeRow::OnProfileChosen);
    connect(editCustom_, &QPushButton::clicked, this, &PracticeRow::OnEditCustom);
    connect(droneButton_, &QPushButton::toggled, this, &PracticeRow::OnDroneToggled);
    connect(droneSource_, &QComboBox::activated, this, &PracticeRow::OnDroneChoiceChanged);
    connect(droneOctave_, &QComboBox::activated, this, &PracticeRow::OnDroneChoiceChanged);
    connect(droneVolume_, &QSlider::valueChanged, this, &PracticeRow::OnDroneChoiceChanged);
    Synchronise();
    setupFollowed_ = context_.setup.Subscribe([this](SetupField changed) { FollowSetup(changed); });
}

std::vector<QWidget*> PracticeRow::TabStops() const {
    return {stringModeBox_, profileBox_,  editCustom_, droneButton_,
            droneSource_,   droneOctave_, droneVolume_};
}

void PracticeRow::Synchronise() {
    ShowStringMode();
    const IntonationProfile& profile = context_.setup.Profile();
    const QSignalBlocker blockProfile(profileBox_);
    profileBox_->clear();
    for (ProfileKind kind :
         {ProfileKind::Equal, ProfileKind::Pythagorean, ProfileKind::Just, ProfileKind::Custom}) {
        const IntonationProfile shown = kind == ProfileKind::Custom
                                            ? IntonationProfile::Custom({})
                                            : *IntonationProfile::Named(ProfileKindName(kind));
        profileBox_->addItem(ProfileName(shown, context_.language), static_cast<int>(kind));
    }
    if (profile.Kind() == ProfileKind::Scala) {
        profileBox_->addItem(ProfileName(profile, context_.language),
                             static_cast<int>(ProfileKind::Scala));
    }
    profileBox_->addItem(UiText(TextId::ProfileScalaFile, context_.language), kChooseFile);
    profileBox_->setCurrentIndex(profileBox_->findData(static_cast<int>(profile.Kind())));
    profileBox_->setToolTip(profile.Kind() == ProfileKind::Scala
                                ? QString::fromStdString(profile.Source())
                                : QString());

    const DroneChoice& choice = context_.setup.Drone();
    const QSignalBlocker blockSource(droneSource_);
    const QSignalBlocker blockOctave(droneOctave_);
    const QSignalBlocker blockVolume(droneVolume_);
    const QSignalBlocker blockButton(droneButton_);
    droneSource_->setCurrentIndex(static_cast<int>(choice.source));
    droneOctave_->setCurrentIndex(droneOctave_->findData(choice.octave));
    droneVolume_->setValue(choice.volumePercent);
    droneButton_->setChecked(droneOn_);
}

void PracticeRow::ShowStringMode() {
    const std::optional<StringMode> mode = context_.setup.OpenStringMode();
    const QSignalBlocker block(stringModeBox_);
    stringModeBox_->setCurrentIndex(mode ? stringModeBox_->findData(static_cast<int>(*mode)) : -1);
    stringModeBox_->setToolTip(
        UiText(mode ? TextId::StringModeTip : TextId::StringModeNone, context_.language));
    stringModeBox_->setAccessibleDescription(stringModeBox_->toolTip());
}

void PracticeRow::Retune() {
    if (droneOn_ && drone_.sound) {
        const PlayerSetup& setup = context_.setup;
        drone_.sound(DroneFrequency(setup.Degrees(), setup.Tuning(), setup.Drone()));
    }
}

void PracticeRow::FollowSetup(SetupField changed) {
    if (changed == SetupField::Profile) {
        Synchronise();
    }
    // The mode is the key's and the tuning's.
    if (changed == SetupField::Key || changed == SetupField::Tuning) {
        ShowStringMode();
    }
    // The row's own controls made a change of the drone, and show it already.
    if (changed == SetupField::Drone && drone_.setVolume) {
        drone_.setVolume(context_.setup.Drone().volumePercent / 100.0);
    }
    // What the drone's note is made of.
    if (changed == SetupField::A4 || changed == SetupField::Key || changed == SetupField::Profile ||
        changed == SetupField::Tuning || changed == SetupField::Drone) {
        Retune();
    }
}

void PracticeRow::ApplyProfile(const IntonationProfile& profile) {
    context_.setup.SetProfile(profile);
    // The same profile again changes nothing, but the box may show another entry meanwhile.
    Synchronise();
}

void PracticeRow::OnProfileChosen(int index) {
    const int kind = profileBox_->itemData(index).toInt();
    if (kind == kChooseFile) {
        const QString path = chooseFile_(window());
        if (path.isEmpty()) {
            // The box already shows the file entry the user clicked; this returns it to the
            // profile in use.
            Synchronise();
            return;
        }
        std::string error;
        const std::optional<IntonationProfile> scale = ReadScalaProfile(path.toStdString(), error);
        if (!scale) {
            // One message, and the profile in use stays.
            context_.messages.Error(
                std::string(Text(TextId::ProfileCannotBeUsed, context_.language)) + "\n" +
                path.toStdString() + ": " + error);
            Synchronise();
            return;
        }
        ApplyProfile(*scale);
        return;
    }
    switch (static_cast<ProfileKind>(kind)) {
        case ProfileKind::Custom:
            // Uses the player's stored offsets, not the empty ones that served to name the entry.
            ApplyProfile(IntonationProfile::Custom(context_.settings.CustomOffsets()));
            break;
        case ProfileKind::Scala:
            break;  // the file in use
        default:
            // Equal, Pythagorean and Just arrive here. They are the remaining kinds Synchronise
            // lists, and it dereferences the same Named lookup for them.
            ApplyProfile(
                *IntonationProfile::Named(ProfileKindName(static_cast<ProfileKind>(kind))));
            break;
    }
}

// Starts from the stored custom offsets even when another profile is in use. Accepting the table
// switches to the custom profile; cancelling leaves the current one alone.
void PracticeRow::OnEditCustom() {
    StepOffsets offsets = context_.settings.CustomOffsets();
    if (editTable_(offsets, window())) {
        ApplyProfile(IntonationProfile::Custom(offsets));
    }
}

void PracticeRow::OnDroneToggled(bool on) {
    droneOn_ = on;
    if (!on) {
        if (drone_.silence) {
            drone_.silence();
        }
        return;
    }
    // The row's choices, as the player left them, sound from the start.
    if (drone_.setVolume) {
        drone_.setVolume(context_.setup.Drone().volumePercent / 100.0);
    }
    Retune();
}

void PracticeRow::OnDroneChoiceChanged() {
    DroneChoice choice;
    choice.source = static_cast<DroneSource>(std::max(0, droneSource_->currentIndex()));
    choice.octave = droneOctave_->currentData().toInt();
    choice.volumePercent = droneVolume_->value();
    // The row follows the change like everyone else: the volume and the note.
    context_.setup.SetDrone(choice);
}

}  // namespace tonvara
