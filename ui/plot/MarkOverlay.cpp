#include "ui/plot/MarkOverlay.h"

#include <QEvent>

#include "ui/plot/PlotCanvas.h"

MarkOverlay::MarkOverlay(PlotCanvas& canvas, const QString& name)
    : QWidget(&canvas), canvas_(canvas) {
  setObjectName(name);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(canvas.rect());
  canvas.installEventFilter(this);
  hide();
}

void MarkOverlay::Reveal(const QString& label) {
  // What the label shows is also what a screen reader says.
  setAccessibleName(label);
  // Under the readout and the selection lines.
  lower();
  show();
  update();
}

void MarkOverlay::Conceal() {
  setAccessibleName(QString());
  hide();
}

bool MarkOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &canvas_ && event->type() == QEvent::Resize) setGeometry(canvas_.rect());
  return QWidget::eventFilter(watched, event);
}
