// The mark of a found point on the plot: a small ring at a world point in
// its formula's colour, with the point's coordinates beside it. The
// painting works on any painter for a given world frame, so that a picture
// of the plot made elsewhere can carry the mark as the screen shows it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <optional>

#include "ui/plot/MarkLabel.h"
#include "ui/plot/MarkOverlay.h"
#include "ui/plot/WorldFrame.h"

class PlotCanvas;
class QPaintDevice;
class QPainter;

struct FoundMark {
  double x = 0.0;  // world units
  double y = 0.0;
  QString label;  // "(X; Y)"
  QRgb colour = 0;
};

// The ring's radius in logical pixels; the label's look and place are in
// MarkLabel.h.
inline constexpr double kFoundMarkRadius = 5.0;

// The device pixels that the mark with its label covers in `frame`, as
// PaintFoundMark paints it with the font metrics of `device`; empty for a
// point it would not paint.
QRectF FoundMarkExtent(const WorldFrame& frame, const FoundMark& mark, int lineWidth, double scale,
                       const QPaintDevice* device);

// Paints the mark onto `painter`, whose coordinates are the device pixels of
// `frame`. `scale` is device pixels per logical pixel (the ring, its pen and
// the text grow with it); `lineWidth` the plot's line width, 1 or 2. The
// label stands on a backing of the plot's `background` outlined in the
// mark's colour, so that the grid, the axes and the curves under it never
// run through its digits. A point outside the frame's area leaves no label;
// its ring is cut at the edge.
void PaintFoundMark(QPainter& painter, const WorldFrame& frame, const FoundMark& mark,
                    int lineWidth, double scale, QRgb background);

// The overlay on Picture1 that shows the one mark there is, through the
// canvas's present frame: it follows every pan and zoom. Hidden while there
// is no mark; transparent for the mouse; below the canvas's other children.
class FoundMarkView : public MarkOverlay {
  Q_OBJECT

 public:
  explicit FoundMarkView(PlotCanvas& canvas);

  void Show(const FoundMark& mark);
  void Forget();
  const std::optional<FoundMark>& Mark() const { return mark_; }
  // The device pixels of the canvas's present frame that the label takes as
  // this overlay paints it; empty while it paints none.
  QRectF LabelBox() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<FoundMark> mark_;
};
