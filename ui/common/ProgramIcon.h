// The program's icon, the one the desktop entry names, for every window.
#pragma once

#include <QIcon>
#include <QList>

namespace ui {

// The pixel sizes the icon holds, from a title bar's to a launcher's.
QList<int> ProgramIconSizes();

// The icon from the program's resources in each of those sizes.
QIcon ProgramIcon();

}  // namespace ui
