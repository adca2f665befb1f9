// The main window's design in twips: the designed places of the controls
// and the distances that the resize rules keep from the window's outer
// edges. The unit and its conversion to pixels are shared by all windows.
#pragma once

#include "ui/common/Twips.h"

namespace twips {

// The window: its client area, and the caption and borders that the outer
// size adds to it. The outer size is always computed as client + frame, so
// the rules below do not depend on what the window manager draws.
inline constexpr int kClientWidth = 7380;
inline constexpr int kClientHeight = 5925;
inline constexpr int kFrameWidth = 120;
inline constexpr int kFrameHeight = 405;
inline constexpr int kDesignedOuterWidth = kClientWidth + kFrameWidth;     // 7500
inline constexpr int kDesignedOuterHeight = kClientHeight + kFrameHeight;  // 6330
// Height correction for a window whose outer height at start-up is not the
// designed one.
inline constexpr int kOtherHeightFix = 105;
inline constexpr int kMinOuterWidth = 5700;
inline constexpr int kMinOuterHeight = 4635;

// Designed places in the client area (left, top, width, height).
inline constexpr Rect kPicture1{15, 15, 5640, 5640};
inline constexpr Rect kKursor_lbl{600, 1200, 108, 204};  // inside Picture1
inline constexpr Rect kRun_cmnd{5760, 120, 1575, 375};
inline constexpr Rect kMas_lbl{5880, 750, 735, 255};
inline constexpr Rect kMas_txt{6720, 720, 495, 285};
inline constexpr Rect kCentrOsei_cmnd{5760, 1080, 1575, 375};
inline constexpr Rect kChastnoe_check{5760, 1560, 1575, 375};
inline constexpr Rect kEnterF_txt{5760, 2040, 1575, 285};
inline constexpr Rect kF_lst{5760, 2400, 1575, 2085};
inline constexpr Rect kAdd_cmnd{5760, 4560, 795, 315};
inline constexpr Rect kDel_cmnd{6550, 4560, 795, 315};
inline constexpr Rect kOpcii_frame{5760, 4920, 1575, 735};
inline constexpr Rect kStatus_lbl{60, 5700, 7335, 255};
// The option toggles, relative to Opcii_frame.
inline constexpr Rect kSetka_check{120, 240, 375, 375};
inline constexpr Rect kLinii_check{600, 240, 375, 375};
inline constexpr Rect kBestVid_check{1080, 240, 375, 375};

// Resize rules: what each stretching or moving element keeps from the outer
// width W or the outer height H (less HeightFix for the heights).
inline constexpr int kPictureWidthFromW = 1860;  // Picture1 width = W - 1860
inline constexpr int kPictureHeightFromH = 690;  // Picture1 height = H - 690
inline constexpr int kColumnLeftFromW = 1740;    // Run_cmnd, CentrOsei_cmnd, ... left
inline constexpr int kMasLblLeftFromW = 1620;
inline constexpr int kMasTxtLeftFromW = 780;
inline constexpr int kListHeightFromH = 4245;  // F_lst height = H - 4245
inline constexpr int kButtonsTopFromH = 1770;  // Add_cmnd, Del_cmnd top
inline constexpr int kDelLeftFromW = 950;
inline constexpr int kStatusTopFromH = 630;
inline constexpr int kStatusWidthFromW = 165;
inline constexpr int kOpciiTopFromH = 1410;

}  // namespace twips
