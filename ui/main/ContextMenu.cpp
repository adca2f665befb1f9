#include "ui/main/ContextMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {
const QString kMenuName = QStringLiteral("MainMenu");
const QString kOtherName = QStringLiteral("Other1_mnu_%1");
const QString kMaxText = QStringLiteral("Максимум");
const QString kMinText = QStringLiteral("Минимум");
const QString kCrossText = QStringLiteral("Пересечение с ");
const QString kIntegralText = QStringLiteral("Интеграл");
const QString kTableText = QStringLiteral("Таблица значений…");
const QString kTitleOpen = QStringLiteral("[ ");
const QString kTitleClose = QStringLiteral(" ]");
const QString kPointsText = QStringLiteral("Особые точки");
const QString kCopyPictureText = QStringLiteral("Копировать рисунок");
const QString kSavePictureText = QStringLiteral("Сохранить рисунок…");
const QString kPrintPictureText = QStringLiteral("Печать…");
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

  integralItem_ = menu_->addAction(kIntegralText);
  integralItem_->setObjectName(QStringLiteral("Integral_mnu"));
  tableItem_ = menu_->addAction(kTableText);
  tableItem_->setObjectName(QStringLiteral("Tablica_mnu"));

  // An option of the plot rather than a command on the interval; the window
  // takes its key as well.
  pointsItem_ = menu_->addAction(kPointsText);
  pointsItem_->setObjectName(QStringLiteral("OsobyeTochki_mnu"));
  pointsItem_->setCheckable(true);
  pointsItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));

  // The picture commands act on the whole plot, whatever was selected; the
  // window also takes their keys, shown beside them.
  menu_->addSeparator()->setObjectName(QStringLiteral("Picture_sep"));
  copyItem_ = menu_->addAction(kCopyPictureText);
  copyItem_->setObjectName(QStringLiteral("CopyPicture_mnu"));
  copyItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  saveItem_ = menu_->addAction(kSavePictureText);
  saveItem_->setObjectName(QStringLiteral("SavePicture_mnu"));
  saveItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  printItem_ = menu_->addAction(kPrintPictureText);
  printItem_->setObjectName(QStringLiteral("PrintPicture_mnu"));
  printItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

  connect(maxItem_, &QAction::triggered, this, &ContextMenu::MaxChosen);
  connect(minItem_, &QAction::triggered, this, &ContextMenu::MinChosen);
  connect(integralItem_, &QAction::triggered, this, &ContextMenu::IntegralChosen);
  connect(tableItem_, &QAction::triggered, this, &ContextMenu::TableChosen);
  connect(copyItem_, &QAction::triggered, this, &ContextMenu::CopyPictureChosen);
  connect(saveItem_, &QAction::triggered, this, &ContextMenu::SavePictureChosen);
  connect(printItem_, &QAction::triggered, this, &ContextMenu::PrintPictureChosen);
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
