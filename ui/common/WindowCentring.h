// Centring a window's frame on an area: the main window on the screen, the
// point-value dialog on the main window. A window manager reports the frame
// it adds only some time after the window is shown; the first centring
// counts whatever frame is known then, and one more follows as soon as the
// frame is known.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

namespace ui {

// Moves the window so that the centre of its frame is the area's centre.
void CentreFrameOn(QWidget& window, const QRect& area);

class FrameCentring : public QObject {
 public:
  // `area` is asked for the rectangle at every centring.
  FrameCentring(QWidget& window, std::function<QRect()> area);

  // Centres the window now, and once more when a move or resize reports a
  // frame other than the one counted now, until the window is hidden.
  void Centre();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<QRect()> area_;
  QMargins centredWith_;
  bool waiting_ = false;
};

}  // namespace ui
