#pragma once
// The target notes of scale training, one 28-pixel row each: the note's degree in numbered
// notation (octave dots above or below) in the left half, its result in the right half. Rows
// alternate white and light grey. UI thread only.

#include <QListWidget>
#include <QString>

#include <array>

#include "training/scale_model.h"

namespace tonvara {

class NoteListBox : public QListWidget {
    Q_OBJECT
  public:
    static constexpr int kItemHeight = 28;

    explicit NoteListBox(QWidget* parent = nullptr);

    // One row per target of the kind and key, each holding its DegreeCode; every result "-";
    // nothing selected.
    void Rebuild(MusicKey key, ScaleKind kind, int openStringOffset = 0);

    // Every result back to "-", and the whole list redrawn.
    void ResetResults();
    // Shown the next time the row is drawn (when the selection moves on, for instance).
    void SetResultText(int position, const QString& text);
    QString ResultText(int position) const;

    // The DegreeCode of a row.
    int CodeAt(int row) const;

  private:
    std::array<QString, kMaxScaleTargets> results_;
};

}  // namespace tonvara
