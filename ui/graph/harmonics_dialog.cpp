#include "ui/graph/harmonics_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "app/texts/texts.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "res/sharp_picture.h"
#include "ui/common/tool_window.h"
#include "ui/common/ui_text.h"
#include "ui/graph/graph_geometry.h"
#include "ui/graph/graph_view_control.h"
#include "ui/graph/scale_layer.h"

namespace tonvara {
namespace {

// The string's "H" marker tile as the graph draws it.
QLabel* MarkerPicture(std::string_view name, QWidget* parent) {
    InitGraphResources();
    auto* label = new QLabel(parent);
    label->setPixmap(SharpPixmap(QStringLiteral(":/images/marker_%1.png")
                                     .arg(QLatin1String(name.data(), qsizetype(name.size()))),
                                 label->devicePixelRatioF()));
    return label;
}

}  // namespace

void OpenHarmonicsDialog(QPointer<HarmonicsDialog>& dialog, GraphViewControl& view,
                         HarmonicString string, UiLanguage language) {
    ShowToolWindow(dialog, [&] { return new HarmonicsDialog(view, string, language); });
}

HarmonicsDialog::HarmonicsDialog(GraphViewControl& view, HarmonicString string, UiLanguage language)
    : ToolDialog(view.ViewWidget(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      view_(view),
      string_(string),
      kindGroup_(new QButtonGroup(this)),
      downButton_(new QPushButton(QStringLiteral("<"), this)),
      noteBox_(new QComboBox(this)),
      upButton_(new QPushButton(QStringLiteral(">"), this)),
      innerPicture_(MarkerPicture(kHarmonicTable[kFundamentalRow].lowerPicture[0], this)),
      outerPicture_(MarkerPicture(kHarmonicTable[kFundamentalRow].upperPicture[0], this)) {
    setObjectName("harmonicsDialog");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(UiText(TextId::HarmonicsTitle, language));

    auto* byOrder = new QRadioButton(UiText(TextId::HarmonicsByOrder, language), this);
    auto* byInterval = new QRadioButton(UiText(TextId::HarmonicsByInterval, language), this);
    byOrder->setObjectName("byOrder");
    byInterval->setObjectName("byInterval");
    kindGroup_->addButton(byOrder, 0);
    kindGroup_->addButton(byInterval, 1);
    kindGroup_->button(view.HarmonicsKind() == 1 ? 1 : 0)->setChecked(true);

    // No default action here: Enter presses no button, not even the focused one.
    downButton_->setAutoDefault(false);
    upButton_->setAutoDefault(false);
    downButton_->setObjectName("stepDown");
    upButton_->setObjectName("stepUp");
    noteBox_->setObjectName("noteBox");
    // The box is what the window's title asks for.
    noteBox_->setAccessibleName(windowTitle());
    noteBox_->setMaxVisibleItems(20);
    // List index equals note index.
    for (int note = kFirstNamedNote; note <= kLastNamedNote; ++note) {
        const std::string_view name = NoteDisplayName(note);
        noteBox_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    const int fundamental = Base() + view.OpenStringOffset() + Shift();
    const bool named = fundamental >= kFirstNamedNote && fundamental <= kLastNamedNote;
    noteBox_->setCurrentIndex(named ? fundamental : -1);
    innerPicture_->setObjectName("innerPicture");
    outerPicture_->setObjectName("outerPicture");
    innerPicture_->setVisible(string_ == HarmonicString::Inner);
    outerPicture_->setVisible(string_ == HarmonicString::Outer);

    auto* layout = new QGridLayout(this);
    layout->addWidget(byOrder, 0, 0, 1, 4);
    layout->addWidget(byInterval, 1, 0, 1, 4);
    layout->addWidget(downButton_, 2, 0);
    layout->addWidget(noteBox_, 2, 1);
    layout->addWidget(upButton_, 2, 2);
    // Both pictures share one cell; only the one for this string is shown.
    layout->addWidget(innerPicture_, 2, 3);
    layout->addWidget(outerPicture_, 2, 3);
    layout->setColumnStretch(1, 1);
    downButton_->setFixedWidth(downButton_->sizeHint().height() + 4);
    upButton_->setFixedWidth(upButton_->sizeHint().height() + 4);

    connect(kindGroup_, &QButtonGroup::idClicked, this, &HarmonicsDialog::OnKindClicked);
    connect(downButton_, &QPushButton::clicked, this, [this] { OnStep(-1); });
    connect(upButton_, &QPushButton::clicked, this, [this] { OnStep(+1); });
    connect(noteBox_, &QComboBox::activated, this, &HarmonicsDialog::OnNoteActivated);

    // Centred on the view when created; afterwards it stays where the user puts it.
    adjustSize();
    if (QWidget* owner = view.ViewWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
}

HarmonicsDialog::~HarmonicsDialog() = default;

int HarmonicsDialog::Base() const {
    return string_ == HarmonicString::Inner ? kInnerStringNote : kOuterStringNote;
}

void HarmonicsDialog::OnKindClicked(int kind) {
    view_.SetHarmonicsKind(kind);
    view_.RedrawScale();
}

void HarmonicsDialog::OnStep(int direction) {
    const int selected = noteBox_->currentIndex();
    // With no selection (the fundamental was moved off the named range by a later open-string
    // change) there is no note to step from; leave the fundamental where it is.
    if (selected < 0) {
        return;
    }
    // The shift is taken from the list first, so a fundamental displaced by an open-string
    // change follows the list again.
    SetShift(selected - Base() - view_.OpenStringOffset());
    const int target = selected + direction;
    if (target < kFirstNamedNote || target > kLastNamedNote) {
        return;
    }
    SetShift(Shift() + direction);
    noteBox_->setCurrentIndex(target);
    view_.RedrawScale();
}

void HarmonicsDialog::OnNoteActivated(int index) {
    SetShift(index - Base() - view_.OpenStringOffset());
    view_.RedrawScale();
}

}  // namespace tonvara
