#include "ui/point/Chastnoe_frm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <utility>

#include "formula/F_mdl.h"
#include "search/SingleRange.h"
#include "ui/common/Beep.h"
#include "ui/common/NumberText.h"
#include "ui/common/Twips.h"
#include "ui/common/WindowCentring.h"
#include "ui/common/WindowText.h"
#include "ui/point/DialogPlacement.h"

namespace {

// The client area and the places of the controls in it, in twips.
constexpr int kClientWidthTwips = 2490;
constexpr int kClientHeightTwips = 1440;
constexpr twips::Rect kLabel1Place{120, 120, 735, 255};
constexpr twips::Rect kCombo1Place{360, 60, 2055, 315};
constexpr twips::Rect kLabel2Place{120, 420, 375, 255};
constexpr twips::Rect kText1Place{360, 390, 2055, 285};
constexpr twips::Rect kLabel3Place{120, 720, 375, 255};
constexpr twips::Rect kText2Place{360, 690, 2055, 285};
constexpr twips::Rect kCommand2Place{120, 1020, 2295, 375};

// The "0." picture with 15 zeros that replaces an exponent form in Text2.
constexpr int kFixedDecimals = 15;

const QString kCaption = QStringLiteral("Частное значение");
const QString kItemPrefix = QStringLiteral(" y = ");
const QString kFailureText = QStringLiteral("Ошибка");

}  // namespace

Chastnoe_frm::Chastnoe_frm(PointHost& host, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      host_(host) {
  setWindowTitle(kCaption);
  // The layout is designed for this size whatever the desktop's; the icon is
  // the application's, through the owner.
  setFont(ui::WindowFont());
  setModal(false);
  setSizeGripEnabled(false);
  setFixedSize(twips::ToPixels(kClientWidthTwips), twips::ToPixels(kClientHeightTwips));
  BuildControls();

  connect(Combo1, &QComboBox::activated, this, &Chastnoe_frm::Combo1Activated);
  connect(Text1, &QLineEdit::textChanged, this, &Chastnoe_frm::Text1Changed);
  connect(Text2, &QLineEdit::textChanged, this, &Chastnoe_frm::Text2Changed);
  connect(Command2, &QPushButton::clicked, this, &Chastnoe_frm::Command2Clicked);
}

void Chastnoe_frm::BuildControls() {
  // Created in drawing order: a later sibling lies on top of the wide labels.
  Label1 = new QLabel(QStringLiteral("F:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(twips::ToPixelRect(kLabel1Place));

  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(false);
  Combo1->setFont(ui::VerdanaFont());
  Combo1->setGeometry(twips::ToPixelRect(kCombo1Place));

  Label2 = new QLabel(QStringLiteral("X:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(twips::ToPixelRect(kLabel2Place));

  Text1 = new QLineEdit(QStringLiteral("0"), this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(twips::ToPixelRect(kText1Place));

  Label3 = new QLabel(QStringLiteral("Y:"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(twips::ToPixelRect(kLabel3Place));

  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setReadOnly(true);
  QPalette buttonFace = Text2->palette();
  buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
  Text2->setPalette(buttonFace);
  Text2->setGeometry(twips::ToPixelRect(kText2Place));

  Command2 = new QPushButton(QStringLiteral("Показать на графике"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setDefault(true);
  Command2->setGeometry(twips::ToPixelRect(kCommand2Place));

  // Each field is named after the label beside it.
  const std::pair<QLabel*, QWidget*> buddies[] = {
      {Label1, Combo1}, {Label2, Text1}, {Label3, Text2}};
  for (const auto& [label, field] : buddies) {
    label->setBuddy(field);
    ui::NameForScreenReaders(*field, label->text());
  }
  // The choice is named by what it chooses, not by its present value.
  ui::NameForScreenReaders(*Combo1, QStringLiteral("Формула"));
  ui::NameForScreenReaders(*Command2, Command2->text());

  Text1->setFocus();
}

void Chastnoe_frm::SetChastnoe() {
  ComboBusy = true;
  Combo1->clear();
  const int count = host_.EntryCount();
  const int current = host_.CurrentEntry();
  int chosen = -1;
  for (int entry = 0; entry < count; ++entry) {
    if (!host_.EntryTicked(entry)) continue;
    Combo1->addItem(kItemPrefix + host_.EntryText(entry), entry);
    if (entry == current && chosen < 0) chosen = Combo1->count() - 1;
  }
  // Adding to an empty list chooses its first item by itself; undo that
  // when the current entry is not ticked.
  Combo1->setCurrentIndex(chosen);
  ComboBusy = false;
  Text1Changed();
}

void Chastnoe_frm::CloseForGood() {
  closingForGood_ = true;
  close();
}

void Chastnoe_frm::Combo1Activated(int index) {
  if (ComboBusy) return;
  const QVariant entry = Combo1->itemData(index);
  // The main window's list handling rebuilds this dialog through SetChastnoe.
  if (entry.isValid()) host_.SetCurrentEntry(entry.toInt());
  Text1Changed();
}

void Chastnoe_frm::Text1Changed() {
  const QString typed = Text1->text();
  const QString fixed = ui::CommaToDot(typed);
  if (fixed != typed) {
    // The change raises this handling again for the new text; that run,
    // and any it raises for further commas, does the rest.
    Text1->setText(fixed);
    return;
  }
  Text1->setCursorPosition(static_cast<int>(Text1->text().size()));

  if (Combo1->currentIndex() < 0) {
    ShowFailure();
    return;
  }
  bool ok = false;
  const int slot = Combo1->currentData().toInt(&ok);
  bool overflow = false;
  const double x = ui::LeadingNumber(Text1->text(), &overflow);
  double y = 0.0;
  if (!ok || overflow || !F_mdl::CalcF(slot, x, y)) {
    ShowFailure();
    return;
  }
  Text2->setText(ui::FormatGeneral(y));
  // Text2's own handling may have refused the value it was given.
  Command2->setEnabled(Text2->text() != kFailureText);
}

void Chastnoe_frm::Text2Changed() {
  const QString shown = Text2->text();
  if (!shown.contains(u'E', Qt::CaseSensitive)) return;
  bool overflow = false;
  const double value = ui::LeadingNumber(ui::CommaToDot(shown), &overflow);
  // The general form rounds to 15 digits, which can carry a value next to
  // the double limit past it; such a value cannot be shown faithfully.
  if (overflow) {
    ShowFailure();
    return;
  }
  Text2->setText(ui::FormatFixed(value, kFixedDecimals));
}

void Chastnoe_frm::Command2Clicked() {
  const QString s = ui::CommaToDot(Text2->text());
  bool overflowX = false;
  bool overflowY = false;
  const double x = ui::LeadingNumber(Text1->text(), &overflowX);
  const double y = ui::LeadingNumber(s, &overflowY);
  float singleX = 0.0F;
  float singleY = 0.0F;
  if (overflowX || overflowY || !single_range::ToSingle(x, singleX) ||
      !single_range::ToSingle(y, singleY)) {
    ui::Beep();
    return;
  }
  const float markX = singleX;
  const float markY = singleY;
  host_.SetCentr(singleX, singleY);
  host_.MarkPoint(markX, markY);
  StayClearOfTheMark();
}

// Centred on the point, the plot shows it right where the dialog was first
// centred; the dialog steps aside rather than cover what it has just shown.
void Chastnoe_frm::StayClearOfTheMark() {
  const QRect keep = host_.MarkArea();
  if (keep.isEmpty() || !isVisible()) return;
  const QWidget* owner = host_.HostWindow();
  const QScreen* shownOn = screen();
  if (!owner || !shownOn) return;
  const QRect frame = frameGeometry();
  const QPoint at = dialog_placement::ClearOf(frame, keep, host_.PlotArea(), owner->frameGeometry(),
                                              shownOn->availableGeometry());
  if (at != frame.topLeft()) move(at);
}

void Chastnoe_frm::ShowFailure() {
  Text2->setText(kFailureText);
  Command2->setEnabled(false);
}

bool Chastnoe_frm::event(QEvent* e) {
  const bool handled = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate) SetChastnoe();
  return handled;
}

void Chastnoe_frm::showEvent(QShowEvent* e) {
  // QDialog centres itself on the owner at every showing, with a guess at
  // the frames; only the first showing centres, and it centres the frame on
  // the owner's frame. Later showings keep wherever the user left it.
  QDialog::showEvent(e);
  if (!shownBefore_ && !e->spontaneous()) {
    shownBefore_ = true;
    setAttribute(Qt::WA_Moved, true);
    if (QWidget* owner = parentWidget()) {
      auto* centring =
          new ui::FrameCentring(*this, [owner] { return owner->window()->frameGeometry(); });
      centring->Centre();
    }
  }
}

void Chastnoe_frm::closeEvent(QCloseEvent* e) {
  // The user's close (box, system menu, Alt+F4) arrives from the window
  // system; it only turns the main window's toggle off, which hides us.
  if (e->spontaneous() && !closingForGood_) {
    e->ignore();
    host_.UncheckChastnoe();
    return;
  }
  QDialog::closeEvent(e);
}

void Chastnoe_frm::keyPressEvent(QKeyEvent* e) {
  // QDialog hides itself on Esc, which would leave the main window's
  // toggle on with the dialog gone; the dialog has no cancel action.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}
