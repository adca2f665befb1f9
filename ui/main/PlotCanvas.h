// Picture1: the plotting area. Keeps a retained image in device pixels,
// maps world coordinates onto it and reports pointer events in world units.
#pragma once

#include <QImage>
#include <QRgb>
#include <QWidget>

#include "ui/main/WorldFrame.h"

class PlotCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PlotCanvas(QWidget* parent = nullptr);

  // The world edges shown: left and right x, top and bottom y.
  void SetWorld(float left, float top, float right, float bottom);
  const WorldFrame& World() const { return frame_; }

  // Drawing goes to the retained image while persistent drawing is on,
  // otherwise to a scratch image shown in its place.
  void SetPersistent(bool on);
  bool Persistent() const { return persistent_; }

  void Clear();
  void DrawLine(float x1, float y1, float x2, float y2, QRgb colour);
  void SetPoint(float x, float y, QRgb colour);

  void SetLineWidth(int width);  // 1 or 2 device-independent pixels
  int LineWidth() const { return lineWidth_; }

  const QImage& RetainedImage() const { return retained_; }
  // What the widget shows at the moment (retained or scratch image).
  const QImage& ShownImage() const;

 signals:
  void Pressed(Qt::MouseButton button, float x, float y);
  void Moved(Qt::MouseButtons buttons, float x, float y);
  void Released(Qt::MouseButton button, float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage& Target();

  WorldFrame frame_;
  QImage retained_;
  QImage scratch_;
  bool persistent_ = true;
  int lineWidth_ = 1;
};
