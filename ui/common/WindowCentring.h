// Centring a window's frame on an area: the main window on the screen, the
// point-value dialog and the table on the main window. A window manager
// reports the frame it adds only some time after the window is shown; the
// first centring counts whatever frame is known then, and one more follows
// as soon as the frame is known.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>

class QShowEvent;
class QWidget;

namespace ui {

// Moves the window so that the centre of its frame is the area's centre.
void CentreFrameOn(QWidget& window, const QRect& area);

// For a dialog's showEvent, after QDialog's own: QDialog centres itself on
// its owner at every showing, with a guess at the frames; only the first
// showing by the program centres, and it centres the frame on the owner's
// frame. Later showings keep wherever the user left the dialog.
// `shownBefore` is the dialog's own record of that first showing.
void CentreOnOwnerAtFirstShowing(QWidget& dialog, const QShowEvent& event, bool& shownBefore);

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
