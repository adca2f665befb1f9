// Pointer gestures on Picture1: the coordinate readout, panning, click
// zooms and the interval selection that opens MainMenu. Positions arrive
// in world units.
#include "ui/main/Main_frm.h"

void Main_frm::Picture1_MouseDown(Qt::MouseButton, float, float) {}

void Main_frm::Picture1_MouseMove(Qt::MouseButtons, float, float) {}

void Main_frm::Picture1_MouseUp(Qt::MouseButton, float, float) {}
