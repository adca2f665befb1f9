// What the windows that save a file share: the reason a save failed, in the
// words of their messages, and the file dialog's settings kept for this run
// only.
#pragma once

#include <QString>

class QSaveFile;

namespace ui {

// Why the file could not be written: a short Russian phrase for the kind of
// failure, with the system's own words in parentheses when it gives any.
QString ReasonOf(const QSaveFile& file);

// Qt's file dialog keeps its history and last folder in the user's
// settings; the program keeps nothing between runs, so the settings of this
// run live in a temporary folder, removed when the program ends. Call before
// every file dialog; the first call moves them, later ones do nothing.
// Nothing else in the program uses settings.
void KeepSettingsForThisRun();

}  // namespace ui
