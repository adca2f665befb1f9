// The resize rules: the plotting area, the formula list and the status line
// stretch; the right-hand column follows the right edge and the bottom group
// the bottom edge; XDop keeps equal scales on both axes.
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

#include "ui/main/MainWindowDesign.h"
#include "ui/main/Main_frm.h"
#include "ui/main/ViewOps.h"
#include "ui/main/WindowLayout.h"
#include "ui/plot/PlotCanvas.h"

int Main_frm::OuterWidth() const { return twips::FromPixels(width()) + twips::kFrameWidth; }

int Main_frm::OuterHeight() const { return twips::FromPixels(height()) + twips::kFrameHeight; }

void Main_frm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void Main_frm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Nothing was laid out while minimised; a restore may bring no resize.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) Form_Resize();
}

void Main_frm::Form_Resize() {
  int w = OuterWidth();
  int h = OuterHeight();
  const int snappedW = SnapOuterWidth(w);
  const int snappedH = SnapOuterHeight(h);
  if (snappedW != w || snappedH != h) {
    w = snappedW;
    h = snappedH;
    resize(twips::ToPixels(w - twips::kFrameWidth), twips::ToPixels(h - twips::kFrameHeight));
  }
  if (isMinimized()) return;

  PlaceControls(LayoutFor(w, h, state_.HeightFix));
  UpdateXDopFromPicture();
  Prorisovka(true);
}

void Main_frm::PlaceControls(const WindowLayout& layout) {
  Picture1->setGeometry(ToPixelRect(layout.Picture1));
  Run_cmnd->setGeometry(ToPixelRect(layout.Run_cmnd));
  Mas_lbl->setGeometry(ToPixelRect(layout.Mas_lbl));
  Mas_txt->setGeometry(ToPixelRect(layout.Mas_txt));
  CentrOsei_cmnd->setGeometry(ToPixelRect(layout.CentrOsei_cmnd));
  Chastnoe_check->setGeometry(ToPixelRect(layout.Chastnoe_check));
  EnterF_txt->setGeometry(ToPixelRect(layout.EnterF_txt));
  F_lst->setGeometry(ToPixelRect(layout.F_lst));
  Add_cmnd->setGeometry(ToPixelRect(layout.Add_cmnd));
  Del_cmnd->setGeometry(ToPixelRect(layout.Del_cmnd));
  Status_lbl->setGeometry(ToPixelRect(layout.Status_lbl));
  Opcii_frame->setGeometry(ToPixelRect(layout.Opcii_frame));
}

void Main_frm::UpdateXDopFromPicture() {
  // A plotting area with no height keeps the previous XDop.
  view_ops::UpdateXDop(state_, twips::FromPixels(Picture1->width()),
                       twips::FromPixels(Picture1->height()));
}
