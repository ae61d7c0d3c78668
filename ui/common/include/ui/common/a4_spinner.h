#pragma once
// The A4 field of the parameter dialog: shows the reference A4 as "%6.2f" (440 Hz shows as
// 440.00) and changes only by its arrows, the arrow keys or the wheel, 0.1 Hz a step, from
// 435.00 to 445.00. Nothing can be typed into it. Its value is the spinner's position, in
// tenths of a hertz. UI thread only.

#include <QSpinBox>

namespace tonvara {

inline constexpr int kA4LowestPosition = 4350;
inline constexpr int kA4HighestPosition = 4450;

class A4Spinner : public QSpinBox {
    Q_OBJECT
  public:
    explicit A4Spinner(QWidget* parent = nullptr);

    // The position that shows hz: hz * 10 + 0.5 truncated, within 4350 ... 4450.
    static int PositionFor(double hz);
    // The frequency as the field reads it.
    double Hz() const;

  protected:
    QString textFromValue(int position) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& cursor) const override;
};

}  // namespace tonvara
