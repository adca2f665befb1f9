/*
 * Builds the window with the table of values and carries the user's range from the fields into the
 * model. ShowFor writes the ends and a default step as text, loads the columns from the host and
 * calls Recompute, which reads the text back, has table::CountRows judge it and passes an accepted
 * range to the model. Enter in a field runs the same Recompute. The copy and save buttons turn the
 * model, not the fields, into text, so a range typed but not yet entered does not reach them.
 */
#include "ui/table/Tablica_frm.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/common/NumberText.h"
#include "ui/common/WindowCentring.h"
#include "ui/table/TableDialogs.h"
#include "ui/table/TableHost.h"

namespace {

const QString kCaption = QStringLiteral("Таблица значений");
const QString kSaveCaption = QStringLiteral("Сохранить таблицу");
const QString kSaveFailed = QStringLiteral("Не удалось сохранить таблицу в файл «%1»: %2.");
const QString kDefaultFileName = QStringLiteral("Таблица.csv");
const QString kZeroStep = QStringLiteral("Шаг не может быть равен нулю.");
const QString kWrongSign = QStringLiteral("Шагом с таким знаком от «От» до «До» не дойти.");
const QString kTooManyRows = QStringLiteral("Больше 10000 строк: возьмите шаг крупнее.");

// Call it while the failed file is still in scope, since both the error code and Qt's own text
// come from the object. Qt's text goes in brackets after the reason.
QString ReasonOf(const QSaveFile& file) {
  QString reason;
  switch (file.error()) {
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
      reason = QStringLiteral("в этой папке нельзя создать файл");
      break;
    case QFileDevice::ResourceError:
      reason = QStringLiteral("на диске не хватает места");
      break;
    case QFileDevice::RenameError:
      reason = QStringLiteral("прежний файл не удалось заменить");
      break;
    default:
      reason = QStringLiteral("ошибка записи");
  }
  const QString system = file.errorString();
  return system.isEmpty() ? reason : reason + QStringLiteral(" (") + system + u')';
}

// Nothing is rejected here: the number goes on as it is read, and CountRows decides whether the
// three together make a range. The comma is turned into a point first, so "1,5" gives 1.5 under
// either decimal sign.
double FieldNumber(const QLineEdit& field) {
  return ui::LeadingNumber(ui::CommaToDot(field.text().trimmed()));
}

}  // namespace

// The host is kept by reference and has to outlive the dialog. If the host has no window either,
// the dialog has no parent and its creator must destroy it.
Tablica_frm::Tablica_frm(TableHost& host, QWidget* parent)
    : QDialog(parent != nullptr ? parent : host.HostWindow()),
      host_(host),
      dialogs_(&SystemTableDialogs()) {
  setObjectName(QStringLiteral("Tablica_frm"));
  setWindowTitle(kCaption);
  setAccessibleName(kCaption);

  auto* fields = new QGridLayout;
  Ot_txt = AddField(*fields, QStringLiteral("&От"), "Ot_txt", QStringLiteral("От"));
  Do_txt = AddField(*fields, QStringLiteral("&До"), "Do_txt", QStringLiteral("До"));
  Shag_txt = AddField(*fields, QStringLiteral("&Шаг"), "Shag_txt", QStringLiteral("Шаг"));

  Soobshchenie_lbl = new QLabel(this);
  Soobshchenie_lbl->setObjectName(QStringLiteral("Soobshchenie_lbl"));
  Soobshchenie_lbl->setAccessibleName(QStringLiteral("Сообщение"));
  Soobshchenie_lbl->setWordWrap(true);
  Soobshchenie_lbl->hide();

  Tablica_grid = new QTableView(this);
  Tablica_grid->setObjectName(QStringLiteral("Tablica_grid"));
  Tablica_grid->setAccessibleName(kCaption);
  // The view does not take ownership of the model, which stays a member of the dialog.
  Tablica_grid->setModel(&model_);
  Tablica_grid->verticalHeader()->hide();
  // Fixed row heights and column widths: the view never measures every row.
  Tablica_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Tablica_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Tablica_grid->horizontalHeader()->setDefaultSectionSize(110);
  Tablica_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Tab leaves the table for the buttons; the arrows move inside it.
  Tablica_grid->setTabKeyNavigation(false);

  Kopirovat_cmnd = new QPushButton(QStringLiteral("&Копировать"), this);
  Kopirovat_cmnd->setObjectName(QStringLiteral("Kopirovat_cmnd"));
  Kopirovat_cmnd->setAccessibleName(QStringLiteral("Копировать"));
  Sokhranit_cmnd = new QPushButton(QStringLiteral("&Сохранить…"), this);
  Sokhranit_cmnd->setObjectName(QStringLiteral("Sokhranit_cmnd"));
  Sokhranit_cmnd->setAccessibleName(QStringLiteral("Сохранить…"));
  // Enter in a field recomputes; no button takes it.
  for (QPushButton* button : {Kopirovat_cmnd, Sokhranit_cmnd}) {
    // Push buttons inside a QDialog are auto-default unless told otherwise, so without this Enter
    // in a field would also click one of them.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(Kopirovat_cmnd, &QPushButton::clicked, this, &Tablica_frm::CopyTable);
  connect(Sokhranit_cmnd, &QPushButton::clicked, this, &Tablica_frm::SaveTable);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Kopirovat_cmnd);
  buttons->addWidget(Sokhranit_cmnd);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(Soobshchenie_lbl);
  layout->addWidget(Tablica_grid, 1);
  layout->addLayout(buttons);

  // Each call puts its second widget right after its first, so the pairs have to be chained in
  // this order.
  setTabOrder(Ot_txt, Do_txt);
  setTabOrder(Do_txt, Shag_txt);
  setTabOrder(Shag_txt, Tablica_grid);
  setTabOrder(Tablica_grid, Kopirovat_cmnd);
  setTabOrder(Kopirovat_cmnd, Sokhranit_cmnd);
  resize(480, 420);
}

// A labelled field at the right of the row, its label as its buddy.
QLineEdit* Tablica_frm::AddField(QGridLayout& row, const QString& caption, const char* name,
                                 const QString& accessible) {
  auto* field = new QLineEdit(this);
  field->setObjectName(QString::fromLatin1(name));
  field->setAccessibleName(accessible);
  auto* label = new QLabel(caption, this);
  label->setObjectName(field->objectName() + QStringLiteral("_lbl"));
  label->setBuddy(field);
  connect(field, &QLineEdit::returnPressed, this, &Tablica_frm::Recompute);
  // The count of items doubles as the next free column: 0 for the first field, 2 for the second, 4
  // for the third. Adding anything else to this layout would shift the fields.
  const int column = row.count();  // two items per field so far
  row.addWidget(label, 0, column);
  row.addWidget(field, 0, column + 1);
  return field;
}

// The fields must be filled before Recompute, which takes the range from their text and not from
// the arguments. Equal ends get the step 1 and a table of one row.
void Tablica_frm::ShowFor(double from, double to) {
  Ot_txt->setText(ui::FormatGeneral(from));
  Do_txt->setText(ui::FormatGeneral(to));
  Shag_txt->setText(ui::FormatGeneral(table::DefaultStep(from, to)));
  model_.SetColumns(host_);
  Recompute();
  show();
  raise();
  activateWindow();
}

void Tablica_frm::showEvent(QShowEvent* e) {
  // The first showing centres the frame on the owner's; later ones keep
  // wherever the user left the window.
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, and do not count as the first showing.
  if (!shownBefore_ && !e->spontaneous()) {
    shownBefore_ = true;
    // QDialog::showEvent places a dialog by its parent as long as this attribute is unset, so
    // setting it keeps later showings where the user left them.
    setAttribute(Qt::WA_Moved, true);
    if (QWidget* owner = parentWidget()) {
      auto* centring =
          new ui::FrameCentring(*this, [owner] { return owner->window()->frameGeometry(); });
      centring->Centre();
    }
  }
}

// Needed whenever entries move, because a column keeps the slot number it was built with, and its
// cells are computed from that slot.
void Tablica_frm::RefreshColumns() { model_.SetColumns(host_); }

// The end serves only to count the rows; the model gets the start, the step and the count. From 0
// to 2 by 0.5 gives 5 rows.
bool Tablica_frm::Recompute() {
  const double from = FieldNumber(*Ot_txt), to = FieldNumber(*Do_txt);
  const double step = FieldNumber(*Shag_txt);
  int rows = 0;
  QString refusal;
  // A new Refusal value needs its own case: without one the text stays empty and the code goes on
  // to SetRange with 0 rows.
  switch (table::CountRows(from, to, step, rows)) {
    case table::Refusal::None:
      break;
    case table::Refusal::ZeroStep:
      refusal = kZeroStep;
      break;
    case table::Refusal::WrongSign:
      refusal = kWrongSign;
      break;
    case table::Refusal::TooManyRows:
      refusal = kTooManyRows;
      break;
  }
  Soobshchenie_lbl->setText(refusal);
  Soobshchenie_lbl->setVisible(!refusal.isEmpty());
  if (!refusal.isEmpty()) return false;
  model_.SetRange(from, step, rows);
  return true;
}

void Tablica_frm::CopyTable() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard) clipboard->setText(table::TabSeparated(model_));
}

void Tablica_frm::SaveTable() {
  const QString suggested =
      folder_.isEmpty() ? kDefaultFileName : QDir(folder_).filePath(kDefaultFileName);
  const QString fileName = dialogs_->SaveFileName(this, suggested);
  if (fileName.isEmpty()) return;
  // Remembered before the file is written, so the folder is suggested next time even if this save
  // fails. A cancelled dialog leaves it alone.
  folder_ = QFileInfo(fileName).absolutePath();
  // QSaveFile writes to a temporary file and replaces the target in commit, so a failure before
  // that leaves the earlier file as it was.
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly)) {
    const QByteArray bytes = table::CommaSeparated(model_).toUtf8();
    // A short write and a failed commit both fall through to the warning, as a failed open does.
    if (file.write(bytes) == bytes.size() && file.commit()) return;
  }
  // Both places are filled by one call of arg, so a "%2" inside the file name is not taken for a
  // placeholder.
  QMessageBox::warning(this, kSaveCaption,
                       kSaveFailed.arg(QDir::toNativeSeparators(fileName), ReasonOf(file)));
}
