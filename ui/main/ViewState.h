// The main window's state record: which part of the plane Picture1 shows,
// how finely it is sampled, how coordinates are printed, and which pointer
// and editing gestures are under way.
#pragma once

#include <QString>
#include <cstdint>

struct ViewState {
  // The view: its edges, its scale and the extra width that keeps both axes
  // at one scale. Xmax - Xmin = Ymax - Ymin = Mas.
  float Mas = 10.0f;  // vertical span of the view, Ymax - Ymin; always > 0
  float Xmin = -5.0f;
  float Ymin = -5.0f;
  float Xmax = 5.0f;
  float Ymax = 5.0f;
  float XDop = 0.0f;  // extra x on both sides that keeps the axes' scales equal

  // What follows the scale: the sampling step, the printed digits, and
  // whether the scale field holds a scale not yet applied.
  float Shag = 0.1f;        // sampling step, Mas / 100
  QString Fmt = "0.0";      // number picture of printed coordinates, follows Mas
  bool MasChanged = false;  // the user edited Mas_txt since the scale was last applied

  // The pointer's gesture on Picture1 and the context menu it opens.
  bool MouseIsDown = false;  // a press on Picture1 is being tracked
  bool ClickOnly = false;    // a tracked press has not moved yet
  bool LeftBtn = false;      // the tracked press is of the left button
  float X0 = 0.0f;           // world point of the tracked press
  float Y0 = 0.0f;
  bool MenuDone = false;  // a context-menu command ran during the current popup

  // The formula list and its entry field.
  bool FEdited = false;    // EnterF_txt holds an edit not yet translated
  std::int32_t CurF = 0;   // list entry (= slot) being edited
  bool ListBusy = false;   // the program is changing the list, its ticks or EnterF_txt
  bool ListFocus = false;  // F_lst has the keyboard focus

  // The window's layout.
  std::int32_t HeightFix = 0;  // twips taken from every height-dependent layout rule
};
