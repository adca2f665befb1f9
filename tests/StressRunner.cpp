// The stress runner itself: timed steps with their checks, the choice of
// actions, the delivery of pointer events, and the formula field.
#include "tests/StressRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cfloat>
#include <cmath>

#include "formula/F_mdl.h"
#include "tests/StressSupport.h"
#include "ui/common/NumberText.h"
#include "ui/common/Twips.h"
#include "ui/help/Help_frm.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/WorldFrame.h"
#include "ui/point/Chastnoe_frm.h"

using namespace stress;

// The members are initialised in their declaration order in the header, so random_ exists before
// formulas_ and picker_, which are built from it. main_ is a reference: the driver's struct must
// outlive the runner. main.window is dereferenced here and must not be null, while the control
// pointers may be null until Ready() has vouched for them. The watchdog gets four times the step
// bound, so a bound of 500 ms gives it 2000 ms.
StressRunner::StressRunner(const driver::MainWindow& main, std::uint32_t seed,
                           std::chrono::milliseconds stepBound)
    : main_(main),
      window_(*main.window),
      seed_(seed),
      random_(seed),
      formulas_(random_),
      picker_(random_),
      watchdog_(stepBound * kWatchdogFactor),
      stepBound_(stepBound),
      picture_(main.canvas),
      kursor_(main.kursor),
      status_(main.status),
      field_(main.field),
      scale_(main.scale),
      list_(main.list),
      run_(main.run),
      centre_(main.centre),
      add_(main.add),
      delete_(main.del),
      chastnoe_(main.chastnoe),
      options_{main.setka, main.linii, main.bestVid} {
  // The window is handed the address of a member, which is why the destructor passes nullptr
  // before that member goes away. The dialogs answer with an empty file name and a refused
  // printer, so a picture command ends as cancelled.
  window_.SetPictureDialogs(&pictureDialogs_);
}

StressRunner::~StressRunner() {
  picker_.Disarm();
  window_.SetPictureDialogs(nullptr);
  // Deleting a null pointer does nothing, so this needs no test for whether a help window exists.
  delete Help_frm::Existing();
}

// Call this before RunOne: the steps use these pointers without testing them, and Note already
// reads list_ before an action's body runs.
bool StressRunner::Ready() const {
  return picture_ && kursor_ && status_ && field_ && scale_ && list_ && run_ && centre_ && add_ &&
         delete_ && chastnoe_ && options_[0] && options_[1] && options_[2];
}

// Both ends are included, and low must not exceed high. The draw advances random_, so adding,
// dropping or reordering draws changes the actions that follow for the same seed.
int StressRunner::Uniform(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

bool StressRunner::Chance(double p) { return std::bernoulli_distribution(p)(random_); }

// Step calls this before its body, so the Mas and entry count shown are those the step started
// from. Steps of one action share its number.
void StressRunner::Note(const QString& what) {
  recent_.push_back(QString("#%1 %2 [Mas %3, %4 entries]")
                        .arg(stats_.actions)
                        .arg(what, Num(window_.State().Mas))
                        .arg(list_->count()));
  while (recent_.size() > kRecentKept) recent_.pop_front();
}

QString StressRunner::Recent() const {
  QStringList lines(recent_.begin(), recent_.end());
  return lines.join('\n');
}

void StressRunner::Record() {
  const ViewState& s = window_.State();
  stats_.beeps = beeps_.Count();
  stats_.mostEntries = std::max(stats_.mostEntries, list_->count());
  // The minimum starts at 1, so here it can fall only when the list is found empty.
  stats_.fewestEntries = std::min(stats_.fewestEntries, list_->count());
  // With this argument order a NaN Mas compares false and leaves both extremes as they were.
  stats_.smallestMas = std::min(stats_.smallestMas, s.Mas);
  stats_.largestMas = std::max(stats_.largestMas, s.Mas);
  // The edges are widened by XDop on both sides, the same test by which Step excuses a failed
  // drawing.
  if (!WorldFrame::Usable(s.Xmin - s.XDop, s.Ymax, s.Xmax + s.XDop, s.Ymin)) ++stats_.undrawable;
}

// Runs the body, lets the events it posted run, then checks the window. The first fault wins:
// later checks are skipped once one is found, but Record still runs, so a failing step counts in
// the statistics. An empty result means success; otherwise the fault is prefixed with the step's
// name.
QString StressRunner::Step(const QString& what, int edgeUpdates, const StepBody& body) {
  ++stats_.steps;
  Note(what);
  // The label takes the line Note has just pushed, so Note must come first; otherwise it would
  // name the previous step.
  watchdog_.Start(QString("seed %1, %2").arg(seed_).arg(recent_.back()).toStdString());
  const QString statusBefore = status_->text();
  QElapsedTimer clock;
  clock.start();
  QString fault = body();
  // Settling inside the timed span makes repaints and deferred deletions count towards the step,
  // and lets the checks below see the window after them.
  Settle();
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  watchdog_.Stop();
  if (ms > stats_.slowestStepMs) {
    stats_.slowestStepMs = ms;
    stats_.slowestStep = what;
  }
  // A step between the bound and the watchdog's limit is reported here as a fault. With a bound of
  // 500 ms, 500 ms exactly passes and 501 ms fails.
  if (fault.isEmpty() && ms > static_cast<double>(stepBound_.count())) {
    fault = QString("took %1 ms, more than the %2 ms any step may take")
                .arg(ms)
                .arg(stepBound_.count());
  }
  // Compares with the text from before the step, so a failure message that was already showing is
  // not blamed on this step.
  if (fault.isEmpty() && statusBefore != kDrawFailed && status_->text() == kDrawFailed) {
    // Only a view whose edges cannot carry a coordinate system (they
    // coincide, or lie beyond the singles) may fail to draw.
    const ViewState& s = window_.State();
    if (WorldFrame::Usable(s.Xmin - s.XDop, s.Ymax, s.Xmax + s.XDop, s.Ymin)) {
      fault = "the drawing failed in a view it can show: " + ViewText(s);
    }
  }
  if (fault.isEmpty()) fault = view_.Check(main_, edgeUpdates);
  if (fault.isEmpty()) fault = checks::SlotTableFault(main_);
  if (fault.isEmpty()) fault = checks::GestureFault(main_);
  if (fault.isEmpty()) fault = checks::DialogFault(main_);
  Record();
  return fault.isEmpty() ? QString() : what + ": " + fault;
}

QString StressRunner::RunOne(const ActionWeights& weights) {
  ++stats_.actions;
  // The weights are relative: 3 and 1 with the rest zero give 75% and 25%. A zero weight rules a
  // kind out, but at least one must be positive. Weights are matched to kinds by position, so a
  // new ActionKind in the middle shifts the meaning of those after it.
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  switch (static_cast<ActionKind>(pick(random_))) {
    case ActionKind::TypeFormula:
      return TypeFormula();
    case ActionKind::EditFormula:
      return EditFormula();
    case ActionKind::Enter:
      return Enter();
    case ActionKind::LeftClick:
      return ClickOnPlot(Qt::LeftButton);
    case ActionKind::RightClick:
      return ClickOnPlot(Qt::RightButton);
    case ActionKind::ZoomRun:
      return ZoomRun();
    case ActionKind::Wheel:
      return Wheel();
    case ActionKind::Pan:
      return Pan();
    case ActionKind::Select:
      return Select();
    case ActionKind::ButtonChord:
      return ButtonChord();
    case ActionKind::Hover:
      return Hover();
    case ActionKind::Add:
      return Add();
    case ActionKind::AddToLimit:
      return AddToLimit();
    case ActionKind::Delete:
      return Delete();
    case ActionKind::DeleteToOne:
      return DeleteToOne();
    case ActionKind::TickBox:
      return TickBox(false);
    case ActionKind::SpaceTick:
      return TickBox(true);
    case ActionKind::ClickEntry:
      return ClickEntry();
    case ActionKind::ListKey:
      return ListKey();
    case ActionKind::Option:
      return Option();
    case ActionKind::Centre:
      return Centre();
    case ActionKind::Scale:
      return Scale();
    case ActionKind::DialogToggle:
      return DialogToggle();
    case ActionKind::DialogX:
      return DialogX();
    case ActionKind::DialogShow:
      return DialogShow();
    case ActionKind::DialogChoose:
      return DialogChoose();
    case ActionKind::DialogCloseBox:
      return DialogCloseBox();
    case ActionKind::Help:
      return Help();
    case ActionKind::Resize:
      return Resize();
    case ActionKind::PlotKeys:
      return PlotKeys();
    // Count is one past the last index the distribution can return; the case merely completes the
    // switch.
    case ActionKind::Count:
      break;
  }
  return {};
}

// Pointer delivery --------------------------------------------------------------

StressRunner::Target StressRunner::Under(QPoint inPicture) const {
  // childAt gives null where no child covers the point, and the picture itself then receives the
  // event. Otherwise the point is converted to the child's own coordinates.
  QWidget* child = picture_->childAt(inPicture);
  if (!child) return {picture_, inPicture};
  return {child, child->mapFrom(picture_, inPicture)};
}

// Positions during a gesture go to the widget that got the press, in its
// own coordinates, wherever it has moved since.
QPoint StressRunner::Within(const Target& target, QPoint inPicture) const {
  if (target.widget == picture_) return inPicture;
  // Mapped afresh on each call. For a child at (30, 10), the picture point (50, 40) is (20, 30);
  // once the child has moved to (40, 10), the same point is (10, 30).
  return target.widget->mapFrom(picture_, inPicture);
}

QSizeF StressRunner::PictureTwips() const {
  return {double(twips::FromPixels(picture_->width())),
          double(twips::FromPixels(picture_->height()))};
}

// Braces fix the order of the two draws, which parentheses leave to the
// compiler.
QPoint StressRunner::RandomPoint() {
  // The upper ends are the last pixels: a 400 by 300 picture gives x 0 to 399 and y 0 to 299. An
  // empty picture would break Uniform's precondition.
  return QPoint{Uniform(0, picture_->width() - 1), Uniform(0, picture_->height() - 1)};
}

void StressRunner::MoveWithoutButton(QPoint inPicture) {
  const Target t = Under(inPicture);
  QMouseEvent move(QEvent::MouseMove, QPointF(t.local), QPointF(t.widget->mapToGlobal(t.local)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(t.widget, &move);
}

// Formula field and Enter -------------------------------------------------------

QString StressRunner::ExpectCommitted(bool wasEdited, bool listFocus, int beepsBefore) const {
  // beepsBefore is a counter reading taken before the key or click, so the difference is what that
  // input sounded. Three outcomes are told apart: Enter from the list must leave the edit flag
  // alone, Enter without an edit must be silent, and a committed edit must agree with its
  // translation.
  const int beeped = beeps_.Count() - beepsBefore;
  const ViewState& s = window_.State();
  if (listFocus) {
    // Enter in the list only leads to the entry field.
    if (s.FEdited != wasEdited) return QStringLiteral("Enter from the list committed the edit");
    return beeped == 0 ? QString() : QStringLiteral("Enter from the list beeped");
  }
  if (s.FEdited) return QStringLiteral("the edit is still pending after Enter");
  if (!wasEdited) return beeped == 0 ? QString() : QStringLiteral("Enter without an edit beeped");
  const int current = list_->currentRow();
  const bool error = F_mdl::GetFErr(current);
  // Equality is the fault here: a ticked entry whose translation failed, or an unticked one whose
  // translation succeeded.
  if (Ticked(list_, current) == error) {
    return QString("entry %1 is %2 although its translation %3")
        .arg(current)
        .arg(Ticked(list_, current) ? "ticked" : "unticked", error ? "failed" : "succeeded");
  }
  if (beeped != (error ? 1 : 0)) return QString("Enter beeped %1 times").arg(beeped);
  const QString expected =
      error ? kErrorPrefix + QString::fromStdString(F_mdl::GetFErrText(current)) : kHelpHint;
  // The drawing message is accepted in place of the expected text, because Step judges separately
  // whether that drawing was allowed to fail.
  if (status_->text() != expected && status_->text() != kDrawFailed) {
    return QString("the status line reads \"%1\", not \"%2\"").arg(status_->text(), expected);
  }
  return {};
}

QString StressRunner::EnterOn(QWidget* widget) {
  const bool wasEdited = window_.State().FEdited;
  const bool listFocus = window_.State().ListFocus;
  const int beepsBefore = beeps_.Count();
  // A copy, not a reference, since the key changes the state it is compared with.
  const ViewState before = window_.State();
  QTest::keyClick(widget, Qt::Key_Return);
  QString fault = ExpectCommitted(wasEdited, listFocus, beepsBefore);
  // SameView compares the four edges and Mas exactly and ignores XDop. A pending scale edit is
  // exempt, as Enter may then change the view.
  if (fault.isEmpty() && !before.MasChanged && !SameView(before, window_.State())) {
    fault = "Enter without a scale edit moved the view to " + ViewText(window_.State());
  }
  return fault;
}

QString StressRunner::TypeFormula() {
  const QString text = formulas_.Next();
  QString fault = Step("type \"" + text + "\"", 0, [&] {
    // The spy tells whether the text changed at all. Typing an empty text into an empty field
    // emits nothing, and the status line and edit flag are then not examined.
    QSignalSpy changes(field_, &QLineEdit::textChanged);
    Retype(field_, text);
    if (field_->text().size() > kFormulaMaxLength) {
      return QString("the formula field holds %1 characters").arg(field_->text().size());
    }
    if (!changes.isEmpty() && status_->text() != field_->text()) {
      return "the status line does not repeat the typed text: " + status_->text();
    }
    if (!changes.isEmpty() && !window_.State().FEdited) {
      return QStringLiteral("a typed change is not marked as pending");
    }
    return QString();
  });
  // After a fault, or in about 40% of the other cases, the action stops here and the typed text is
  // left without Enter.
  if (!fault.isEmpty() || !Chance(kEnterChance)) return fault;
  return Step(QStringLiteral("Enter in the formula field"), 1, [&] { return EnterOn(field_); });
}

QString StressRunner::EditFormula() {
  static const QList<Qt::Key> kKeys = {Qt::Key_End,   Qt::Key_Home,      Qt::Key_Left,
                                       Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Delete};
  const Qt::Key key = kKeys[Uniform(0, static_cast<int>(kKeys.size()) - 1)];
  // Drawn outside the lambda, since the step's name needs the key and text before the body runs.
  const QString text = formulas_.Soup().left(Uniform(1, 4));
  return Step(QString("key %1, then \"%2\" into the formula field").arg(key).arg(text), 0, [&] {
    QSignalSpy changes(field_, &QLineEdit::textChanged);
    QTest::keyClick(field_, key);
    TypeText(field_, text);
    if (field_->text().size() > kFormulaMaxLength) {
      return QString("the formula field holds %1 characters").arg(field_->text().size());
    }
    if (!changes.isEmpty() && status_->text() != field_->text()) {
      return "the status line does not repeat the typed text: " + status_->text();
    }
    return QString();
  });
}

QString StressRunner::Enter() {
  switch (Uniform(0, 3)) {
    case 0:
      return Step(QStringLiteral("Enter in the formula field"), 1, [&] { return EnterOn(field_); });
    case 1:
      return Step(QStringLiteral("Enter in the scale field"), 2, [&] { return EnterOn(scale_); });
    case 2:
      return Step(QStringLiteral("Enter on the list"), 2, [&] { return EnterOn(list_); });
    default:
      // Press and release are sent separately so that the list focus can be read between them;
      // EnterOn reads it before its key and would not fit. The edit flag and beep count are read
      // before the press, so whatever the press itself does is included in the comparison.
      return Step(QStringLiteral("click Run_cmnd"), 2, [&] {
        const bool wasEdited = window_.State().FEdited;
        const int beepsBefore = beeps_.Count();
        QTest::mousePress(run_, Qt::LeftButton);
        // The press takes the focus from the list, if it had it.
        const bool listFocus = window_.State().ListFocus;
        QTest::mouseRelease(run_, Qt::LeftButton);
        return ExpectCommitted(wasEdited, listFocus, beepsBefore);
      });
  }
}
