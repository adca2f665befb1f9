#include "ui/main/ControlIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "ui/plot/PlotColours.h"

namespace control_icons {
namespace {

constexpr int kSide = 32;      // the drawings' own units: a 32 x 32 box
constexpr int kGridSide = 19;  // the grid in whole pixels of the toggle's picture
// The plot's own colours, so that the controls show what they change.
const QColor kGrid = QColor::fromRgb(kGridColour);
const QColor kCurve = QColor::fromRgb(kCurrentColour);
const QColor kOther = QColor::fromRgb(kOtherColour);
const QColor kInk = QColor::fromRgb(kAxisColour);
const QColor kAddGreen(0, 140, 0);
const QColor kDeleteRed(200, 0, 0);

using Painting = std::function<void(QPainter&)>;

// A picture drawn afresh for every size asked of it, in device pixels, so it
// stays crisp at any scale factor instead of being scaled from one image.
class DrawnPicture : public QIconEngine {
 public:
  DrawnPicture(int side, Painting paint) : side_(side), paint_(std::move(paint)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    Q_UNUSED(state);
    QPixmap picture(size);
    if (picture.isNull()) return picture;
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(static_cast<double>(size.width()) / side_,
                  static_cast<double>(size.height()) / side_);
    paint_(painter);
    painter.end();
    if (mode == QIcon::Normal) return picture;
    // Disabled and selected looks as the style makes them for any picture.
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, picture, &option);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new DrawnPicture(side_, paint_); }
  bool isNull() override { return false; }

 private:
  int side_;
  Painting paint_;
};

QIcon Draw(int side, Painting paint) { return QIcon(new DrawnPicture(side, std::move(paint))); }
QIcon Draw(Painting paint) { return Draw(kSide, std::move(paint)); }

// One period of a sine across the picture, between the given margins.
QPainterPath SineWave(double left, double right, double middle, double amplitude) {
  QPainterPath path;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    const QPointF p(left + t * (right - left),
                    middle - amplitude * std::sin(2.0 * std::numbers::pi * t));
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  return path;
}

void SmallCurve(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 2.5));
  p.drawPath(SineWave(2, 30, 20, 8));
}

void CornerSign(QPainter& p, const QColor& colour, bool plus) {
  p.setPen(QPen(colour, 4.0, Qt::SolidLine, Qt::RoundCap));
  const QPointF centre(22, 10);
  constexpr double kArm = 7.0;
  if (plus) {
    p.drawLine(centre - QPointF(kArm, 0), centre + QPointF(kArm, 0));
    p.drawLine(centre - QPointF(0, kArm), centre + QPointF(0, kArm));
  } else {
    p.drawLine(centre - QPointF(kArm, kArm) * 0.8, centre + QPointF(kArm, kArm) * 0.8);
    p.drawLine(centre - QPointF(kArm, -kArm) * 0.8, centre + QPointF(kArm, -kArm) * 0.8);
  }
}

}  // namespace

QIcon GridIcon() {
  // Whole pixels of the toggle's picture: at twice the scale every line is
  // exactly twice as wide, with no blur at its edges.
  return Draw(kGridSide, [](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    constexpr int kMiddle = kGridSide / 2;
    constexpr int kSpacing = 4;
    for (int offset = -2 * kSpacing; offset <= 2 * kSpacing; offset += kSpacing) {
      if (offset == 0) continue;
      p.fillRect(QRect(kMiddle + offset, 1, 1, kGridSide - 2), kGrid);
      p.fillRect(QRect(1, kMiddle + offset, kGridSide - 2, 1), kGrid);
    }
    p.fillRect(QRect(kMiddle, 0, 1, kGridSide), kInk);
    p.fillRect(QRect(0, kMiddle, kGridSide, 1), kInk);
  });
}

QIcon BoldIcon() {
  return Draw([](QPainter& p) {
    p.setPen(QPen(kOther, 1.5));
    p.drawPath(SineWave(2, 30, 9, 5));
    p.setPen(QPen(kCurve, 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(SineWave(2, 30, 22, 6));
  });
}

QIcon PointsIcon() {
  return Draw([](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kCurve);
    constexpr int kDots = 11;
    for (int i = 0; i < kDots; ++i) {
      const double t = static_cast<double>(i) / (kDots - 1);
      const QPointF centre(3 + t * 26, 16 - 11 * std::sin(2.0 * std::numbers::pi * t));
      p.drawEllipse(centre, 2.0, 2.0);
    }
  });
}

QIcon AddIcon() {
  return Draw([](QPainter& p) {
    SmallCurve(p, kOther);
    CornerSign(p, kAddGreen, true);
  });
}

QIcon DeleteIcon() {
  return Draw([](QPainter& p) {
    SmallCurve(p, kOther);
    CornerSign(p, kDeleteRed, false);
  });
}

}  // namespace control_icons
