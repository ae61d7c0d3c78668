/*
 * Feeds a Qt table view from a vector of notes that belongs to someone else, one row per note and
 * one column per entry of kColumns. The model holds a reference, not a copy, so the vector has to
 * outlive it, and its owner calls Renew after changing it. The view then asks again for the row
 * count and for each cell, which data() formats on demand from the note, the notation and the
 * language.
 */
#include "note_table_model.h"

#include "music/pitch_class.h"
#include "ui/common/ui_text.h"
#include "ui/practice/practice_paint.h"

namespace tonvara {
namespace {

// The order is a contract: an entry's position is the column number that data() switches on and
// that SetNotation names.
constexpr TextId kColumns[] = {
    TextId::ReviewOnset,       TextId::ReviewEnd,          TextId::ReviewDegree,
    TextId::ReviewOctave,      TextId::ReviewCents,        TextId::ReviewSpread,
    TextId::ReviewVibratoRate, TextId::ReviewVibratoWidth, TextId::ReviewKind};

TextId KindText(NoteKind kind) {
    switch (kind) {
        case NoteKind::Note:
            return TextId::ReviewKindNote;
        case NoteKind::Glide:
            return TextId::ReviewKindGlide;
        case NoteKind::Short:
            break;
    }
    return TextId::ReviewKindShort;
}

}  // namespace

NoteTableModel::NoteTableModel(const std::vector<PlayedNote>& notes, UiLanguage language,
                               QObject* parent)
    : QAbstractTableModel(parent), notes_(notes), language_(language) {}

void NoteTableModel::SetNotation(Notation notation) {
    notation_ = notation;
    // Only the degree column depends on the notation. With no notes the last row would be -1,
    // hence the test.
    if (!notes_.empty())
        emit dataChanged(index(0, 2), index(rowCount() - 1, 2));
}

void NoteTableModel::Renew() {
    beginResetModel();
    endResetModel();
}

// A valid parent is a cell, and cells in a flat table have no children.
int NoteTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(notes_.size());
}

int NoteTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(kColumns));
}

QVariant NoteTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PlayedNote& n = notes_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole)
        return index.column() == 2 || index.column() == 8
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && index.column() == 4 && n.kind == NoteKind::Note)
        return DeviationColour(n.cents).darker(120);
    if (role != Qt::DisplayRole)
        return {};
    // Glides and short notes keep their row, but their cents and spread stay blank.
    const bool counted = n.kind == NoteKind::Note;
    switch (index.column()) {
        case 0:
            return QString::number(n.onsetSeconds, 'f', 2);
        case 1:
            return QString::number(n.endSeconds, 'f', 2);
        case 2:
            return DegreeLabel(n.slot.step, notation_);
        case 3:
            return OctaveNumber(n.note);
        case 4:
            // The sign is always written: 3.14 shows as "+3.1".
            return counted ? QString::asprintf("%+.1f", n.cents) : QString();
        case 5:
            return counted ? QString::number(n.sdCents, 'f', 1) : QString();
        case 6:
            return n.vibrato.Exists() ? QString::number(n.vibrato.rateHz, 'f', 1) : QString();
        case 7:
            return n.vibrato.Exists() ? QString::number(n.vibrato.widthCents, 'f', 0) : QString();
        default:
            return UiText(KindText(n.kind), language_);
    }
}

QVariant NoteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return UiText(kColumns[section], language_);
}

}  // namespace tonvara
