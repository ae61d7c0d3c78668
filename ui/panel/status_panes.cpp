/*
 * Builds a row of labels and keeps them current by two routes. Setup changes rewrite the mode and
 * reference labels, while each analysis pass goes through FollowPass, which gathers a snapshot of
 * what is heard and touches the labels only when it differs from the one last shown. The
 * constructor runs both routes once before subscribing, so the labels have text before any
 * notification comes.
 */
#include "ui/panel/status_panes.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "music/key.h"
#include "ui/common/profile_text.h"
#include "ui/common/ui_text.h"

namespace tonvara {
namespace {

// A long file or device name is shortened in its middle rather than pushing the version away.
constexpr int kLongestHeardPixels = 320;
const QColor kRecordingRed(200, 0, 0);

// Keeps the last path component only: "/music/a.wav" gives "a.wav".
QString FileName(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName();
}

}  // namespace

StatusPanes::StatusPanes(StatusAudio audio, AppContext& context, QWidget* parent)
    : QWidget(parent),
      audio_(audio),
      context_(context),
      heard_(new QLabel(this)),
      mode_(new QLabel(this)),
      reference_(new QLabel(this)),
      recording_(new QLabel(UiText(TextId::StatusRecording, context.language), this)) {
    setObjectName("statusPanes");
    heard_->setObjectName("heardPane");
    mode_->setObjectName("modePane");
    reference_->setObjectName("referencePane");
    recording_->setObjectName("recordingPane");
    QPalette red = recording_->palette();
    red.setColor(QPalette::WindowText, kRecordingRed);
    recording_->setPalette(red);
    recording_->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    bool first = true;
    for (QLabel* pane : {heard_, mode_, reference_, recording_}) {
        if (!first) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            row->addWidget(line);
        }
        first = false;
        row->addWidget(pane);
    }
    ShowSetup();
    FollowPass(AudioSource::Microphone);
    // Both callbacks capture this. Their subscription objects are the last members declared, so
    // they are destroyed before the state the callbacks use.
    setupFollowed_ = context_.setup.Subscribe([this](SetupField changed) {
        if (changed == SetupField::Mode || changed == SetupField::Key ||
            changed == SetupField::Profile)
            ShowSetup();
    });
    passes_ =
        audio_.passes.Subscribe([this](const AnalysisPass& pass) { FollowPass(pass.source); });
}

void StatusPanes::ShowSetup() {
    const PlayerSetup& setup = context_.setup;
    mode_->setText(UiText(
        setup.Mode() == AnalysisMode::Precision ? TextId::StatusPrecision : TextId::StatusClassic,
        context_.language));
    reference_->setText(UiText(KeyEntry(setup.Key())) + QStringLiteral(" · ") +
                        ProfileName(setup.Profile(), context_.language));
}

void StatusPanes::FollowPass(AudioSource source) {
    const SourceSelection& selection = audio_.selection;
    // A file name enters the snapshot only for the source whose text names it, so choosing another
    // file while the recording plays back leaves the snapshot equal and the labels alone.
    HeardState now{source, audio_.options.inputDevice,
                   source == AudioSource::File ? selection.PlayedFile() : std::string(),
                   source == AudioSource::Microphone ? selection.PlayedAlongWith() : std::string(),
                   audio_.store.RecordingOn()};
    // A default HeardState equals a microphone pass with no named input, no file and no recording.
    // Without shownOnce_ the constructor's own call could return here and leave the heard label
    // empty.
    if (shownOnce_ && now == shown_)
        return;
    shown_ = std::move(now);
    shownOnce_ = true;
    const UiLanguage language = context_.language;
    QString text;
    switch (shown_.source) {
        case AudioSource::File:
            text = UiText(TextId::StatusFile, language, {FileName(shown_.file)});
            break;
        case AudioSource::Recording:
            text = UiText(TextId::StatusRecordingPlayback, language);
            break;
        case AudioSource::Microphone:
            text = shown_.input.empty() ? UiText(TextId::StatusMicrophone, language)
                                        : UiText(TextId::StatusMicrophoneNamed, language,
                                                 {QString::fromStdString(shown_.input)});
            // Wraps the microphone text just chosen, so a named input and the file played along
            // with both appear.
            if (!shown_.alongWith.empty())
                text =
                    UiText(TextId::StatusAlongWith, language, {text, FileName(shown_.alongWith)});
            break;
    }
    // The tooltip keeps the full text, since the label may lose its middle.
    heard_->setToolTip(text);
    heard_->setText(heard_->fontMetrics().elidedText(text, Qt::ElideMiddle, kLongestHeardPixels));
    recording_->setVisible(shown_.recording);
}

}  // namespace tonvara
