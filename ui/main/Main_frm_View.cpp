// The view commands: the scale field with the default button, re-centring
// on the origin or on any point, and the three option toggles. Each commits
// a pending formula edit and ends in a redraw.
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <optional>

#include "ui/common/NumberText.h"
#include "ui/common/Twips.h"
#include "ui/main/Main_frm.h"
#include "ui/main/ScaleFieldText.h"
#include "ui/main/ViewOps.h"
#include "ui/main/ViewText.h"
#include "ui/plot/PlotCanvas.h"

namespace {
constexpr int kThinLine = 1;
constexpr int kBoldLine = 2;
const QString kTipPad = QStringLiteral(" ");
}  // namespace

void Main_frm::Mas_txt_Change() { state_.MasChanged = true; }

// The plotting area's size as XDop takes it.
double Main_frm::PictureWidthTwips() const { return twips::FromPixels(Picture1->width()); }
double Main_frm::PictureHeightTwips() const { return twips::FromPixels(Picture1->height()); }

void Main_frm::ShowScale() {
  // A text that fits the field whole, in a smaller font where it must.
  scale_field::Show(*Mas_txt, state_.Mas);
  Mas_txt->setToolTip(kTipPad + view_ops::FloatFull(state_.Mas) + kTipPad);
}

void Main_frm::Run_cmnd_Click() {
  if (state_.ListFocus) {
    // Enter in the list leads to the field instead; a pending scale edit
    // stays pending.
    EnterF_txt->setFocus();
    EnterF_txt->setSelection(0, static_cast<int>(EnterF_txt->text().size()));
    return;
  }
  if (state_.MasChanged) {
    state_.MasChanged = false;
    // A number beyond the single range, or one that would carry the edges
    // out of it, leaves the scale as it was; one whose view the plot could
    // not draw gives 10.
    const std::optional<float> typed = view_ops::ScaleFromText(Mas_txt->text());
    if (typed) {
      view_ops::ApplyTypedScale(state_, *typed, PictureWidthTwips(), PictureHeightTwips());
    }
    UpdateXDopFromPicture();
    ShowScale();
  }
  ApplyChanges(true, true);
}

void Main_frm::SetCentr(float& X, float& Y) {
  view_ops::Centre(state_, X, Y);
  Prorisovka(true);
}

void Main_frm::CentrOsei_cmnd_Click() {
  ApplyChanges(false, false);
  float x = 0.0f;
  float y = 0.0f;
  SetCentr(x, y);
}

void Main_frm::Setka_check_Click() {
  ApplyChanges(false, false);
  Prorisovka(true);
}

void Main_frm::Linii_check_Click() {
  ApplyChanges(false, false);
  Picture1->SetLineWidth(Linii_check->isChecked() ? kBoldLine : kThinLine);
  Prorisovka(true);
}

void Main_frm::BestVid_check_Click() {
  ApplyChanges(false, false);
  Prorisovka(true);
}
