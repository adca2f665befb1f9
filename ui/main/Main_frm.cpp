#include "ui/main/Main_frm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/common/Accessibility.h"
#include "ui/common/ProgramIcon.h"
#include "ui/common/WindowCentring.h"
#include "ui/common/WindowText.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/ControlIcons.h"
#include "ui/main/FormulaPaste.h"
#include "ui/main/ListCheckStyle.h"
#include "ui/main/MainWindowDesign.h"
#include "ui/main/PlotGestures.h"
#include "ui/main/StatusLine.h"
#include "ui/main/ViewOps.h"
#include "ui/main/WindowLayout.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotRenderer.h"
#include "ui/plot/PlotRequest.h"
#include "ui/point/Chastnoe_frm.h"

namespace {

const QString kCaption = QStringLiteral("Плотикс");
const QString kStartFormula = QStringLiteral("Sin(x)");
const QString kStartScale = QStringLiteral("10");
const QString kStatusStartText = QStringLiteral("Status_lbl");
const QString kDrawFailed = QStringLiteral("Ошибка при прорисовке графиков");

const QString kRunText = QStringLiteral("Показать график");
const QString kMasLblText = QStringLiteral("Масштаб:");
const QString kCentrText = QStringLiteral("Центр осей");
const QString kCentrTip = QStringLiteral(" Показать центр осей координат ");
const QString kChastnoeText = QStringLiteral("Частное значение");
const QString kChastnoeTip = QStringLiteral("Расчёт частного значения функции");
const QString kAddTip = QStringLiteral("Добавить график");
const QString kDelTip = QStringLiteral("Удалить текущий график");
const QString kOpciiTitle = QStringLiteral(" Опции ");
const QString kSetkaTip = QStringLiteral("Показывать сетку");
const QString kLiniiTip = QStringLiteral("Выделять графики жирными линиями");
const QString kBestVidTip =
    QStringLiteral("Рисовать графики точками / Рисовать графики линиями, от одной точки к другой");
// Names a screen reader says for the controls that show no words of their own.
const QString kPicture1Name = QStringLiteral("График");
const QString kEnterFName = QStringLiteral("Формула");
const QString kFLstName = QStringLiteral("Список графиков");
// A toggle is named by what it turns on; its checked state tells the rest.
const QString kBestVidName = QStringLiteral("Рисовать графики точками");

constexpr int kFormulaMaxLength = F_mdl::kMaxFormulaLength;
constexpr int kKursorFontPoints = 9;
constexpr int kTogglePicturePixels = 19;
constexpr double kSmallestCaptionPoints = 6.0;
constexpr double kCaptionPointStep = 0.25;
constexpr int kButtonPicturePixels = 16;

struct Caption {
  QWidget* control;
  QString text;
  int room;  // pixels the control gives its text
};

// What a push button of the designed size leaves for its caption in the
// present style, inside its frame and margins.
Caption ButtonCaption(QPushButton* button, const twips::Rect& place) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.rect = QRect(QPoint(0, 0), ToPixelRect(place).size());
  option.text = button->text();
  const QRect room =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  return {button, button->text(), room.width()};
}

bool Fits(const Caption& caption, const QFont& font) {
  return QFontMetrics(font).horizontalAdvance(caption.text) <= caption.room;
}

// The designed places suit a narrower family than many desktops have: the
// captions that would be cut at the window's size all take one smaller size,
// the largest at which every one of them fits, so that sizes never mix.
void FitCaptions(const std::vector<Caption>& captions) {
  std::vector<const Caption*> tooWide;
  for (const Caption& caption : captions) {
    if (!Fits(caption, caption.control->font())) tooWide.push_back(&caption);
  }
  if (tooWide.empty()) return;
  QFont font = tooWide.front()->control->font();
  if (font.pointSizeF() <= 0) return;  // a pixel-sized font: leave it
  const auto anyCut = [&] {
    return std::any_of(tooWide.begin(), tooWide.end(),
                       [&](const Caption* caption) { return !Fits(*caption, font); });
  };
  while (anyCut() && font.pointSizeF() - kCaptionPointStep >= kSmallestCaptionPoints) {
    font.setPointSizeF(font.pointSizeF() - kCaptionPointStep);
  }
  // Only the size is set: the family still follows the window's.
  QFont smaller;
  smaller.setPointSizeF(font.pointSizeF());
  for (const Caption* caption : tooWide) caption->control->setFont(smaller);
}

QToolButton* MakeToggle(QWidget* parent, const char* name, const QIcon& picture, const QString& tip,
                        bool on, const twips::Rect& place) {
  auto* toggle = new QToolButton(parent);
  toggle->setObjectName(QString::fromLatin1(name));
  toggle->setCheckable(true);
  toggle->setIcon(picture);
  toggle->setIconSize(QSize(kTogglePicturePixels, kTogglePicturePixels));
  toggle->setToolTip(tip);
  ui::NameForScreenReaders(*toggle, ui::TipWords(tip));
  // Ticked once named: a screen reader asking about the change meets the
  // named toggle.
  toggle->setChecked(on);
  toggle->setGeometry(ToPixelRect(place));
  return toggle;
}

// A push button with words on it, named by them for a screen reader.
enum class ButtonKind { Plain, Default, Toggle };
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& tip, ButtonKind kind) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  if (kind == ButtonKind::Default) {
    // Drawn as the default button; Enter reaches it through keyPressEvent,
    // since only dialogs route Enter to their default button by themselves.
    button->setAutoDefault(false);
    button->setDefault(true);
  }
  if (kind == ButtonKind::Toggle) button->setCheckable(true);
  if (!tip.isEmpty()) button->setToolTip(tip);
  ui::NameForScreenReaders(*button, caption);
  return button;
}

// A push button with a picture on it, named by its tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const QIcon& picture,
                        const QString& tip) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(picture);
  button->setIconSize(QSize(kButtonPicturePixels, kButtonPicturePixels));
  button->setToolTip(tip);
  ui::NameForScreenReaders(*button, ui::TipWords(tip));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

Main_frm::Main_frm(QWidget* parent) : QWidget(parent) {
  BuildControls();
  ConnectControls();
  SetUpPointer();
  SetUpKeys();
  SetUpMark();
  SetUpIntegral();
  SetUpPictureCommands();
  SetUpPoints();
  StartUp();
}

Main_frm::~Main_frm() {
  // The dialog talks to this window; it must not outlive the window's own part.
  delete chastnoe_.data();
  DeleteTable();
  // Nor may the plot's events reach it once only the QWidget part is left:
  // deleting the plot takes its focus away.
  delete gestures_;
}

void Main_frm::BuildControls() {
  // Before anything a screen reader may ask about.
  ui::InstallWindowRoles();
  setObjectName(QStringLiteral("Main_frm"));
  setWindowTitle(kCaption);
  // One icon for every window of the program: the windows leave theirs
  // unset and show the application's.
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(ui::ProgramIcon());
  // The layout is designed for this size; larger interfaces come from the
  // display scaling, which scales the layout with it.
  setFont(ui::WindowFont());

  const QFont formulaFont = ui::VerdanaFont();

  Picture1 = new PlotCanvas(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setGeometry(ToPixelRect(twips::kPicture1));
  ui::PresentWithoutChildren(*Picture1);
  ui::NameForScreenReaders(*Picture1, kPicture1Name);

  Kursor_lbl = new QLabel(Picture1);
  Kursor_lbl->setObjectName(QStringLiteral("Kursor_lbl"));
  Kursor_lbl->setFont(ui::CourierNewFont(kKursorFontPoints, true));
  Kursor_lbl->setAutoFillBackground(false);
  Kursor_lbl->setGeometry(ToPixelRect(twips::kKursor_lbl));

  Line1 = new LineMarker(Picture1);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line2 = new LineMarker(Picture1);
  Line2->setObjectName(QStringLiteral("Line2"));

  Run_cmnd = MakeButton(this, "Run_cmnd", kRunText, QString(), ButtonKind::Default);

  Mas_lbl = new QLabel(kMasLblText, this);
  Mas_lbl->setObjectName(QStringLiteral("Mas_lbl"));

  Mas_txt = new QLineEdit(kStartScale, this);
  Mas_txt->setObjectName(QStringLiteral("Mas_txt"));
  Mas_lbl->setBuddy(Mas_txt);
  // No description: the field's tooltip changes with the scale, and a screen
  // reader takes the tooltip itself when there is none.
  Mas_txt->setAccessibleName(kMasLblText);

  CentrOsei_cmnd = MakeButton(this, "CentrOsei_cmnd", kCentrText, kCentrTip, ButtonKind::Plain);
  Chastnoe_check =
      MakeButton(this, "Chastnoe_check", kChastnoeText, kChastnoeTip, ButtonKind::Toggle);

  EnterF_txt = new QLineEdit(kStartFormula, this);
  EnterF_txt->setObjectName(QStringLiteral("EnterF_txt"));
  EnterF_txt->setMaxLength(kFormulaMaxLength);
  EnterF_txt->setFont(formulaFont);
  ui::NameForScreenReaders(*EnterF_txt, kEnterFName);

  F_lst = new QListWidget(this);
  F_lst->setObjectName(QStringLiteral("F_lst"));
  F_lst->setFont(formulaFont);
  F_lst->setSelectionMode(QAbstractItemView::SingleSelection);
  new ListCheckStyle(*F_lst);
  ui::NameForScreenReaders(*F_lst, kFLstName);
  auto* first = new QListWidgetItem(kStartFormula);
  first->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  first->setCheckState(Qt::Unchecked);
  F_lst->addItem(first);

  Add_cmnd = MakeButton(this, "Add_cmnd", control_icons::AddIcon(), kAddTip);
  Del_cmnd = MakeButton(this, "Del_cmnd", control_icons::DeleteIcon(), kDelTip);

  Opcii_frame = new QGroupBox(kOpciiTitle, this);
  Opcii_frame->setObjectName(QStringLiteral("Opcii_frame"));
  ui::NameForScreenReaders(*Opcii_frame, kOpciiTitle.trimmed());
  Setka_check = MakeToggle(Opcii_frame, "Setka_check", control_icons::GridIcon(), kSetkaTip, true,
                           twips::kSetka_check);
  Linii_check = MakeToggle(Opcii_frame, "Linii_check", control_icons::BoldIcon(), kLiniiTip, false,
                           twips::kLinii_check);
  BestVid_check = MakeToggle(Opcii_frame, "BestVid_check", control_icons::PointsIcon(), kBestVidTip,
                             true, twips::kBestVid_check);
  ui::NameForScreenReaders(*BestVid_check, kBestVidName);

  Status_lbl = new StatusLine(kStatusStartText, this);
  Status_lbl->setObjectName(QStringLiteral("Status_lbl"));
  new FormulaPaste(*EnterF_txt, *Status_lbl);

  MainMenu = new ContextMenu(this);

  FitCaptions({ButtonCaption(Run_cmnd, twips::kRun_cmnd),
               {Mas_lbl, kMasLblText, twips::ToPixels(twips::kMas_lbl.width)},
               ButtonCaption(CentrOsei_cmnd, twips::kCentrOsei_cmnd),
               ButtonCaption(Chastnoe_check, twips::kChastnoe_check)});
  FollowPalette();

  // The window starts at its designed client size; the resize rules never
  // let it become smaller than the minimum outer size.
  setMinimumSize(twips::ToPixels(twips::kMinOuterWidth - twips::kFrameWidth),
                 twips::ToPixels(twips::kMinOuterHeight - twips::kFrameHeight));
  resize(twips::ToPixels(twips::kClientWidth), twips::ToPixels(twips::kClientHeight));
}

void Main_frm::ConnectControls() {
  connect(EnterF_txt, &QLineEdit::textChanged, this, &Main_frm::EnterF_txt_Change);
  connect(F_lst, &QListWidget::currentRowChanged, this, [this] {
    rowChangedSincePress_ = true;
    F_lst_Click();
  });
  // A click on the entry that is already current changes no row, yet it is a
  // click all the same: it commits a pending edit like any other.
  connect(F_lst, &QListWidget::itemClicked, this, [this] {
    if (!rowChangedSincePress_) F_lst_Click();
  });
  connect(F_lst, &QListWidget::itemChanged, this, &Main_frm::F_lst_ItemCheck);
  connect(F_lst, &QListWidget::itemSelectionChanged, this, &Main_frm::F_lst_KeepHighlight);
  F_lst->installEventFilter(this);
  F_lst->viewport()->installEventFilter(this);
  Picture1->installEventFilter(this);
  connect(Add_cmnd, &QPushButton::clicked, this, &Main_frm::Add_cmnd_Click);
  connect(Del_cmnd, &QPushButton::clicked, this, &Main_frm::Del_cmnd_Click);
  connect(Chastnoe_check, &QPushButton::toggled, this, &Main_frm::Chastnoe_check_Click);

  // Only the user's own edits mark the scale as changed; the program's
  // writes of the applied scale must not make the next Enter re-read a
  // rounded whole number.
  connect(Mas_txt, &QLineEdit::textEdited, this, &Main_frm::Mas_txt_Change);
  connect(Run_cmnd, &QPushButton::clicked, this, &Main_frm::Run_cmnd_Click);
  connect(CentrOsei_cmnd, &QPushButton::clicked, this, &Main_frm::CentrOsei_cmnd_Click);
  connect(Setka_check, &QToolButton::toggled, this, &Main_frm::Setka_check_Click);
  connect(Linii_check, &QToolButton::toggled, this, &Main_frm::Linii_check_Click);
  connect(BestVid_check, &QToolButton::toggled, this, &Main_frm::BestVid_check_Click);

  connect(MainMenu, &ContextMenu::MaxChosen, this, &Main_frm::maxF_mnu_Click);
  connect(MainMenu, &ContextMenu::MinChosen, this, &Main_frm::minF_mnu_Click);
  connect(MainMenu, &ContextMenu::OtherChosen, this, &Main_frm::Other1_mnu_Click);
}

void Main_frm::StartUp() {
  state_ = ViewState{};
  state_.Xmin = -state_.Mas / 2.0f;
  state_.Xmax = state_.Mas / 2.0f;
  state_.Ymin = -state_.Mas / 2.0f;
  state_.Ymax = state_.Mas / 2.0f;
  view_ops::FollowMas(state_);
  state_.HeightFix = HeightFixFor(OuterHeight());

  F_mdl::InitF(state_.CurF);
  F_mdl::SetF(state_.CurF, EntryText(state_.CurF).toStdString());

  // The first layout pass, which a showing would otherwise bring: it
  // computes XDop and draws, so the state is complete before the window
  // appears.
  Form_Resize();

  // Ticking raises the list's tick handling, which draws the formula; making
  // the entry current raises its click handling, the first status update.
  SetTicked(state_.CurF, true);
  SetCurrentEntry(state_.CurF);
  EnterF_txt->setCursorPosition(static_cast<int>(EnterF_txt->text().size()));
  EnterF_txt->setFocus();
}

void Main_frm::FollowPalette() {
  // The plot keeps a white background in a dark palette (PlotCanvas), so the
  // readout over it keeps black text; otherwise it takes the palette's.
  QPalette readout;
  if (PlotCanvas::DarkPalette(Picture1->palette()))
    readout.setColor(QPalette::WindowText, Qt::black);
  Kursor_lbl->setPalette(readout);
}

void Main_frm::SetTicked(int entry, bool ticked) {
  QListWidgetItem* item = F_lst->item(entry);
  if (item) item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

PlotRequest Main_frm::CurrentPlot() const {
  PlotRequest plot{PlotView{state_.Xmin, state_.Ymin, state_.Xmax, state_.Ymax, state_.XDop,
                            state_.Mas, state_.Shag},
                   PlotOptions{},
                   {}};
  plot.options.grid = Setka_check->isChecked();
  plot.options.bestVid = BestVid_check->isChecked();
  for (int i = 0; i < F_lst->count(); ++i) {
    if (EntryTicked(i)) plot.curves.push_back(PlotCurve{i, i == F_lst->currentRow()});
  }
  return plot;
}

void Main_frm::Prorisovka(bool RunCls) {
  const PlotRequest plot = CurrentPlot();
  if (!Picture1->Draw(plot, RunCls)) {
    Status_lbl->setText(kDrawFailed);
    drawFailed_ = true;
  } else if (drawFailed_) {
    // The failure message would otherwise outlive the view that caused it.
    drawFailed_ = false;
    RefreshStatus(false);
  }
  Picture1->update();
  if (gestures_) gestures_->ViewDrawn();
  if (points_) points_->ViewDrawn();
}

int Main_frm::EntryCount() const { return F_lst->count(); }

QString Main_frm::EntryText(int entry) const {
  const QListWidgetItem* item = F_lst->item(entry);
  return item ? item->text() : QString();
}

bool Main_frm::EntryTicked(int entry) const {
  const QListWidgetItem* item = F_lst->item(entry);
  return item && item->checkState() == Qt::Checked;
}

int Main_frm::CurrentEntry() const { return F_lst->currentRow(); }

void Main_frm::SetCurrentEntry(int entry) {
  if (entry < 0 || entry >= F_lst->count()) return;
  // Making the current entry current again changes nothing in the list,
  // yet the caller still expects the click handling.
  if (F_lst->currentRow() == entry) {
    F_lst_Click();
  } else {
    F_lst->setCurrentRow(entry);
  }
}

void Main_frm::UncheckChastnoe() { Chastnoe_check->setChecked(false); }

void Main_frm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownBefore_) return;
  shownBefore_ = true;
  auto* centring = new ui::FrameCentring(*this, [this] {
    const QScreen* screen = this->screen();
    return screen ? screen->availableGeometry() : frameGeometry();
  });
  centring->Centre();
}

void Main_frm::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program: every other window goes too.
  if (chastnoe_) chastnoe_->CloseForGood();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != this && window->isVisible()) {
      window->close();
      window->hide();
    }
  }
  event->accept();
}

void Main_frm::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control leaves unhandled come here; Enter presses the
  // default button from anywhere in the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Run_cmnd->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool Main_frm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == F_lst->viewport() && event->type() == QEvent::MouseButtonPress) {
    rowChangedSincePress_ = false;
  }
  if (watched == F_lst) {
    if (event->type() == QEvent::FocusIn) state_.ListFocus = true;
    if (event->type() == QEvent::FocusOut) state_.ListFocus = false;
  }
  // The plot's background and the readout's colour follow the palette, once
  // the plot has its new one.
  if (watched == Picture1 && event->type() == QEvent::PaletteChange) {
    FollowPalette();
    Prorisovka(true);
  }
  return QWidget::eventFilter(watched, event);
}
