// The small pictures of the main window, drawn rather than loaded: the
// window icon and the faces of the option toggles and the list buttons.
#pragma once

#include <QIcon>

namespace pictures {

QIcon WindowIcon();
QIcon GridPicture();    // Setka_check: a unit grid with axes
QIcon BoldPicture();    // Linii_check: a thin and a bold stroke
QIcon PointsPicture();  // BestVid_check: a curve made of dots
QIcon AddPicture();     // Add_cmnd: a plus over a small curve
QIcon DeletePicture();  // Del_cmnd: a cross over a small curve

}  // namespace pictures
