#include "ui/graph/graph_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <cstdlib>

#include "app/core/app_context.h"
#include "app/texts/texts.h"
#include "music/degree.h"
#include "ui/common/focus_frame.h"
#include "ui/common/ui_text.h"
#include "ui/graph/bar_handle.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/graph_canvas.h"
#include "ui/graph/graph_geometry.h"
#include "ui/graph/harmonics_dialog.h"

namespace tonvara {
namespace {

// First line 0..lastNote within 12 px of canvas x, or -1.
int LineNear(int canvasX, int lastNote) {
    // Where zones overlap the lowest line wins, not the nearest one.
    for (int i = 0; i <= lastNote; ++i) {
        if (std::abs(canvasX - NoteLineX(i)) <= kNoteZoneHalfWidth) {
            return i;
        }
    }
    return -1;
}

// Takes a viewport y, not a canvas y, so the band stays in place when the view scrolls vertically.
bool InHitBand(int clientY) {
    return clientY >= kHitTopY && clientY <= kHitBottomY;
}

}  // namespace

GraphView::GraphView(GraphAudio audio, AppContext& context, QWidget* parent)
    : QAbstractScrollArea(parent),
      audio_(audio),
      context_(context),
      canvas_(std::make_unique<GraphCanvas>()),
      spectrum_(kSpectrumBins, 0.0) {
    InitGraphResources();
    markerCursor_ = QCursor(QPixmap(QStringLiteral(":/images/marker_cursor.png")), 9, 1);
    viewport()->setMouseTracking(true);
    // The composite always covers the whole canvas, so nothing needs erasing first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    horizontalScrollBar()->setSingleStep(kPixelsPerSemitone);
    setAccessibleName(UiText(TextId::GraphName, context_.language));
    setAccessibleDescription(UiText(TextId::GraphDescription, context_.language));
    // The control bar from the keyboard: its handle after the graph in the Tab order, and F10
    // from anywhere in the window.
    barHandle_ = new BarHandle(viewport());
    barHandle_->setAccessibleName(UiText(TextId::BarHandleName, context_.language));
    barHandle_->setAccessibleDescription(UiText(TextId::BarHandleDescription, context_.language));
    barHandle_->setToolTip(barHandle_->accessibleDescription());
    setTabOrder(this, barHandle_);
    connect(barHandle_, &QAbstractButton::clicked, this, [this] { OpenBarFromKeyboard(); });
    auto* openBar = new QShortcut(QKeySequence(Qt::Key_F10), this);
    openBar->setContext(Qt::WindowShortcut);
    connect(openBar, &QShortcut::activated, this, [this] { OpenBarFromKeyboard(); });
    setupFollowed_ = context_.setup.Subscribe([this](SetupField changed) { FollowSetup(changed); });
}

GraphView::~GraphView() {
    if (initialised_) {
        passes_.Cancel();
        recordingPasses_.Cancel();
        context_.settings.SetScrollPos(horizontalScrollBar()->value());
        audio_.tones.StopTone();
    }
}

void GraphView::SetUpOnFirstShow() {
    // The framework may show a view more than once; the set-up belongs to the first time only.
    if (initialised_) {
        return;
    }
    initialised_ = true;
    passes_ = audio_.passes.Subscribe([this](const AnalysisPass& pass) { OnPass(pass); });
    recordingPasses_ = audio_.recordingPasses.Subscribe(
        [this](const AnalysisPass& pass) { OnRecordingPass(pass); });
    UpdateScrollBars();
    // Restoring the scroll position waits until the window has its final size, or the
    // scroll range would cut the stored position short.
    QMetaObject::invokeMethod(
        this,
        [this] {
            horizontalScrollBar()->setValue(context_.settings.ScrollPos());
            InvalidateView();
        },
        Qt::QueuedConnection);
    scaleDirty_ = true;
    amplitudeIndex_ = context_.settings.VerticalRatioKey();
}

void GraphView::FollowSetup(SetupField changed) {
    // A retuning may put a string's line out of view, the G3 of the zhonghu say.
    if (changed == SetupField::Tuning && initialised_) {
        horizontalScrollBar()->setValue(ScrollShowingOpenStrings(
            horizontalScrollBar()->value(), viewport()->width(), OpenStringOffset()));
    }
    // The lines, their labels and the strings are drawn in these; A4 moves the live layer's
    // notes.
    if (changed == SetupField::A4 || changed == SetupField::Key || changed == SetupField::Profile ||
        changed == SetupField::Tuning) {
        RedrawScale();
    }
}

HarmonicsDialog* GraphView::OpenHarmonics() const {
    return harmonics_;
}

int GraphView::HarmonicShift(HarmonicString string) const {
    return string == HarmonicString::Inner ? innerHarmonicShift_ : outerHarmonicShift_;
}

void GraphView::SetHarmonicShift(HarmonicString string, int semitones) {
    (string == HarmonicString::Inner ? innerHarmonicShift_ : outerHarmonicShift_) = semitones;
}

int GraphView::OpenStringOffset() const {
    return context_.setup.Tuning();
}

int GraphView::HarmonicsKind() const {
    return context_.settings.HarmonicsKind();
}

void GraphView::SetHarmonicsKind(int kind) {
    context_.settings.SetHarmonicsKind(kind);
}

void GraphView::SetNoteClickListener(std::function<void()> listener) {
    noteClickListener_ = std::move(listener);
}

// The live drawing takes the new index at the next paint, but the scale layer waits for
// scaleDirty_.
void GraphView::SetAmplitudeIndex(int index) {
    amplitudeIndex_ = ClampVerticalRatioKey(index);
}

int GraphView::Notation() const {
    return static_cast<int>(context_.notation.Get());
}

void GraphView::SetNotation(int kind) {
    context_.notation.Set(NotationAt(kind));
}

QPoint GraphView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

const QImage& GraphView::CompositeImage() const {
    return canvas_->Composite();
}

// In canvas coordinates: a viewport of 800 by 600 scrolled to 120, 0 gives a rectangle of that
// size at 120, 0. It reaches past the canvas when the viewport is larger.
QRect GraphView::VisibleCanvasRect() const {
    return viewport()->rect().translated(ScrollPosition());
}

void GraphView::InvalidateView() {
    viewport()->update();
}

void GraphView::OnPass(const AnalysisPass& pass) {
    // Composing the graph costs more than reading a pass: it is drawn again once per half block
    // of sound, as it always was, though the precision analysis reads after every fragment (a
    // note coming or going shows at once). The newest pass is what it draws.
    const bool due = drawnFrom_ == kNothingDrawn || pass.firstSample < drawnFrom_ ||
                     pass.firstSample - drawnFrom_ >= kBlockSamples / 2 ||
                     pass.reading.hasPitch != reading_.hasPitch;
    std::ranges::copy(pass.spectrum, spectrum_.begin());
    reading_ = pass.reading;
    drawnPass_ = pass.number;
    if (fullScreen_)
        fullScreen_->TakeReading(pass.reading);
    // The recording's trace goes once it is no longer played along with.
    if (showsRecording_ && !audio_.selection.Alongside()) {
        showsRecording_ = false;
        recordingTrace_.fill(0.0);
    }
    if (due) {
        drawnFrom_ = pass.firstSample;
        InvalidateView();
    }
}

void GraphView::OnRecordingPass(const AnalysisPass& pass) {
    showsRecording_ = audio_.selection.Alongside();
    if (showsRecording_) {
        recordingTrace_ = pass.reading.history;
        InvalidateView();
    }
}

void GraphView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    SetUpOnFirstShow();
}

void GraphView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    PlaceBarHandle();
    if (controlBar_ != nullptr && controlBar_->isVisible())
        controlBar_->PlaceOver(viewport()->width());
}

void GraphView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    InvalidateView();
}

void GraphView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    InvalidateView();
}

void GraphView::PlaceBarHandle() {
    // At the top edge's middle, in the strip the pointer opens the bar from.
    barHandle_->move((viewport()->width() - barHandle_->width()) / 2, 0);
}

ControlBar& GraphView::EnsureControlBar() {
    if (controlBar_ == nullptr) {
        DroneHooks drone;
        drone.sound = [this](double hz) { audio_.drone.SoundDrone(hz); };
        drone.silence = [this] { audio_.drone.SilenceDrone(); };
        drone.setVolume = [this](double volume) { audio_.drone.SetDroneVolume(volume); };
        controlBar_ = new ControlBar(this, context_, viewport(), std::move(drone));
        // The bar's own empty areas must not pass the pointer on to the view below, which
        // would take it for a pointer below the bar and hide it.
        controlBar_->setAttribute(Qt::WA_NoMousePropagation);
        controlBar_->hide();
        // Tab goes from the handle into the bar, and out of its last control to whatever
        // followed the handle.
        setTabOrder(barHandle_, controlBar_->TabStops().front());
        for (std::size_t i = 1; i < controlBar_->TabStops().size(); ++i)
            setTabOrder(controlBar_->TabStops()[i - 1], controlBar_->TabStops()[i]);
    }
    return *controlBar_;
}

void GraphView::ShowControlBar() {
    ControlBar& bar = EnsureControlBar();
    if (!bar.isVisible()) {
        bar.Synchronise();
        bar.PlaceOver(viewport()->width());
        bar.show();
        bar.raise();
    }
}

void GraphView::OpenBarFromKeyboard() {
    QWidget* cameFrom = QApplication::focusWidget();
    ShowControlBar();
    controlBar_->OpenFromKeyboard(
        cameFrom != nullptr && window()->isAncestorOf(cameFrom) ? cameFrom : barHandle_);
}

// The range ends where the canvas edge meets the viewport edge: a canvas 1000 wide in a viewport
// of 600 scrolls from 0 to 400. A larger viewport gives the range 0 to 0.
void GraphView::UpdateScrollBars() {
    const QSize page = viewport()->size();
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setRange(0, std::max(0, kCanvasWidth - page.width()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setRange(0, std::max(0, kCanvasHeight - page.height()));
}

ScaleLayerParams GraphView::ScaleParams() const {
    ScaleLayerParams params;
    params.degrees = context_.setup.Degrees();
    params.notationKind = Notation();
    params.amplitudeIndex = amplitudeIndex_;
    params.threeD = threeD_;
    params.openStringOffset = OpenStringOffset();
    params.harmonicsKind = HarmonicsKind();
    params.innerHarmonicShift = innerHarmonicShift_;
    params.outerHarmonicShift = outerHarmonicShift_;
    params.innerCaption = UiText(TextId::InnerOpenStringCaption, context_.language);
    params.outerCaption = UiText(TextId::OuterOpenStringCaption, context_.language);
    return params;
}

void GraphView::ComposePaint() {
    if (canvas_->SetDevicePixelRatio(viewport()->devicePixelRatioF())) {
        scaleDirty_ = true;
    }
    canvas_->Compose(
        ScaleParams(), context_.setup.Reference().Table(), scaleDirty_, spectrum_, reading_.history,
        hoverNote_,
        showsRecording_ ? std::span<const double>(recordingTrace_) : std::span<const double>(),
        VisibleCanvasRect());
}

void GraphView::paintEvent(QPaintEvent*) {
    ComposePaint();
    if (fullScreen_ && fullScreen_->isVisible()) {
        fullScreen_->update();
        return;
    }
    QPainter painter(viewport());
    const QPoint origin = -ScrollPosition();
    // Only what was composed, which is what shows.
    const QImage& composite = canvas_->Composite();
    const QRect shown = VisibleCanvasRect() & QRect(0, 0, kCanvasWidth, kCanvasHeight);
    const qreal ratio = composite.devicePixelRatio();
    painter.drawImage(shown.translated(origin), composite,
                      QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio));
    // A window larger than the canvas shows white beyond it.
    const QRegion outside =
        QRegion(viewport()->rect()) - QRegion(QRect(origin, QSize(kCanvasWidth, kCanvasHeight)));
    for (const QRect& r : outside) {
        painter.fillRect(r, Qt::white);
    }
    if (hasFocus())
        DrawFocusFrame(painter, viewport()->rect());
}

// Returns the note to sound for a viewport point, or -1. It also records whether the point is on a
// fundamental marker, clearing both flags first so that an early return leaves no old hit behind.
int GraphView::NoteAtPoint(int x, int y) {
    innerHHit_ = false;
    outerHHit_ = false;
    if (!InHitBand(y)) {
        return -1;
    }
    const QPoint scroll = ScrollPosition();
    // Goes up to the border line, which can be played although it cannot be hovered.
    const int note = LineNear(x + scroll.x(), kBorderNote);
    if (note < 0) {
        return -1;
    }
    const auto hit = canvas_->HitAreas().At(QPoint(x, y) + scroll);
    if (hit.row < 0) {
        return note;
    }
    if (hit.row == kFundamentalRow) {
        (hit.upper ? outerHHit_ : innerHHit_) = true;
    }
    return note + kHarmonicTable[hit.row].rise;
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        dragNote_ = NoteAtPoint(p.x(), p.y());
        // Qt grabs the mouse for the press on its own; moves and the release come here.
        if (dragNote_ != -1) {
            if (noteClickListener_) {
                noteClickListener_();
            }
            audio_.tones.SetToneNote(dragNote_);
            audio_.tones.PlayTone();
        }
    }
    event->accept();
}

void GraphView::ShowOrHideControlBar(int y) {
    if (y < kControlBarTriggerY)
        ShowControlBar();
    else if (controlBar_ != nullptr)
        controlBar_->Close();
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    ShowOrHideControlBar(p.y());
    if (dragNote_ != -1) {
        // Between the lines' zones the tone keeps its last note.
        if (const int n = NoteAtPoint(p.x(), p.y()); n != -1) {
            dragNote_ = n;
            audio_.tones.SetToneNote(n);
        }
    } else if (event->buttons() == Qt::NoButton) {
        UpdateCursor(p);
    }
    event->accept();
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    dragNote_ = -1;
    audio_.tones.StopTone();
    const QPoint p = event->position().toPoint();
    NoteAtPoint(p.x(), p.y());
    if (innerHHit_) {
        OpenHarmonicsDialog(harmonics_, *this, HarmonicString::Inner, context_.language);
    } else if (outerHHit_) {
        OpenHarmonicsDialog(harmonics_, *this, HarmonicString::Outer, context_.language);
    }
}

// Markers are tested before lines, so a point on a marker gets the marker cursor and no hover
// note. The new hover note is only stored here and shows at the next paint.
void GraphView::UpdateCursor(QPoint client) {
    hoverNote_ = -1;
    const QPoint canvasPoint = client + ScrollPosition();
    if (canvas_->HitAreas().At(canvasPoint).row >= 0) {
        viewport()->setCursor(markerCursor_);
        return;
    }
    if (InHitBand(client.y())) {
        // The border line 88 sounds when clicked but is not a note to hover.
        if (const int i = LineNear(canvasPoint.x(), kLastNamedNote); i >= 0) {
            viewport()->setCursor(Qt::PointingHandCursor);
            hoverNote_ = i;
            return;
        }
    }
    viewport()->unsetCursor();
}

}  // namespace tonvara
