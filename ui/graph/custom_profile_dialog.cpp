/*
 * Shows one spin box of cents for each chromatic step, with the first locked at zero. The
 * constructor fills the boxes from the given offsets; Offsets() reads back what they hold at that
 * moment, whether or not OK was pressed.
 */
#include "ui/graph/custom_profile_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/common/title_room.h"
#include "ui/common/ui_text.h"

namespace tonvara {

QString StepName(int step) {
    static const std::array<const char*, kChromaticSteps> kNames = {
        "1", "#1/b2", "2", "#2/b3", "3", "4", "#4/b5", "5", "#5/b6", "6", "#6/b7", "7"};
    // Wraps past the octave: step 14 gives index 2, "2". Steps must not be negative, as the cast
    // to unsigned comes before the modulo.
    return QString::fromLatin1(kNames[static_cast<std::size_t>(step) % kNames.size()]);
}

CustomProfileDialog::CustomProfileDialog(const StepOffsets& offsets, UiLanguage language,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName("customProfileDialog");
    setWindowTitle(UiText(TextId::CustomProfileCaption, language));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiText(TextId::CustomProfileCents, language), this));
    auto* form = new QFormLayout();
    for (int step = 0; step < kChromaticSteps; ++step) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QStringLiteral("step%1").arg(step));
        box->setDecimals(2);
        box->setSingleStep(0.5);
        // The limit itself cannot be entered: at two decimals, 0.01 inside it is the nearest
        // value. Set before the value, since the default range starts at 0 and would clamp a
        // negative offset.
        box->setRange(-(kMaxStepOffsetCents - 0.01), kMaxStepOffsetCents - 0.01);
        box->setValue(step == 0 ? 0.0 : offsets[step]);
        box->setEnabled(step != 0);  // "1" is where A4 puts it
        boxes_[step] = box;
        form->addRow(StepName(step), box);
    }
    layout->addLayout(form);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    KeepTitleInView(*this);
}

StepOffsets CustomProfileDialog::Offsets() const {
    // Step 0 keeps this zero, as the loop starts at 1.
    StepOffsets offsets{};
    for (int step = 1; step < kChromaticSteps; ++step) {
        offsets[step] = boxes_[step]->value();
    }
    return offsets;
}

}  // namespace tonvara
