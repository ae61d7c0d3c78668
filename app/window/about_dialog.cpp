/*
 * Builds the About box in the context's language and runs it as a nested event loop.
 * RunAboutDialog keeps the dialog on the stack, so it and its child widgets are destroyed once
 * exec returns.
 */
#include "app/window/about_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/core/app_context.h"
#include "app/texts/texts.h"
#include "res/sharp_picture.h"

namespace tonvara {
namespace {

constexpr char kCreditLine[] = "© Quillark";
// Registered by the control panel's resources; the dialog copes with its absence.
constexpr char kLogoPath[] = ":/images/logo.png";

}  // namespace

QString AboutVersionText(UiLanguage language) {
    // Replaces every "%s"; a text without one comes back unchanged.
    return QString::fromUtf8(Text(TextId::AboutVersion, language))
        .replace(QStringLiteral("%s"), QStringLiteral(TONVARA_VERSION));
}

AboutDialog::AboutDialog(const AppContext& context, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(Text(TextId::AboutTitle, context.language)));
    auto* logo = new QLabel(this);
    // The pixel ratio is read once, while the dialog is being built.
    const QPixmap picture = SharpPixmap(QString::fromLatin1(kLogoPath), devicePixelRatioF());
    // A missing picture leaves an empty space of the logo's size rather than failing.
    logo->setFixedSize(160, 104);
    if (!picture.isNull()) {
        logo->setPixmap(picture);
    }

    auto* version = new QLabel(
        AboutVersionText(context.language) + '\n' + QString::fromUtf8(kCreditLine), this);
    version->setAlignment(Qt::AlignCenter);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    guide_ =
        new QPushButton(QString::fromUtf8(Text(TextId::AboutUserGuide, context.language)), this);
    // Dialog buttons are auto-default unless told otherwise; turning it off keeps Enter on OK even
    // when this button has the focus.
    guide_->setAutoDefault(false);
    // The click leaves the dialog open. The lambda holds a reference, not a copy, of the context.
    connect(guide_, &QPushButton::clicked, this, [&context] { context.OpenUserGuide(); });

    auto* layout = new QGridLayout(this);
    // The logo spans the two rows holding the version and OK; the guide button spans both columns
    // below.
    layout->addWidget(logo, 0, 0, 2, 1);
    layout->addWidget(version, 0, 1, Qt::AlignCenter);
    layout->addWidget(ok_, 1, 1, Qt::AlignCenter);
    layout->addWidget(guide_, 2, 0, 1, 2);
    // The size follows the layout's hint, so longer translated texts widen the dialog and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RunAboutDialog(const AppContext& context, QWidget* parent) {
    // A nested widget is swapped for its top-level window; a null parent is accepted.
    AboutDialog about(context, parent != nullptr ? parent->window() : nullptr);
    about.exec();
}

}  // namespace tonvara
