#include "tests/PopupPicker.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <vector>

namespace {

constexpr int kTickMilliseconds = 2;
constexpr double kDismissChance = 0.3;
// Items clicked per armed action before every further menu is dismissed,
// so that no chain of submenus can keep the popup open.
constexpr int kMaxClicksPerArm = 4;
// Ticks to wait for a submenu that a click asked for (it opens after a
// short delay) or for a menu to close, before dismissing whatever is open.
constexpr int kPatienceTicks = 250;

}  // namespace

PopupPicker::PopupPicker(std::mt19937& random) : random_(random) {
  timer_.setInterval(kTickMilliseconds);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
}

void PopupPicker::Arm() {
  seen_ = nullptr;
  clicksThisArm_ = 0;
  ticksOnSeen_ = 0;
  popupsAtArm_ = tally_.popups;
  chosenAtArm_ = tally_.chosen;
  picturesChosen_ = 0;
  plan_.clear();
  planned_ = false;
  timer_.start();
}

void PopupPicker::ArmWith(const QStringList& texts) {
  Arm();
  plan_ = texts;
  planned_ = true;
}

void PopupPicker::Disarm() { timer_.stop(); }

void PopupPicker::Dismiss(QMenu& menu) {
  ++tally_.dismissed;
  QTest::keyClick(&menu, Qt::Key_Escape);
}

void PopupPicker::Answer() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu || !menu->isVisible()) return;
  if (menu == seen_) {
    // Already answered: a submenu is on its way, or the menu is closing.
    if (++ticksOnSeen_ < kPatienceTicks) return;
    ticksOnSeen_ = 0;
    Dismiss(*menu);
    return;
  }
  seen_ = menu;
  ticksOnSeen_ = 0;
  ++tally_.popups;

  std::vector<QAction*> items;
  for (QAction* action : menu->actions()) {
    // A menu taller than the screen scrolls: only the items in sight can be
    // clicked.
    const QRect place = menu->actionGeometry(action);
    if (action->isVisible() && action->isEnabled() && !action->isSeparator() && !place.isEmpty() &&
        menu->rect().contains(place) && menu->actionAt(place.center()) == action) {
      items.push_back(action);
    }
  }
  QAction* item = nullptr;
  if (planned_) {
    const auto wanted = std::find_if(items.begin(), items.end(), [this](const QAction* a) {
      return !plan_.isEmpty() && a->text() == plan_.front();
    });
    if (wanted != items.end()) {
      item = *wanted;
      plan_.removeFirst();
    }
  } else if (!items.empty() && clicksThisArm_ < kMaxClicksPerArm &&
             !std::bernoulli_distribution(kDismissChance)(random_)) {
    item = items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random_)];
  }
  if (!item) {
    Dismiss(*menu);
    return;
  }
  ++clicksThisArm_;
  if (!item->menu()) ++tally_.chosen;
  if (item->objectName().endsWith(QLatin1String("Picture_mnu")) ||
      item->objectName() == QLatin1String("Tablica_mnu") ||
      item->objectName() == QLatin1String("OsobyeTochki_mnu")) {
    ++picturesChosen_;
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}
