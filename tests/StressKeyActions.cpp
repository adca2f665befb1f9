// The keys of the plot in random runs: the cursor's arrows with and without
// Ctrl and Shift, the zooms, Home, Esc and the Menu key, at whatever scale
// and place the run has reached.
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <array>

#include "tests/StressRunner.h"
#include "tests/StressSupport.h"
#include "ui/main/CursorOps.h"
#include "ui/plot/KeyboardCursor.h"
#include "ui/plot/PlotCanvas.h"

using namespace stress;

namespace {

constexpr int kMostKeys = 12;

struct PlotKey {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* name;
};

// Esc is the thirteenth.
constexpr std::array<PlotKey, 16> kPlotKeys{{
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Down, Qt::ControlModifier, "Ctrl+Down"},
    {Qt::Key_Shift, Qt::NoModifier, "Shift"},
    {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
    {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
    {Qt::Key_Plus, Qt::NoModifier, "+"},
    {Qt::Key_Minus, Qt::NoModifier, "-"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_Escape, Qt::NoModifier, "Esc"},
    {Qt::Key_Menu, Qt::NoModifier, "Menu"},
    {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"},
    {Qt::Key_Return, Qt::NoModifier, "Enter"},
}};

void Send(QWidget* widget, QEvent::Type type, const PlotKey& key) {
  QKeyEvent event(type, key.key, key.modifiers);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

QString StressRunner::PlotKeys() {
  std::vector<const PlotKey*> keys(static_cast<std::size_t>(Uniform(1, kMostKeys)));
  QStringList names;
  for (const PlotKey*& key : keys) {
    key = &kPlotKeys[static_cast<std::size_t>(Uniform(0, kPlotKeys.size() - 1))];
    names << QString::fromLatin1(key->name);
  }
  // The run ends with Esc, which drops a marked interval: between actions the
  // markers belong to the pointer's gestures alone.
  keys.push_back(&kPlotKeys[12]);
  names << QString::fromLatin1(keys.back()->name);
  // Each key may pan, zoom or re-centre once.
  return Step("keys on the plot: " + names.join(u' '), static_cast<int>(keys.size()), [&] {
    picture_->setFocus(Qt::TabFocusReason);
    const auto* cursor = picture_->findChild<KeyboardCursor*>();
    if (!cursor) return QStringLiteral("the plot has no keyboard cursor");
    picker_.Arm();
    for (const PlotKey* key : keys) {
      Send(picture_, QEvent::KeyPress, *key);
      if (key->key != Qt::Key_Shift) Send(picture_, QEvent::KeyRelease, *key);
    }
    picker_.Disarm();
    if (!picture_->hasFocus()) return QString();  // Enter may have moved it
    // Whatever the keys did, the cursor they leave is one the view shows.
    if (cursor->MarkShown() && !cursor_ops::Inside(window_.State(), {cursor->X(), cursor->Y()})) {
      return QString("the keyboard cursor at (%1, %2) lies outside the view")
          .arg(Num(cursor->X()), Num(cursor->Y()));
    }
    return QString();
  });
}
