#pragma once
// The notation degrees are written in, as chosen in the graph's control bar: for this run only,
// and the one for every window that names degrees, which follows it as it changes. UI thread
// only.

#include <QObject>

#include "music/degree.h"

namespace tonvara {

class NotationChoice : public QObject {
    Q_OBJECT
  public:
    Notation Get() const { return notation_; }
    // Tells every follower when it changes.
    void Set(Notation notation);

  signals:
    void Changed(tonvara::Notation notation);

  private:
    Notation notation_ = Notation::Numbered;
};

}  // namespace tonvara
