// The icons of the main window's controls, drawn rather than loaded: the
// faces of the option toggles and the list buttons. The program's own icon
// is ui::ProgramIcon.
#pragma once

#include <QIcon>

namespace control_icons {

QIcon GridIcon();    // Setka_check: a unit grid with axes
QIcon BoldIcon();    // Linii_check: a thin and a bold stroke
QIcon PointsIcon();  // BestVid_check: a curve made of dots
QIcon AddIcon();     // Add_cmnd: a plus over a small curve
QIcon DeleteIcon();  // Del_cmnd: a cross over a small curve

}  // namespace control_icons
