// The points of interest over Picture1: a small hollow grey ring at every
// point shown, and beside the one picked (by the pointer or the keys) its
// label on a backing of the plot's background, outlined in the rings' grey.
// Drawn over the plot, never into its image, and not into its pictures.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <span>
#include <vector>

#include "ui/plot/MarkOverlay.h"
#include "ui/plot/WorldFrame.h"

class PlotCanvas;
class QPainter;

struct PointMark {
  double x = 0.0;  // world units
  double y = 0.0;
  QString label;  // "(X; Y) " and what the point is
};

inline constexpr QRgb kPointMarkColour = 0xff808080u;
// The ring's radius, and the label's distance from the point, in logical
// pixels; the label looks as every mark's label does (MarkLabel.h).
inline constexpr double kPointMarkRadius = 3.0;
inline constexpr double kPointLabelGap = 6.0;

// Where the label of the given size goes for a ring at `centre` in an area of
// `area` pixels: below and to the right of it (a found mark's label stands
// above), on the other side where that would leave the area, and inside the
// area in any case.
QRectF PointLabelBox(QSizeF area, QPointF centre, QSizeF label, double gap);

// Paints the rings, and the label of mark `picked` (none when it is out of
// range), onto `painter`, whose coordinates are the device pixels of
// `frame`. `scale` is device pixels per logical pixel; `lineWidth` the plot's
// line width, 1 or 2, which the rings' pen follows.
void PaintPointMarks(QPainter& painter, const WorldFrame& frame, std::span<const PointMark> marks,
                     int picked, int lineWidth, double scale, QRgb background);

// The overlay on Picture1 that shows the marks through the canvas's present
// frame. Hidden while there are none.
class PointMarksView : public MarkOverlay {
  Q_OBJECT

 public:
  explicit PointMarksView(PlotCanvas& canvas);

  // The marks shown from now on; the pick is dropped.
  void SetMarks(std::vector<PointMark> marks);
  void Clear();
  const std::vector<PointMark>& Marks() const { return marks_; }

  // The mark whose label shows: an index into Marks(), or -1 for none.
  void Pick(int index);
  int Picked() const { return picked_; }

  // The mark nearest to a widget (logical) position, no further than
  // `reach` logical pixels from it, or -1.
  int MarkNear(QPointF logical, double reach) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<PointMark> marks_;
  int picked_ = -1;
};
