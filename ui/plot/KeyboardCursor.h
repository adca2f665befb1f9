// The keyboard's marks over Picture1: a frame around the plotting area while
// it has the keyboard focus, and a small square at the keyboard cursor. Both
// are drawn over the plot, never into its image, so the drawing inside stays
// as it is. The marks lie over the whole area, below the readout and the line
// markers, and let the pointer through.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QWidget>

class PlotCanvas;

class KeyboardCursor : public QWidget {
  Q_OBJECT

 public:
  explicit KeyboardCursor(PlotCanvas& canvas);

  // The square at the cursor's world point, shown until hidden; the point
  // itself belongs to PlotGestures, which moves it.
  void ShowAt(float x, float y);
  void HideMark();
  bool MarkShown() const { return markShown_; }
  // Where the square was last shown.
  float X() const { return x_; }
  float Y() const { return y_; }

  // Where the square goes for a point `at` of an area, in logical pixels:
  // on the point, or moved in so that the whole square, its halo too, stays
  // inside.
  static QPointF SquareCentre(QSizeF area, QPointF at);
  // How far the square with its halo reaches from its centre.
  static constexpr double kSquareReach = 8.0;

  // The frame's width in logical pixels.
  static constexpr int kFrameWidth = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  PlotCanvas& canvas_;
  bool markShown_ = false;
  float x_ = 0.0f;
  float y_ = 0.0f;
};
