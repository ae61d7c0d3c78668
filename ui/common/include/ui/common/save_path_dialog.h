#pragma once
// The save dialog of an export: opens in the documents folder, or the home folder where there is
// none, on the proposed name; the chosen path, or an empty one when cancelled.

#include <QString>

class QWidget;

namespace tonvara {

QString AskSavePath(QWidget* parent, const QString& filter, const QString& proposed);

}  // namespace tonvara
