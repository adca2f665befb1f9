#include "ui/main/WindowPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>
#include <numbers>

namespace pictures {
namespace {

constexpr int kSide = 32;  // drawn at 32 x 32 and scaled down by the buttons
const QColor kGrid(128, 128, 255);
const QColor kCurve(255, 0, 0);
const QColor kOther(192, 0, 192);
const QColor kInk(0, 0, 0);
const QColor kAddGreen(0, 140, 0);
const QColor kDeleteRed(200, 0, 0);

QIcon Draw(const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  paint(painter);
  painter.end();
  return QIcon(pixmap);
}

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

QIcon WindowIcon() {
  return Draw([](QPainter& p) {
    p.fillRect(QRect(0, 0, kSide, kSide), Qt::white);
    p.setPen(QPen(kGrid, 1));
    for (int i = 4; i < kSide; i += 8) {
      p.drawLine(i, 0, i, kSide);
      p.drawLine(0, i, kSide, i);
    }
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(16, 0, 16, kSide);
    p.drawLine(0, 16, kSide, 16);
    p.setPen(QPen(kCurve, 2.5));
    p.drawPath(SineWave(0, kSide, 16, 10));
  });
}

QIcon GridPicture() {
  return Draw([](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kGrid, 2));
    for (int i = 4; i < kSide; i += 8) {
      p.drawLine(i, 2, i, kSide - 2);
      p.drawLine(2, i, kSide - 2, i);
    }
    p.setPen(QPen(kInk, 2));
    p.drawLine(16, 1, 16, kSide - 1);
    p.drawLine(1, 16, kSide - 1, 16);
  });
}

QIcon BoldPicture() {
  return Draw([](QPainter& p) {
    p.setPen(QPen(kOther, 1.5));
    p.drawPath(SineWave(2, 30, 9, 5));
    p.setPen(QPen(kCurve, 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(SineWave(2, 30, 22, 6));
  });
}

QIcon PointsPicture() {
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

QIcon AddPicture() {
  return Draw([](QPainter& p) {
    SmallCurve(p, kOther);
    CornerSign(p, kAddGreen, true);
  });
}

QIcon DeletePicture() {
  return Draw([](QPainter& p) {
    SmallCurve(p, kOther);
    CornerSign(p, kDeleteRed, false);
  });
}

}  // namespace pictures
