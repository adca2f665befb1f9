// What the three windows share about their text on a real desktop: the
// designed font size whatever the desktop's, named fonts with sensible
// fallbacks, names for screen readers, and Qt's own texts in Russian.
#pragma once

#include <QFont>
#include <QString>

class QCoreApplication;
class QWidget;

namespace ui {

// The size the layouts are designed for, in points.
inline constexpr double kWindowPoints = 8.25;

// For a window: the designed size with the desktop's family. Only the size is
// set, so the family keeps following the application font.
QFont WindowFont();

// "Verdana" at the designed size, or a sans family where it is missing.
QFont VerdanaFont();

// "Courier New", or a family with the same metrics, or any monospace one.
QFont CourierNewFont(int points, bool bold);

// Gives the widget a name a screen reader can say, and its tooltip (when it
// has one and says more than the name) as the description; the blanks that
// pad a tooltip are left out.
void NameForScreenReaders(QWidget& widget, const QString& name);
// The words of a tooltip without the blanks that pad it.
QString TipWords(const QString& tip);

// Loads Qt's own Russian texts (context menus of the edit fields, standard
// buttons) whatever the locale. False, and nothing changes, when they are
// not installed.
bool LoadQtTranslation(QCoreApplication& app);
// The same from the given folder.
bool LoadQtTranslation(QCoreApplication& app, const QString& folder);

}  // namespace ui
