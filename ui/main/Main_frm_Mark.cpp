// The mark of a found point: set by the context menu's commands and by the
// point-value dialog, and forgotten when its formula is edited, unticked or
// deleted, when the current entry changes, or when the next search or point
// takes its place. The shading of an integral is a mark of the same kind:
// one of the two at a time. It belongs to the current formula and is drawn
// in its colour; it changes nothing else: neither the status line nor the
// view.
#include <QListWidget>

#include "formula/F_mdl.h"
#include "ui/common/NumberText.h"
#include "ui/main/Main_frm.h"
#include "ui/main/PlotGestures.h"
#include "ui/plot/FoundMark.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotColours.h"
#include "ui/plot/PlotRenderer.h"

namespace {

// The digits of the status line's results.
const QString kMarkPicture = QStringLiteral("0.00000");

}  // namespace

void Main_frm::SetUpMark() { foundMark_ = new FoundMarkView(*Picture1); }

void Main_frm::MarkFound(double x, double y) {
  const QString label = QStringLiteral("(") + ui::FormatPicture(x, kMarkPicture) +
                        QStringLiteral("; ") + ui::FormatPicture(y, kMarkPicture) +
                        QStringLiteral(")");
  ForgetShade();  // one mark at a time
  foundMark_->Show(FoundMark{x, y, label, kCurrentColour});
  gestures_->MarkChanged();
}

void Main_frm::MarkFoundAt(std::int32_t slot, double x) {
  double y = 0.0;
  if (F_mdl::CalcF(slot, x, y)) {
    MarkFound(x, y);
  } else {
    ForgetMark();
  }
}

void Main_frm::ForgetMark() {
  if (foundMark_) foundMark_->Forget();
  ForgetShade();
}

void Main_frm::MarkPoint(float x, float y) {
  if (F_lst->currentRow() < 0 || !EntryTicked(F_lst->currentRow())) return;
  MarkFound(x, y);
}

QRect Main_frm::MarkArea() const {
  if (!foundMark_ || !foundMark_->Mark() || !foundMark_->isVisible()) return {};
  const double scale = Picture1->devicePixelRatioF();
  const QRectF pixels = FoundMarkExtent(Picture1->World(), *foundMark_->Mark(),
                                        Picture1->LineWidth(), scale, Picture1);
  if (pixels.isEmpty()) return {};
  const QRectF logical(pixels.topLeft() / scale, pixels.size() / scale);
  return logical.toAlignedRect()
      .translated(Picture1->mapToGlobal(QPoint(0, 0)))
      .intersected(PlotArea());
}

QRect Main_frm::PlotArea() const {
  return QRect(Picture1->mapToGlobal(QPoint(0, 0)), Picture1->size());
}
