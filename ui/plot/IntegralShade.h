// The shading of an integral on the plot: the region between a formula's
// curve and the X axis over an interval, filled translucently in the
// formula's colour so that the grid and the curve show through, with the
// integral's value "S = …" beside it on a backed label. The painting works
// on any painter for a given world frame, so that a picture of the plot
// made elsewhere carries the shading as the screen shows it.
#pragma once

#include <QRectF>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>

#include "ui/plot/MarkOverlay.h"
#include "ui/plot/WorldFrame.h"

class PlotCanvas;
class QPaintDevice;
class QPainter;

struct IntegralShade {
  std::int32_t slot = -1;  // the formula whose curve bounds the region
  double from = 0.0;       // world units, from <= to
  double to = 0.0;
  QString label;  // "S = …"
  QRgb colour = 0;
};

// The opacity of the fill, out of 255: light enough for the grid under it.
inline constexpr int kIntegralShadeAlpha = 72;

// Paints the shading onto `painter`, whose coordinates are the device pixels
// of `frame`, sampling the slot's formula at every device pixel column of
// the interval; where the formula has no value the region has a gap.
// `background` backs the label; `scale` is device pixels per logical pixel.
// An interval wholly outside the frame paints nothing.
void PaintIntegralShade(QPainter& painter, const WorldFrame& frame, const IntegralShade& shade,
                        QRgb background, double scale);

// The device pixels of `frame` that the label takes, with its backing, as
// PaintIntegralShade paints it with the font metrics of `device`; empty
// when it paints no label.
QRectF IntegralShadeLabelBox(const WorldFrame& frame, const IntegralShade& shade, double scale,
                             const QPaintDevice* device);

// The overlay on Picture1 that shows the one shading there is, through the
// canvas's present frame: it follows every pan and zoom. Hidden while there
// is none; transparent for the mouse; below the canvas's other children.
class IntegralShadeView : public MarkOverlay {
  Q_OBJECT

 public:
  explicit IntegralShadeView(PlotCanvas& canvas);

  void Show(const IntegralShade& shade);
  void Forget();
  const std::optional<IntegralShade>& Shade() const { return shade_; }
  // The device pixels of the canvas's present frame that the label takes as
  // this overlay paints it; empty while it paints none.
  QRectF LabelBox() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<IntegralShade> shade_;
};
