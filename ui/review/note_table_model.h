#pragma once
// The take review's table of notes: one row per note, in the order played, with its onset and
// end, its degree in the graph's notation and its octave, its cents and spread, its vibrato and
// its kind, in the window's language. It reads the window's notes as they stand; the window says
// when they changed. UI thread.

#include <QAbstractTableModel>
#include <vector>

#include "app/texts/ui_language.h"
#include "music/degree.h"
#include "notes/played_note.h"

namespace tonvara {

class NoteTableModel final : public QAbstractTableModel {
  public:
    NoteTableModel(const std::vector<PlayedNote>& notes, UiLanguage language, QObject* parent);

    void SetNotation(Notation notation);
    // The notes were replaced or grew.
    void Renew();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const std::vector<PlayedNote>& notes_;
    UiLanguage language_;
    Notation notation_ = Notation::Numbered;
};

}  // namespace tonvara
