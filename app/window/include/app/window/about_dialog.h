#pragma once
// "About Tonvara": logo, version, author credit, OK and a button opening the user guide, in the
// player's language ("OK" and the credit read the same in every language). UI thread only.

#include <QDialog>

#include "app/texts/ui_language.h"

class QPushButton;

namespace tonvara {

struct AppContext;

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    // The guide button opens the user guide through context's opener; context must outlive the
    // dialog.
    explicit AboutDialog(const AppContext& context, QWidget* parent = nullptr);

    QPushButton* GuideButton() const { return guide_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    QPushButton* guide_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The version line under the logo, e.g. "Version 0.1.0 " in English.
QString AboutVersionText(UiLanguage language);

// The About tool: runs the dialog modally over parent's window; returns once it is closed.
void RunAboutDialog(const AppContext& context, QWidget* parent);

}  // namespace tonvara
