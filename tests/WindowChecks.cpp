/*
 * Compares the main window's state, widgets and slot table with the rules that must hold between
 * user actions, and describes the first breach found. The view check recomputes each derived value
 * and allows the spans only the rounding error that the action and earlier ones can explain. For
 * that it carries the measured errors from one passing call to the next, so one ViewInvariants
 * object has to follow a window through its actions in order. The slot check writes to the table,
 * as it translates the entries again; the gesture and dialog checks only read.
 */
#include "tests/WindowChecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/main/MainWindowDesign.h"
#include "ui/main/Main_frm.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/WorldFrame.h"
#include "ui/point/Chastnoe_frm.h"

namespace checks {
namespace {

constexpr int kMaxEntries = 256;
// The constants of a slot are read at indices 0 to 100.
constexpr int kConstantsPerSlot = 101;
// Spacings a single edge update may cost the span: each of the two edges
// rounds at most twice per update (a pan step subtracts and adds), half a
// spacing each.
constexpr double kSpacingsPerUpdate = 4.0;
// The most drift of the spans that earlier actions may hand on, as a share
// of Mas: thousands of roundings.
constexpr double kCarriedShare = 1e-3;
const QString kFailureText = QStringLiteral("Ошибка");

// Nine significant digits are enough to tell any two different singles apart, so a report never
// shows unequal edges as equal.
QString Number(double value) { return QString::number(value, 'g', 9); }

QString StateText(const ViewState& s) {
  return QString("Xmin %1 Xmax %2 Ymin %3 Ymax %4 Mas %5 Shag %6 Fmt \"%7\" XDop %8")
      .arg(Number(s.Xmin), Number(s.Xmax), Number(s.Ymin), Number(s.Ymax), Number(s.Mas),
           Number(s.Shag), s.Fmt, Number(s.XDop));
}

QString ExpectedFmt(float mas) {
  // The limits belong to the coarser format: 4.999 gives three decimals, 5 gives one, and 50 gives
  // none.
  if (mas < 5.0f) return QStringLiteral("0.000");
  if (mas < 50.0f) return QStringLiteral("0.0");
  return QStringLiteral("0");
}

// Everything a translation leaves in a slot.
struct SlotContents {
  bool err = true;
  std::string errText;
  std::vector<std::uint8_t> codes;
  // Constants are held as bit patterns, so that a NaN equals the same NaN and 0.0 differs from
  // -0.0. Comparing doubles would do neither.
  std::array<std::uint64_t, kConstantsPerSlot> constants{};

  // The defaulted comparison covers every member, so a field added here takes part in the slot
  // check without further work, provided ReadSlot fills it.
  bool operator==(const SlotContents&) const = default;
};

SlotContents ReadSlot(std::int32_t slot) {
  SlotContents c;
  c.err = F_mdl::GetFErr(slot);
  c.errText = F_mdl::GetFErrText(slot);
  c.codes = F_mdl::GetFCode(slot);
  for (int k = 0; k < kConstantsPerSlot; ++k) {
    c.constants[static_cast<std::size_t>(k)] =
        std::bit_cast<std::uint64_t>(F_mdl::GetFConst(slot, k));
  }
  return c;
}

QString CodesText(const std::vector<std::uint8_t>& codes) {
  QStringList parts;
  for (const std::uint8_t code : codes) parts << QString::number(code);
  return parts.join(' ');
}

}  // namespace

double SingleSpacing(double magnitude) {
  // Converting a double beyond the single range to float is undefined, so the magnitude is limited
  // first.
  const double clamped = std::min(std::fabs(magnitude), static_cast<double>(FLT_MAX));
  const auto single = static_cast<float>(clamped);
  const float below = std::nextafter(single, 0.0f);
  const float above = std::nextafter(single, INFINITY);
  // At the largest single the next one up is infinite, so the gap below is used alone. At powers
  // of two the gaps differ: around 1.0 they are about 1.19e-7 above and half that below, and the
  // result is twice the larger, about 2.38e-7.
  const double up = std::isfinite(above) ? double(above) - double(single) : 0.0;
  const double down = double(single) - double(below);
  return 2.0 * std::max(up, down);
}

QString ViewInvariants::Check(const driver::MainWindow& main, int edgeUpdates) {
  const ViewState& s = main.State();
  // The test is negated as a whole, so that a NaN, which fails every comparison, is reported as
  // well.
  if (!(std::isfinite(s.Mas) && s.Mas > 0.0f))
    return "Mas is not a positive finite number: " + StateText(s);
  if (!(std::isfinite(s.Xmin) && std::isfinite(s.Xmax) && std::isfinite(s.Ymin) &&
        std::isfinite(s.Ymax) && std::isfinite(s.XDop))) {
    return "an edge or XDop is not finite: " + StateText(s);
  }
  // Exact equality is right here, because the division is done in singles from the stored Mas and
  // is then expected to give the same bits.
  if (s.Shag != s.Mas / 100.0f) return "Shag is not Mas / 100: " + StateText(s);
  if (s.Fmt != ExpectedFmt(s.Mas)) return "Fmt does not follow Mas: " + StateText(s);

  // The largest single an edge update of this action could have rounded:
  // the edges it left, and offsets of up to one drawn width per update.
  const double updates = edgeUpdates + 1.0;
  // For edges -5 to 5, Mas 10, XDop 0 and one update, updates is 2 and the magnitude 5 + 2 * 10 =
  // 25. SingleSpacing(25) is about 3.8e-6, so growth is 2 * 4 * 3.8e-6, about 3.1e-5.
  const double magnitude = std::max({std::fabs(double(s.Xmin)), std::fabs(double(s.Xmax)),
                                     std::fabs(double(s.Ymin)), std::fabs(double(s.Ymax))}) +
                           updates * (double(s.Mas) + 2.0 * std::fabs(double(s.XDop)));
  const double growth = updates * kSpacingsPerUpdate * SingleSpacing(magnitude);
  // Drift carried over from earlier actions, as pans add it up; more than a
  // small share of Mas is no rounding.
  const double carriedX = checkedBefore_ ? std::min(errorX_, kCarriedShare * double(s.Mas)) : 0.0;
  const double carriedY = checkedBefore_ ? std::min(errorY_, kCarriedShare * double(s.Mas)) : 0.0;
  const double allowedX = carriedX + growth;
  const double allowedY = carriedY + growth;
  const double errorX = std::fabs((double(s.Xmax) - double(s.Xmin)) - double(s.Mas));
  const double errorY = std::fabs((double(s.Ymax) - double(s.Ymin)) - double(s.Mas));
  if (errorX > allowedX || errorY > allowedY) {
    return QString(
               "the spans differ from Mas by %1 and %2, more than the rounding of %3 edge "
               "updates allows (%4, %5): ")
               .arg(Number(errorX), Number(errorY), QString::number(edgeUpdates), Number(allowedX),
                    Number(allowedY)) +
           StateText(s);
  }

  const PlotCanvas* picture = main.canvas;
  const double w = twips::FromPixels(picture->width());
  const double h = twips::FromPixels(picture->height());
  // A plotting area of no height would divide by zero. Otherwise XDop is the extra width on each
  // side: 6000 by 4000 twips with Mas 10 gives (15 - 10) / 2 = 2.5.
  if (h > 0.0) {
    const double xdop = (w * double(s.Mas) / h - double(s.Mas)) / 2.0;
    // A value beyond the single range cannot be stored; the window keeps
    // the previous one then.
    if (std::fabs(xdop) <= static_cast<double>(FLT_MAX) &&
        std::fabs(double(s.XDop) - xdop) > SingleSpacing(xdop)) {
      return QString("XDop is not (W * Mas / H - Mas) / 2 = %1 for Picture1 %2 x %3 twips: ")
                 .arg(Number(xdop), Number(w), Number(h)) +
             StateText(s);
    }
  }

  // The errors are stored only when the whole check passes; a failed one leaves the earlier values
  // in place. They replace the old ones instead of adding to them, because the spans measured
  // already contain all drift so far.
  checkedBefore_ = true;
  errorX_ = errorX;
  errorY_ = errorY;
  return {};
}

QString SlotTableFault(const driver::MainWindow& main) {
  const QListWidget* list = main.list;
  const QLineEdit* field = main.field;
  const ViewState& s = main.State();
  const int count = list->count();
  if (count < 1 || count > kMaxEntries) return QString("the list holds %1 entries").arg(count);
  if (s.ListBusy) return QStringLiteral("ListBusy is left set");
  const int current = list->currentRow();
  if (current < 0 || current >= count) return QString("no current entry (%1)").arg(current);
  if (s.CurF != current) {
    return QString("CurF %1 is not the current entry %2").arg(s.CurF).arg(current);
  }
  if (field->text() != list->item(current)->text()) {
    return QString("the entry field shows \"%1\" but the current entry %2 reads \"%3\"")
        .arg(field->text())
        .arg(current)
        .arg(list->item(current)->text());
  }
  // An empty code list is how a missing slot is recognised, and the slot numbered count would be
  // the first one beyond the list.
  if (!F_mdl::GetFCode(count).empty()) {
    return QString("the slot table has a slot %1 beyond the last entry").arg(count);
  }

  for (int i = 0; i < count; ++i) {
    const QListWidgetItem* item = list->item(i);
    const bool ticked = item->checkState() == Qt::Checked;
    // The rule goes one way only: an unticked entry may well have a good translation.
    if (ticked && F_mdl::GetFErr(i)) {
      return QString("entry %1 \"%2\" is ticked but its slot holds the error \"%3\"")
          .arg(i)
          .arg(item->text(), QString::fromStdString(F_mdl::GetFErrText(i)));
    }
    // The pending edit stands in the list but is translated only when committed.
    if (s.FEdited && i == current) continue;
    // The slot must be copied before SetF overwrites it, or the fresh translation would be
    // compared with itself.
    const SlotContents held = ReadSlot(i);
    F_mdl::SetF(i, item->text().toStdString());
    const SlotContents fresh = ReadSlot(i);
    if (held.codes.empty()) return QString("entry %1 has no slot").arg(i);
    if (!(held == fresh)) {
      return QString(
                 "slot %1 does not hold the translation of its entry \"%2\": held error %3 "
                 "\"%4\" codes [%5], afresh error %6 \"%7\" codes [%8]")
          .arg(i)
          .arg(item->text())
          .arg(held.err)
          .arg(QString::fromStdString(held.errText), CodesText(held.codes))
          .arg(fresh.err)
          .arg(QString::fromStdString(fresh.errText), CodesText(fresh.codes));
    }
  }
  return {};
}

QString GestureFault(const driver::MainWindow& main) {
  const ViewState& s = main.State();
  if (s.MouseIsDown) return QStringLiteral("a press is still tracked");
  const PlotCanvas* picture = main.canvas;
  if (!picture->Persistent()) return QStringLiteral("persistent drawing is left off");
  if (!main.line1->isHidden()) return QStringLiteral("Line1 is left shown");
  if (!main.line2->isHidden()) return QStringLiteral("Line2 is left shown");
  if (QApplication::activePopupWidget()) return QStringLiteral("a popup is left open");
  if (QApplication::activeModalWidget()) return QStringLiteral("a modal window is left open");

  // The sums stay in singles, as the frame is compared exactly. XDop widens x alone: -5 to 5 with
  // XDop 2.5 is shown as -7.5 to 7.5.
  const float left = s.Xmin - s.XDop;
  const float right = s.Xmax + s.XDop;
  // A view that WorldFrame does not accept can't be the one on show, so the comparison is skipped
  // for it.
  if (WorldFrame::Usable(left, s.Ymax, right, s.Ymin)) {
    const WorldFrame& frame = picture->World();
    if (frame.Left() != left || frame.Right() != right || frame.Top() != s.Ymax ||
        frame.Bottom() != s.Ymin) {
      return QString("Picture1 shows x %1 .. %2, y %3 .. %4, not the view x %5 .. %6, y %7 .. %8")
          .arg(Number(frame.Left()), Number(frame.Right()), Number(frame.Bottom()),
               Number(frame.Top()), Number(left), Number(right), Number(s.Ymin), Number(s.Ymax));
    }
  }
  return {};
}

QString DialogFault(const driver::MainWindow& main) {
  const auto* dialog = main.window->findChild<Chastnoe_frm*>();
  // No dialog object means there is nothing to check, so this passes.
  if (!dialog) return {};
  const QPushButton* toggle = main.chastnoe;
  const auto* x = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
  const auto* y = dialog->findChild<QLineEdit*>(QStringLiteral("Text2"));
  const auto* show = dialog->findChild<QPushButton*>(QStringLiteral("Command2"));
  if (!toggle || !x || !y || !show) return QStringLiteral("a control of the dialog is missing");
  if (dialog->isVisible() != toggle->isChecked()) {
    return QString("the dialog is %1 while Chastnoe_check is %2")
        .arg(dialog->isVisible() ? "shown" : "hidden", toggle->isChecked() ? "on" : "off");
  }
  if (x->text().contains(u',')) return "Text1 keeps a comma: " + x->text();
  // This return has to come before the Command2 test, which would take an empty text for a value
  // and demand an enabled button.
  if (y->text().isEmpty()) return {};  // nothing computed yet
  if (y->text().contains(u'E')) return "Text2 shows an exponent form: " + y->text();
  // Enabled and failed must be opposites, so equal values are the fault: a button enabled beside
  // the failure text, or disabled beside a value.
  if (show->isEnabled() == (y->text() == kFailureText)) {
    return QString("Command2 is %1 while Text2 shows \"%2\"")
        .arg(show->isEnabled() ? "enabled" : "disabled", y->text());
  }
  return {};
}

}  // namespace checks
