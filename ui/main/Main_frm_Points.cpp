// The window's side of the points of interest: the option's item and key,
// the drawn view, the found mark, the keyboard cursor and a click on a point.
#include "ui/main/ContextMenu.h"
#include "ui/main/Main_frm.h"
#include "ui/main/PlotGestures.h"
#include "ui/main/PlotPoints.h"
#include "ui/plot/PlotRequest.h"

void Main_frm::SetUpPoints() {
  points_ = new PlotPoints(*Picture1, *MainMenu->OsobyeTochki_mnu(), *this, this);
  // Its key works from any control of the window, as the picture commands' do.
  addAction(MainMenu->OsobyeTochki_mnu());
}

PlotView Main_frm::DrawnView() const { return CurrentPlot().view; }

void Main_frm::MarkPointOfInterest(double x, double y) {
  ForgetMark();
  MarkFound(x, y);
}

void Main_frm::MoveCursorTo(float x, float y) { gestures_->MoveCursorTo(x, y); }

bool Main_frm::CursorShownAt(float& x, float& y) const { return gestures_->CursorShownAt(x, y); }

bool Main_frm::PlotClicked(float X, float Y) { return points_ && points_->Clicked(X, Y); }
