#include "ui/main/WindowLayout.h"

#include <algorithm>

using namespace twips;

WindowLayout LayoutFor(int w, int h, int heightFix) {
  WindowLayout l{kPicture1,   kRun_cmnd, kMas_lbl,  kMas_txt,  kCentrOsei_cmnd, kChastnoe_check,
                 kEnterF_txt, kF_lst,    kAdd_cmnd, kDel_cmnd, kStatus_lbl,     kOpcii_frame};
  const int column = w - kColumnLeftFromW;
  const int fixedH = h - heightFix;
  l.Picture1.width = w - kPictureWidthFromW;
  l.Picture1.height = fixedH - kPictureHeightFromH;
  l.Run_cmnd.left = column;
  l.Mas_lbl.left = w - kMasLblLeftFromW;
  l.Mas_txt.left = w - kMasTxtLeftFromW;
  l.CentrOsei_cmnd.left = column;
  l.Chastnoe_check.left = column;
  l.EnterF_txt.left = column;
  l.F_lst.left = column;
  l.F_lst.height = fixedH - kListHeightFromH;
  l.Add_cmnd.left = column;
  l.Add_cmnd.top = fixedH - kButtonsTopFromH;
  l.Del_cmnd.left = w - kDelLeftFromW;
  l.Del_cmnd.top = fixedH - kButtonsTopFromH;
  l.Status_lbl.top = fixedH - kStatusTopFromH;
  l.Status_lbl.width = w - kStatusWidthFromW;
  l.Opcii_frame.top = fixedH - kOpciiTopFromH;
  l.Opcii_frame.left = column;
  return l;
}

int SnapOuterWidth(int w) { return std::max(w, kMinOuterWidth); }
int SnapOuterHeight(int h) { return std::max(h, kMinOuterHeight); }

int HeightFixFor(int outerHeight) {
  return outerHeight == kDesignedOuterHeight ? 0 : kOtherHeightFix;
}
