#include "ui/main/ContextMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {
const QString kMenuName = QStringLiteral("MainMenu");
const QString kOtherName = QStringLiteral("Other1_mnu_%1");
const QString kMaxText = QStringLiteral("Максимум");
const QString kMinText = QStringLiteral("Минимум");
const QString kCrossText = QStringLiteral("Пересечение с ");
const QString kTitleOpen = QStringLiteral("[ ");
const QString kTitleClose = QStringLiteral(" ]");
}  // namespace

ContextMenu::ContextMenu(QWidget* owner) : QObject(owner) {
  // Owned by the window but never placed in a menu bar: it only pops up.
  menu_ = new QMenu(owner);
  menu_->setObjectName(kMenuName);

  setItem_ = menu_->addAction(QString());
  setItem_->setObjectName(QStringLiteral("Set_mnu"));
  setItem_->setEnabled(false);

  maxItem_ = menu_->addAction(kMaxText);
  maxItem_->setObjectName(QStringLiteral("maxF_mnu"));
  minItem_ = menu_->addAction(kMinText);
  minItem_->setObjectName(QStringLiteral("minF_mnu"));

  crossMenu_ = menu_->addMenu(kCrossText);
  crossMenu_->setObjectName(QStringLiteral("Peresechenie_mnu"));
  crossMenu_->menuAction()->setObjectName(QStringLiteral("Peresechenie_mnu"));

  AddOther(kAxisText);

  connect(maxItem_, &QAction::triggered, this, &ContextMenu::MaxChosen);
  connect(minItem_, &QAction::triggered, this, &ContextMenu::MinChosen);
}

QAction* ContextMenu::Other1_mnu(int k) const {
  if (k < 0 || k >= OtherCount()) return nullptr;
  return others_[static_cast<std::size_t>(k)];
}

QString ContextMenu::Literal(const QString& text) {
  QString shown = text;
  shown.replace(u'&', QStringLiteral("&&"));
  return shown;
}

QAction* ContextMenu::AddOther(const QString& text) {
  const int k = OtherCount();
  QAction* item = crossMenu_->addAction(Literal(text));
  item->setObjectName(kOtherName.arg(k));
  item->setData(k);
  connect(item, &QAction::triggered, this, [this, k] { emit OtherChosen(k); });
  others_.push_back(item);
  return item;
}

void ContextMenu::Build(std::span<const MenuEntry> entries, int current) {
  const bool hasCurrent = current >= 0 && static_cast<std::size_t>(current) < entries.size();
  const QString currentText =
      hasCurrent ? entries[static_cast<std::size_t>(current)].text : QString();
  setItem_->setText(Literal(kTitleOpen + currentText + kTitleClose));

  // Only the X axis item survives from the last popup.
  while (others_.size() > 1) {
    QAction* last = others_.back();
    others_.pop_back();
    crossMenu_->removeAction(last);
    delete last;
  }
  for (const MenuEntry& entry : entries) {
    QAction* item = AddOther(entry.text);
    item->setVisible(true);
    item->setEnabled(entry.ticked);
  }
  if (hasCurrent) others_[static_cast<std::size_t>(current) + 1]->setVisible(false);
}
