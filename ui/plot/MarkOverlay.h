// What every mark's overlay on Picture1 shares: it covers the canvas and
// follows its size, lets the mouse through, stays below the canvas's other
// children (the readout, the selection lines) and, while shown, tells a
// screen reader what it shows: the mark's label, or the points' name. The
// mark itself, and its painting through the canvas's present frame, are the
// subclass's.
#pragma once

#include <QWidget>

class PlotCanvas;

class MarkOverlay : public QWidget {
  Q_OBJECT

 public:
  // Hidden until Reveal; `name` is the object name.
  MarkOverlay(PlotCanvas& canvas, const QString& name);

 protected:
  // Shows the overlay, below the canvas's other children, named `label`.
  void Reveal(const QString& label);
  // Hides the overlay and clears its name.
  void Conceal();

  bool eventFilter(QObject* watched, QEvent* event) override;

  PlotCanvas& canvas_;
};
