#include "ui/control_bar.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>

#include <array>
#include <string_view>

#include "app/app_context.h"
#include "app/meter_face.h"
#include "music/key.h"
#include "setup/player_setup.h"
#include "ui/dialog_units.h"
#include "ui/full_screen_dialog.h"
#include "ui/graph_view_control.h"
#include "ui/profile_text.h"
#include "ui/ui_text.h"

namespace tonvara {
namespace {

constexpr int kAutoHidePeriodMs = 1000;
// The bar hides at the first tick after this many ticks away, 10 to 11 seconds after the
// pointer left it.
constexpr int kAwayTicksBeforeHiding = 10;

constexpr std::array<const char*, 7> kAmplitudeEntries = {"#",     "##",     "###",    "####",
                                                          "#####", "######", "#######"};
constexpr std::array<const char*, 3> kNotationEntries = {"1 2 3 4 5", "do re mi fa so",
                                                         "c d e f g"};

template <typename Entries>
QComboBox* MakeBox(const Entries& entries, const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const std::string_view entry : entries) {
        box->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    box->setCurrentIndex(-1);  // the view synchronises the boxes before the bar is first shown
    return box;
}

// Entry i is key i, so the box index is the setup's key.
std::array<std::string_view, kKeyCount> KeyEntries() {
    std::array<std::string_view, kKeyCount> entries;
    for (int key = 0; key < kKeyCount; ++key) {
        entries[key] = KeyEntry(key);
    }
    return entries;
}

// Wide enough for the button's text and the style's margins, but without the least width some
// styles give every push button (80 pixels in Fusion), which pushed the row past the graph's
// edge at the default window width.
int FittingWidth(const QPushButton& button) {
    const QStyle& style = *button.style();
    const int margin = style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                       style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return button.fontMetrics().horizontalAdvance(button.text()) + 2 * margin;
}

}  // namespace

ControlBar::ControlBar(GraphViewControl* view, AppContext& context, QWidget* parent,
                       DroneHooks drone)
    : QWidget(parent),
      view_(view),
      context_(context),
      keyBox_(MakeBox(KeyEntries(), "keyBox", this)),
      amplitudeBox_(MakeBox(kAmplitudeEntries, "amplitudeBox", this)),
      notationBox_(MakeBox(kNotationEntries, "notationBox", this)),
      pointer_([]() -> std::optional<QPoint> { return QCursor::pos(); }) {
    setObjectName("setBar");
    hide();
    autoHideTimer_.start(kAutoHidePeriodMs, this);

    // The bar covers the graph with a background of its own: drawn straight over the graph its
    // labels printed over the string captions, and the graph's markers showed between the boxes.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    // Bold blue labels.
    QFont labelFont = font();
    labelFont.setWeight(QFont::Bold);
    QPalette labelPalette = palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    auto makeLabel = [&](TextId id, const char* name) {
        auto* label = new QLabel(UiText(id, context_.language), this);
        label->setObjectName(name);
        label->setFont(labelFont);
        label->setPalette(labelPalette);
        // Under a scroll area's viewport the inherited roles would pick the Text colour.
        label->setForegroundRole(QPalette::WindowText);
        return label;
    };
    QLabel* keyLabel = makeLabel(TextId::BarKey, "keyLabel");
    QLabel* amplitudeLabel = makeLabel(TextId::BarAmplitude, "amplitudeLabel");
    QLabel* notationLabel = makeLabel(TextId::BarNotation, "notationLabel");
    // Each label names its box for a screen reader.
    keyLabel->setBuddy(keyBox_);
    amplitudeLabel->setBuddy(amplitudeBox_);
    notationLabel->setBuddy(notationBox_);

    auto makeButton = [this](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        return button;
    };
    mp3_ = makeButton(QStringLiteral("MP3"), "mp3Button");
    QPushButton* threeD = makeButton(QStringLiteral("3D"), "threeDButton");
    QPushButton* fullScreen =
        makeButton(UiText(TextId::BarFullScreen, context_.language), "fullScreenButton");
    training_ = makeButton(UiText(TextId::BarScaleTraining, context_.language), "trainingButton");
    practiceRow_ = new PracticeRow(context_, std::move(drone), this);
    practice_ = makeButton(UiText(TextId::BarPractice, context_.language), "practiceButton");
    pieces_ = makeButton(UiText(TextId::BarPieces, context_.language), "piecesButton");

    const DialogUnits du(fontMetrics());
    // Labels may need more room than the original template gave them (bold CJK text), so
    // they get their text's width when that is larger.
    auto placeLabel = [&](QLabel* label, QRect rect) {
        rect.setWidth(std::max(rect.width(), label->sizeHint().width()));
        rect.setHeight(std::max(rect.height(), label->sizeHint().height()));
        label->setGeometry(rect);
    };
    placeLabel(keyLabel, du.Rect(7, 8, 44, 8));
    placeLabel(amplitudeLabel, du.Rect(71, 8, 57, 8));
    placeLabel(notationLabel, du.Rect(135, 8, 51, 8));
    // A drop-down list's template height includes its open list; the closed box is one line.
    auto placeBox = [&](QComboBox* box, QRect rect) {
        rect.setHeight(box->sizeHint().height());
        box->setGeometry(rect);
    };
    placeBox(keyBox_, du.Rect(7, 17, 56, 72));
    placeBox(amplitudeBox_, du.Rect(71, 17, 57, 72));
    placeBox(notationBox_, du.Rect(135, 17, 68, 58));
    // Buttons keep their left edges and grow to fit their text; the row shifts right as needed.
    int nextFree = 0;
    auto placeButton = [&](QPushButton* button, QRect rect) {
        rect.moveLeft(std::max(rect.left(), nextFree));
        rect.setWidth(std::max(rect.width(), FittingWidth(*button)));
        rect.setHeight(std::max(rect.height(), button->sizeHint().height()));
        button->setGeometry(rect);
        nextFree = rect.right() + 1 + du.X(2);
    };
    placeButton(mp3_, du.Rect(216, 7, 25, 12));
    placeButton(threeD, du.Rect(243, 7, 25, 12));
    placeButton(fullScreen, du.Rect(271, 7, 46, 12));
    placeButton(training_, du.Rect(320, 7, 52, 12));
    // The practice window's button goes under scale training's, where the boxes' row leaves
    // room: the row of buttons is as wide as a narrow graph already.
    const int rowEnd = nextFree;
    QRect underTraining = du.Rect(320, 21, 52, 12);
    underTraining.moveTopLeft({training_->geometry().left(), training_->geometry().bottom() + 2});
    nextFree = 0;
    placeButton(practice_, underTraining);
    placeButton(pieces_, QRect(nextFree, underTraining.top(), underTraining.width(),
                               underTraining.height()));
    nextFree = std::max(nextFree, rowEnd);
    // The intonation profile and the drone: a row of their own under everything else.
    const int rowTop = std::max(du.Y(34), practice_->geometry().bottom() + du.Y(2));
    practiceRow_->setGeometry(du.X(7), rowTop, practiceRow_->sizeHint().width(),
                              practiceRow_->sizeHint().height());
    resize(std::max({du.X(483), nextFree, practiceRow_->geometry().right() + du.X(7)}),
           rowTop + practiceRow_->sizeHint().height() + du.Y(3));

    connect(keyBox_, &QComboBox::activated, this, &ControlBar::OnKeyChosen);
    connect(amplitudeBox_, &QComboBox::activated, this, &ControlBar::OnAmplitudeChosen);
    connect(notationBox_, &QComboBox::activated, this, &ControlBar::OnNotationChosen);
    connect(mp3_, &QPushButton::clicked, this, [this] { OpenTool(Tool::Player); });
    connect(threeD, &QPushButton::clicked, this, &ControlBar::OnThreeD);
    connect(fullScreen, &QPushButton::clicked, this, &ControlBar::OnFullScreen);
    connect(training_, &QPushButton::clicked, this, [this] { OpenTool(Tool::ScaleTraining); });
    connect(practice_, &QPushButton::clicked, this, [this] { OpenTool(Tool::Practice); });
    connect(pieces_, &QPushButton::clicked, this, [this] { OpenTool(Tool::Pieces); });
    // A key set elsewhere (a string mode in the row below, say) shows in the key box at once.
    setupFollowed_ = context_.setup.Subscribe([this](SetupField changed) {
        if (changed == SetupField::Key)
            keyBox_->setCurrentIndex(context_.setup.Key());
    });
}

ControlBar::~ControlBar() = default;

void ControlBar::Synchronise() {
    if (view_ == nullptr) {
        return;
    }
    // An index with no entry leaves its box without a selection.
    keyBox_->setCurrentIndex(context_.setup.Key());
    amplitudeBox_->setCurrentIndex(view_->AmplitudeIndex());
    notationBox_->setCurrentIndex(view_->Notation());
    practiceRow_->Synchronise();
}

void ControlBar::showEvent(QShowEvent* event) {
    // A tool that has no opener in this program does not exist yet.
    mp3_->setEnabled(context_.tools.Has(Tool::Player));
    training_->setEnabled(context_.tools.Has(Tool::ScaleTraining));
    practice_->setEnabled(context_.tools.Has(Tool::Practice));
    pieces_->setEnabled(context_.tools.Has(Tool::Pieces));
    QWidget::showEvent(event);
}

void ControlBar::SetPointerSource(PointerSource source) {
    pointer_ = std::move(source);
}

void ControlBar::timerEvent(QTimerEvent* event) {
    if (event->timerId() == autoHideTimer_.timerId()) {
        OnAutoHideTick();
    } else {
        QWidget::timerEvent(event);
    }
}

void ControlBar::OnAutoHideTick() {
    if (!isVisible()) {
        awayTicks_ = 0;
        return;
    }
    const std::optional<QPoint> global = pointer_();
    if (!global) {
        return;
    }
    if (rect().contains(mapFromGlobal(*global))) {
        awayTicks_ = 0;
        return;
    }
    if (++awayTicks_ > kAwayTicksBeforeHiding) {
        // Move the focus off a box that may have it, so a hidden bar keeps no keyboard input.
        focusNextChild();
        hide();
        if (view_ != nullptr) {
            view_->InvalidateView();
        }
    }
}

void ControlBar::OnKeyChosen(int index) {
    if (view_ == nullptr) {
        return;
    }
    // The view, the settings, the drone and everything else that measures in the key follow.
    context_.setup.SetKey(index);
}

void ControlBar::OnAmplitudeChosen(int index) {
    if (view_ == nullptr) {
        return;
    }
    view_->SetAmplitudeIndex(index);
    view_->RedrawScale();
    context_.settings.SetVerticalRatioKey(index);
}

void ControlBar::OnNotationChosen(int index) {
    if (view_ == nullptr) {
        return;
    }
    // The notation lasts for this run only.
    view_->SetNotation(index);
    view_->RedrawScale();
}

void ControlBar::OnThreeD() {
    if (view_ == nullptr) {
        return;
    }
    view_->Set3DMode(!view_->Is3DMode());
    view_->RedrawScale();
}

void ControlBar::OnFullScreen() {
    if (view_ == nullptr) {
        return;
    }
    // The shown part is fixed now: the view cannot scroll while the full screen covers it.
    FullScreenDialog fullScreen(view_->CompositeImage(), view_->VisibleCanvasRect(), window());
    if (context_.settings.GetMeterFace() == MeterFace::Strobe) {
        const PlayerSetup& setup = context_.setup;
        fullScreen.ShowStrobe(setup.Degrees(),
                              ProfileCaption(setup.Profile(), setup.Key(), context_.language));
    }
    view_->SetFullScreenView(&fullScreen);
    fullScreen.exec();
    view_->SetFullScreenView(nullptr);
    // While the full screen was up the view skipped drawing to its own window.
    view_->InvalidateView();
}

void ControlBar::OpenTool(Tool tool) {
    if (view_ != nullptr) {
        context_.tools.Open(tool, view_->ViewWidget());
    }
}

}  // namespace tonvara
