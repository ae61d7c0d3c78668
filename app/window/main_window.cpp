#include "app/window/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <algorithm>
#include <optional>

#include "app/core/app_context.h"
#include "app/core/settings.h"
#include "app/texts/texts.h"
#include "app/window/about_dialog.h"

namespace tonvara {
namespace {

constexpr int kFirstRunHeight = 430;
// The graph pane's initial and least width; it takes whatever the panel leaves.
constexpr int kGraphPaneInitialWidth = 100;

// "show" values, as the store has always held them.
constexpr int kShowNormal = 1;
constexpr int kShowMinimised = 2;
constexpr int kShowMaximised = 3;

QWidget* MakePane(const PaneFactory& factory, QWidget* parent) {
    QWidget* pane = factory ? factory(parent) : nullptr;
    return pane != nullptr ? pane : new QWidget(parent);
}

// The stored rectangle on the first screen it touches, made no larger than that screen and
// moved fully onto it; nothing when it touches none (a screen no longer attached), which
// counts as no placement. Worked out in 64 bits: a stored edge may be any int.
std::optional<QRect> PlacedOnScreen(const WindowPlacement& stored) {
    const qint64 width = qint64{stored.right} - stored.left;
    const qint64 height = qint64{stored.bottom} - stored.top;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const qint64 areaRight = qint64{area.left()} + area.width();
        const qint64 areaBottom = qint64{area.top()} + area.height();
        if (stored.left >= areaRight || stored.right <= area.left() || stored.top >= areaBottom ||
            stored.bottom <= area.top()) {
            continue;
        }
        const auto w = static_cast<int>(std::min<qint64>(width, area.width()));
        const auto h = static_cast<int>(std::min<qint64>(height, area.height()));
        const auto x =
            static_cast<int>(std::clamp<qint64>(stored.left, area.left(), areaRight - w));
        const auto y = static_cast<int>(std::clamp<qint64>(stored.top, area.top(), areaBottom - h));
        return QRect(x, y, w, h);
    }
    return std::nullopt;
}

// The stored pane width when it leaves the graph at least its least width in a window
// `available` pixels wide; else the default width, as near as that window allows. A width no
// window can show (a hand edit, a larger screen since) once squeezed the graph to its least
// and was saved back, run after run.
int PaneWidthFor(int stored, const QWidget& panel, int available) {
    const int least = panel.minimumWidth();
    const int most = std::max(least, available - kGraphPaneInitialWidth);
    if (stored >= least && stored <= most) {
        return stored;
    }
    return std::clamp(setting_defaults::kMasterPaneWidth, least, most);
}

// The widest screen's width, which the window may take.
int WidestScreen() {
    int widest = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        widest = std::max(widest, screen->availableGeometry().width());
    }
    return widest;
}

}  // namespace

MainWindow::MainWindow(MainWindowPanes panes, AppContext& context)
    : context_(context), stopAudio_(std::move(panes.stopAudio)) {
    setWindowTitle(QString::fromUtf8(Text(TextId::MainWindowTitle, context_.language).data()));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(MakePane(panes.makeControlPanel, splitter_));
    splitter_->addWidget(MakePane(panes.makeGraphView, splitter_));
    // However wide the stored panel, the graph keeps a width of its own.
    GraphView()->setMinimumWidth(kGraphPaneInitialWidth);
    // Resizing the window changes only the graph's width; the panel keeps the user's width.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes(
        {PaneWidthFor(context_.settings.MasterPaneWidth(), *ControlPanel(), WidestScreen()),
         kGraphPaneInitialWidth});
    setCentralWidget(splitter_);

    BuildStatusBar(panes.makeStatus);
}

MainWindow::~MainWindow() {
    StoreAndStop();
}

QWidget* MainWindow::ControlPanel() const {
    return splitter_->widget(0);
}

QWidget* MainWindow::GraphView() const {
    return splitter_->widget(1);
}

void MainWindow::BuildStatusBar(const PaneFactory& makeStatus) {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    versionPane_ = new QLabel(AboutVersionText(context_.language).trimmed(), bar);
    bar->addWidget(versionPane_, 1);
    // The state of the tuner takes the room the empty pane kept beside the version.
    if (makeStatus && (statusPane_ = makeStatus(bar)) != nullptr) {
        bar->addPermanentWidget(statusPane_);
        return;
    }
    emptyPane_ = new QLabel(bar);
    const QScreen* screen = QGuiApplication::primaryScreen();
    emptyPane_->setFixedWidth(screen != nullptr ? screen->geometry().width() / 4 : 0);
    bar->addPermanentWidget(emptyPane_);
}

void MainWindow::RestorePlacement() {
    const WindowPlacement stored = context_.settings.Placement();
    if (const std::optional<QRect> rect =
            stored.IsEmpty() ? std::nullopt : PlacedOnScreen(stored)) {
        setGeometry(*rect);
    } else {
        // The system's default width: three quarters of the screen, as window systems
        // commonly give a new window, unless the panes need more.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int systemWidth = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 : 0;
        resize(std::max(sizeHint().width(), systemWidth), kFirstRunHeight);
    }
    // Now that the window has its width, the panel's is weighed against it (the panes fill
    // the window's width, less the bar between them).
    const int available = width() - splitter_->handleWidth();
    const int panel = PaneWidthFor(context_.settings.MasterPaneWidth(), *ControlPanel(), available);
    splitter_->setSizes({panel, std::max(kGraphPaneInitialWidth, available - panel)});
}

void MainWindow::StoreAndStop() {
    if (stored_) {
        return;
    }
    stored_ = true;

    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    WindowPlacement placement;
    placement.left = normal.left();
    placement.top = normal.top();
    placement.right = normal.left() + normal.width();
    placement.bottom = normal.top() + normal.height();
    placement.show = isMinimized() ? kShowMinimised : isMaximized() ? kShowMaximised : kShowNormal;
    context_.settings.SetPlacement(placement);
    context_.settings.SetMasterPaneWidth(ControlPanel()->width());

    if (stopAudio_) {
        stopAudio_();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        StoreAndStop();
        emit Closed();
    }
}

}  // namespace tonvara
