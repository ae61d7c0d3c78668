#include "ui/graph/control_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <array>
#include <string_view>

#include "app/core/app_context.h"
#include "app/core/meter_face.h"
#include "music/key.h"
#include "setup/player_setup.h"
#include "ui/common/dialog_units.h"
#include "ui/common/flow_layout.h"
#include "ui/common/profile_text.h"
#include "ui/common/ui_text.h"
#include "ui/graph/full_screen_dialog.h"
#include "ui/graph/graph_view_control.h"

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
        entries[key] = KeyEntry(MusicKey(key));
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
    // Buttons are as wide as their texts need, and at least as wide as the bar always gave them.
    auto sizeButton = [&](QPushButton* button, int units) {
        button->setFixedWidth(std::max(du.X(units), FittingWidth(*button)));
    };
    sizeButton(mp3_, 25);
    sizeButton(threeD, 25);
    sizeButton(fullScreen, 46);
    sizeButton(training_, 52);
    sizeButton(practice_, 52);
    sizeButton(pieces_, 52);
    // Each box under its label, as wide as it always was or as its entries need.
    auto labelled = [&](QLabel* label, QComboBox* box, int units) {
        auto* group = new QWidget(this);
        auto* column = new QVBoxLayout(group);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(du.Y(1));
        column->addWidget(label);
        column->addWidget(box);
        box->setMinimumWidth(du.X(units));
        return group;
    };
    // The tools in two rows, Practice and Pieces under Scale Training.
    auto* tools = new QWidget(this);
    auto* toolRows = new QVBoxLayout(tools);
    toolRows->setContentsMargins(0, 0, 0, 0);
    toolRows->setSpacing(du.Y(2));
    auto* firstRow = new QHBoxLayout;
    auto* secondRow = new QHBoxLayout;
    for (QHBoxLayout* row : {firstRow, secondRow}) {
        row->setSpacing(du.X(2));
        toolRows->addLayout(row);
    }
    for (QPushButton* button : {mp3_, threeD, fullScreen, training_})
        firstRow->addWidget(button);
    secondRow->addStretch(1);
    secondRow->addWidget(practice_);
    secondRow->addWidget(pieces_);
    // Whatever the window's width and the language, every control shows whole: what does not
    // fit beside the others goes on to the next line, and the bar grows to hold it.
    auto* flow = new FlowLayout(this, du.X(8), du.Y(3));
    flow->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(3));
    flow->addWidget(labelled(keyLabel, keyBox_, 56));
    flow->addWidget(labelled(amplitudeLabel, amplitudeBox_, 57));
    flow->addWidget(labelled(notationLabel, notationBox_, 68));
    flow->addWidget(tools);
    flow->AddLineWidget(practiceRow_);

    // Tab walks the bar as it reads: the boxes, the tools, then the row below.
    tabStops_ = {keyBox_,    amplitudeBox_, notationBox_, mp3_,   threeD,
                 fullScreen, training_,     practice_,    pieces_};
    for (QWidget* stop : practiceRow_->TabStops())
        tabStops_.push_back(stop);
    for (std::size_t i = 1; i < tabStops_.size(); ++i)
        setTabOrder(tabStops_[i - 1], tabStops_[i]);
    connect(qApp, &QApplication::focusChanged, this, &ControlBar::OnFocusChanged);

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
            keyBox_->setCurrentIndex(context_.setup.Key().Tonic());
    });
}

ControlBar::~ControlBar() = default;

void ControlBar::Synchronise() {
    if (view_ == nullptr) {
        return;
    }
    // An index with no entry leaves its box without a selection.
    keyBox_->setCurrentIndex(context_.setup.Key().Tonic());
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
    // Opened from the keyboard and worked there: the pointer's whereabouts say nothing.
    if (keyboardOpened_ && HoldsFocus()) {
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
        Close();
    }
}

int ControlBar::HeightFor(int width) const {
    return layout()->heightForWidth(width);
}

void ControlBar::PlaceOver(int width) {
    setGeometry(0, 0, width, HeightFor(width));
}

void ControlBar::OpenFromKeyboard(QWidget* returnTo) {
    keyboardOpened_ = true;
    returnFocus_ = returnTo;
    keyBox_->setFocus(Qt::TabFocusReason);
}

bool ControlBar::HoldsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && isAncestorOf(focused);
}

void ControlBar::Close() {
    if (!isVisible())
        return;
    // A hidden bar keeps no keyboard input: the focus goes back where the bar was opened from.
    const bool hadFocus = HoldsFocus();
    keyboardOpened_ = false;
    hide();
    if (hadFocus) {
        if (returnFocus_)
            returnFocus_->setFocus(Qt::OtherFocusReason);
        else
            focusNextChild();
    }
    if (view_ != nullptr) {
        view_->InvalidateView();
    }
}

void ControlBar::OnFocusChanged(QWidget* old, QWidget* now) {
    // Tab or Shift+Tab out of a bar opened from the keyboard closes it; the focus moving to
    // another window (a tool the bar opened, a box's list) does not.
    if (!keyboardOpened_ || !isVisible() || old == nullptr || !isAncestorOf(old) ||
        now == nullptr || isAncestorOf(now) || now->window() != window())
        return;
    keyboardOpened_ = false;
    hide();
    if (view_ != nullptr) {
        view_->InvalidateView();
    }
}

void ControlBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isVisible()) {
        if (!returnFocus_)
            returnFocus_ = parentWidget();
        Close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ControlBar::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A control grew (a Scala file's name in the intonation box): the bar grows with it.
    if (event->type() == QEvent::LayoutRequest && width() > 0 && HeightFor(width()) != height())
        resize(width(), HeightFor(width()));
    return handled;
}

void ControlBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Narrower, the lines wrap sooner and need more height; wider, less.
    if (HeightFor(width()) != height())
        resize(width(), HeightFor(width()));
}

void ControlBar::OnKeyChosen(int index) {
    if (view_ == nullptr) {
        return;
    }
    // The view, the settings, the drone and everything else that measures in the key follow.
    context_.setup.SetKey(MusicKey(index));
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
