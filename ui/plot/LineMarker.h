// Line1 and Line2: dotted vertical markers inside the plotting area. They
// remember their ends in world units; PlotCanvas::PlaceMarker places them.
#pragma once

#include <QRgb>
#include <QWidget>

inline constexpr QRgb kMarkerColour = qRgb(0, 0, 0);

class LineMarker : public QWidget {
  Q_OBJECT

 public:
  // Hidden until shown, and transparent for the mouse, so that the plot
  // under it keeps receiving the pointer.
  explicit LineMarker(QWidget* parent = nullptr);

  // The ends as last placed: both at x, from y1 to y2.
  float X() const { return x_; }
  float Y1() const { return y1_; }
  float Y2() const { return y2_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class PlotCanvas;
  void SetEnds(float x, float y1, float y2);

  float x_ = 0.0f;
  float y1_ = 0.0f;
  float y2_ = 0.0f;
};
