// Where the resize rules put the main window's controls for an outer window
// size, in twips. Elements the rules do not move keep their designed places.
#pragma once

#include "ui/main/MainWindowDesign.h"

struct WindowLayout {
  twips::Rect Picture1;
  twips::Rect Run_cmnd;
  twips::Rect Mas_lbl;
  twips::Rect Mas_txt;
  twips::Rect CentrOsei_cmnd;
  twips::Rect Chastnoe_check;
  twips::Rect EnterF_txt;
  twips::Rect F_lst;
  twips::Rect Add_cmnd;
  twips::Rect Del_cmnd;
  twips::Rect Status_lbl;
  twips::Rect Opcii_frame;
};

// The layout for outer width w and outer height h (client + frame), with the
// height correction heightFix.
WindowLayout LayoutFor(int w, int h, int heightFix);

// The outer size after the minimum-size snap.
int SnapOuterWidth(int w);
int SnapOuterHeight(int h);

// HeightFix for the outer height read at start-up.
int HeightFixFor(int outerHeight);
