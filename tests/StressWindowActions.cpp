// The stress actions on the controls: the list, the view commands, the
// point-value dialog, the help window and the window size.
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
#include "tests/StressRunner.h"
#include "tests/StressSupport.h"
#include "ui/common/NumberText.h"
#include "ui/help/Help_frm.h"
#include "ui/main/ScaleFieldText.h"
#include "ui/main/ViewText.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/WorldFrame.h"
#include "ui/point/Chastnoe_frm.h"

using namespace stress;

// The list ------------------------------------------------------------------------

QString StressRunner::Add() {
  // The state, texts and beep count are read before the click, since a pending edit belongs to the
  // entry that was current then, and the click moves the current row to the new entry.
  return Step(QStringLiteral("Add"), 0, [&] {
    const int count = list_->count();
    const int beepsBefore = beeps_.Count();
    const bool wasEdited = window_.State().FEdited;
    const int edited = window_.State().CurF;
    const QStringList texts = Texts(list_);
    QTest::mouseClick(add_, Qt::LeftButton);
    const int beeped = beeps_.Count() - beepsBefore;
    // At the limit Add must beep once and leave the texts as they were. The return here keeps the
    // later checks, which assume one more entry, from running on a refused click.
    if (count >= kMaxEntries) {
      ++stats_.refusedAdds;
      if (beeped != 1) return QString("Add at %1 entries beeped %2 times").arg(count).arg(beeped);
      if (Texts(list_) != texts) return QString("Add at %1 entries changed the list").arg(count);
      return QString();
    }
    if (list_->count() != count + 1) return QString("Add left %1 entries").arg(list_->count());
    // The new entry goes to the end, so its row equals the old count: with 3 entries before the
    // click it is row 3, and the earlier rows keep their numbers. That is why edited can still be
    // used as an index below.
    if (list_->currentRow() != count) return QStringLiteral("the new entry is not current");
    if (list_->item(count)->text() != kNewEntryText || Ticked(list_, count)) {
      return QStringLiteral("the new entry is not an unticked blank");
    }
    // GetFErr is read after the click, when the pending text must have been translated. A failed
    // translation accounts for the one beep allowed; without a pending edit Add must be silent.
    const bool error = wasEdited && F_mdl::GetFErr(edited);
    if (beeped != (error ? 1 : 0)) return QString("Add beeped %1 times").arg(beeped);
    // Ticked and failed must be opposites once the edit is committed, so equal values are the
    // fault: ticked with an error, or unticked with a good translation.
    if (wasEdited && Ticked(list_, edited) == F_mdl::GetFErr(edited)) {
      return QString("the edited entry %1 is ticked against its translation").arg(edited);
    }
    return QString();
  });
}

QString StressRunner::AddToLimit() {
  // The loop ends because Add reports a fault whenever the list did not grow by exactly one entry.
  while (list_->count() < kMaxEntries) {
    const QString fault = Add();
    if (!fault.isEmpty()) return fault;
  }
  // Uniform starts at 1, so at least one Add is tried on the full list and its refusal branch is
  // reached.
  for (int i = Uniform(1, kMostRefusals); i > 0; --i) {
    const QString fault = Add();
    if (!fault.isEmpty()) return fault;
  }
  return {};
}

QString StressRunner::Delete() {
  return Step(QStringLiteral("Delete"), 0, [&] {
    const int count = list_->count();
    const int removed = list_->currentRow();
    const int beepsBefore = beeps_.Count();
    // These copies become the expected result: the same row is taken out of both, and the list
    // must then match them. Deleting row 1 of A, B, C must leave A, C, each with the tick it had,
    // which catches ticks that stay at their row number instead of moving with the text.
    QStringList texts = Texts(list_);
    QList<bool> ticks = Ticks(list_);
    QTest::mouseClick(delete_, Qt::LeftButton);
    const int beeped = beeps_.Count() - beepsBefore;
    // The list may not become empty. The last entry must survive with one beep, and the return
    // comes before the copies are cut, as nothing is removed.
    if (count < 2) {
      ++stats_.refusedDeletes;
      if (beeped != 1) return QString("Delete of the last entry beeped %1 times").arg(beeped);
      if (list_->count() != count) return QStringLiteral("the last entry was deleted");
      return QString();
    }
    if (beeped != 0) return QString("Delete beeped %1 times").arg(beeped);
    texts.removeAt(removed);
    ticks.removeAt(removed);
    if (Texts(list_) != texts || Ticks(list_) != ticks) {
      return QString("deleting entry %1 did not leave the others with their ticks").arg(removed);
    }
    return QString();
  });
}

QString StressRunner::DeleteToOne() {
  // Delete reports a fault if the entry is still there, so the count falls with each pass and the
  // loop ends at one entry. The loop after it then tries the refused case at least once.
  while (list_->count() > 1) {
    const QString fault = Delete();
    if (!fault.isEmpty()) return fault;
  }
  for (int i = Uniform(1, kMostRefusals); i > 0; --i) {
    const QString fault = Delete();
    if (!fault.isEmpty()) return fault;
  }
  return {};
}

QString StressRunner::TickBox(bool bySpace) {
  // Space acts on the current entry, whereas a check box can be clicked on any row, so only the
  // mouse variant draws one at random.
  const int k = bySpace ? list_->currentRow() : Uniform(0, list_->count() - 1);
  const QString what = bySpace ? QStringLiteral("Space in the list")
                               : QString("click the check box of entry %1").arg(k);
  return Step(what, 0, [&] {
    const bool wasEdited = window_.State().FEdited;
    const bool wasTicked = Ticked(list_, k);
    // The error is read before the click and describes the entry only while no edit is pending,
    // because a commit would translate the text again.
    const bool error = F_mdl::GetFErr(k);
    const int beepsBefore = beeps_.Count();
    if (bySpace) {
      QTest::keyClick(list_, Qt::Key_Space);
    } else {
      // The row may lie outside the visible part of a long list, where a mouse click could not
      // reach it.
      list_->scrollToItem(list_->item(k));
      driver::ClickCheckBox(list_, k);
    }
    // A pending edit makes the outcome depend on which entry it belongs to.
    if (wasEdited) return QString();
    const int beeped = beeps_.Count() - beepsBefore;
    const bool ticked = Ticked(list_, k);
    // An unticked entry with a good translation becomes ticked in silence; an unticked one with an
    // error stays unticked and beeps once; a ticked one becomes unticked in silence, whatever its
    // translation.
    const bool expectTicked = !wasTicked && !error;
    const int expectBeeps = !wasTicked && error ? 1 : 0;
    if (ticked != expectTicked || beeped != expectBeeps) {
      return QString("entry %1 (%2, translation %3) is %4 and beeped %5 times")
          .arg(k)
          .arg(wasTicked ? "ticked" : "unticked", error ? "failed" : "succeeded",
               ticked ? "ticked" : "unticked")
          .arg(beeped);
    }
    return QString();
  });
}

QString StressRunner::ClickEntry() {
  const int k = Uniform(0, list_->count() - 1);
  return Step(QString("click entry %1").arg(k), 0, [&] {
    const bool wasEdited = window_.State().FEdited;
    // CurF names the entry the pending edit belongs to, and it is saved because the click may make
    // another entry current.
    const int edited = window_.State().CurF;
    const int beepsBefore = beeps_.Count();
    list_->scrollToItem(list_->item(k));
    driver::ClickEntry(list_, k);
    if (list_->currentRow() != k)
      return QString("entry %1 is current, not %2").arg(list_->currentRow()).arg(k);
    if (beeps_.Count() != beepsBefore) return QStringLiteral("a click in the list beeped");
    // Only a click on another entry leaves the edited one and has to commit it. With edited equal
    // to k the edit may still be pending, so its tick is not judged.
    if (wasEdited && edited != k && Ticked(list_, edited) == F_mdl::GetFErr(edited)) {
      return QString("the entry %1 left behind is ticked against its translation").arg(edited);
    }
    return QString();
  });
}

QString StressRunner::ListKey() {
  static const QList<Qt::Key> kKeys = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                       Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
  const Qt::Key key = kKeys[Uniform(0, static_cast<int>(kKeys.size()) - 1)];
  return Step(QString("key %1 in the list").arg(key), 0, [&] {
    const int beepsBefore = beeps_.Count();
    QTest::keyClick(list_, key);
    return beeps_.Count() == beepsBefore ? QString() : QStringLiteral("a key in the list beeped");
  });
}

// View commands -------------------------------------------------------------------

QString StressRunner::Option() {
  QToolButton* toggle = options_[static_cast<std::size_t>(Uniform(0, 2))];
  return Step("click " + toggle->objectName(), 0, [&] {
    const int beepsBefore = beeps_.Count();
    QTest::mouseClick(toggle, Qt::LeftButton);
    if (beeps_.Count() != beepsBefore) return QStringLiteral("an option toggle beeped");
    // A toggle must commit a pending edit before it returns, so FEdited has to be clear whichever
    // of the three was clicked.
    if (window_.State().FEdited) return QStringLiteral("an option toggle left the edit pending");
    // The width depends on the toggle at index 1 alone and is checked after a click on any of
    // them, so a change of width by another toggle shows up too.
    const int width = options_[1]->isChecked() ? 2 : 1;
    if (picture_->LineWidth() != width) {
      return QString("the line width is %1 with Linii_check %2")
          .arg(picture_->LineWidth())
          .arg(options_[1]->isChecked() ? "on" : "off");
    }
    return QString();
  });
}

QString StressRunner::ExpectCentred(const ViewState& before, float x, float y) const {
  // Only the four edges change, and the arithmetic stays in singles. Mas 10 centred on (2, -1)
  // must give x from -3 to 7 and y from -6 to 4, with the other fields as in before.
  const float half = before.Mas / 2.0f;
  ViewState e = before;
  e.Xmin = x - half;
  e.Xmax = x + half;
  e.Ymin = y - half;
  e.Ymax = y + half;
  const ViewState& s = window_.State();
  // Near the end of the single range an edge can overflow: centring on x = 3.4e38 with Mas 1e38
  // puts Xmax at 3.9e38, which is infinite as a single. Such a centring must be refused as a whole
  // and leave the earlier view.
  if (!EdgesFinite(e.Xmin, e.Xmax, e.Ymin, e.Ymax, e.Mas)) {
    return SameView(s, before) ? QString() : "a refused centring moved the view to " + ViewText(s);
  }
  if (!SameView(s, e)) {
    return QString("centring on (%1, %2) gave %3, not %4")
        .arg(Num(x), Num(y), ViewText(s), ViewText(e));
  }
  return {};
}

QString StressRunner::Centre() {
  return Step(QStringLiteral("click CentrOsei_cmnd"), 1, [&] {
    const ViewState before = window_.State();
    const int beepsBefore = beeps_.Count();
    QTest::mouseClick(centre_, Qt::LeftButton);
    if (beeps_.Count() != beepsBefore) return QStringLiteral("re-centring beeped");
    // Centring on the origin makes the edges symmetric: with Mas 10 both axes must run from -5 to
    // 5.
    return ExpectCentred(before, 0.0f, 0.0f);
  });
}

QString StressRunner::Scale() {
  // Both random choices are made before Step, since its description names them.
  const QString text = formulas_.NumberText();
  const bool byButton = Chance(0.3);
  return Step(QString("scale \"%1\", then %2").arg(text, byButton ? "Run_cmnd" : "Enter"), 2, [&] {
    Retype(scale_, text);
    // The state is taken after typing, because MasChanged must tell whether the new text is
    // waiting to be applied, but before the button or Enter applies it.
    const ViewState before = window_.State();
    if (byButton) {
      QTest::mousePress(run_, Qt::LeftButton);
    }
    // ListFocus is read between press and release, so that it is the value in force when the click
    // completes. For Enter it is read just before the key.
    const bool listFocus = window_.State().ListFocus;
    if (byButton) {
      QTest::mouseRelease(run_, Qt::LeftButton);
    } else {
      QTest::keyClick(scale_, Qt::Key_Return);
    }
    const ViewState& s = window_.State();
    // With ListFocus set, or with no changed scale waiting, the outcome is not predicted and the
    // checks below are skipped.
    if (listFocus || !before.MasChanged) return QString();
    // Its first comma is a decimal point.
    bool overflow = false;
    const double typed = Read(text, &overflow);
    float mas = kDefaultMas;
    // An overflowing number is refused and leaves Mas alone, unlike zero or a negative one, which
    // selects the default. The sign is tested after narrowing, so a typed 1e-60 becomes 0 as a
    // single and also gives the default.
    bool possible = !overflow && std::fabs(typed) <= static_cast<double>(FLT_MAX);
    if (possible && static_cast<float>(typed) > 0.0f) mas = static_cast<float>(typed);
    // About the centre; a scale whose view the plot could not draw gives 10.
    const auto about = [&](float m) {
      ViewState v = before;
      // The sum is formed in doubles, because two edges near 3e38 would overflow as singles. For x
      // from 2 to 6 and a new Mas of 10 the centre is 4 and the edges become -1 and 9.
      const double cx = (double(before.Xmin) + before.Xmax) / 2.0;
      const double cy = (double(before.Ymin) + before.Ymax) / 2.0;
      v.Mas = m;
      v.Xmin = static_cast<float>(cx - m / 2.0);
      v.Xmax = static_cast<float>(cx + m / 2.0);
      v.Ymin = static_cast<float>(cy - m / 2.0);
      v.Ymax = static_cast<float>(cy + m / 2.0);
      return v;
    };
    const auto fits = [](const ViewState& v) {
      return EdgesFinite(v.Xmin, v.Xmax, v.Ymin, v.Ymax, v.Mas);
    };
    possible = possible && fits(about(mas));
    // Drawable is asked only about a view whose edges are finite. If it says no, the default scale
    // takes over, but its own edges must fit as well; otherwise the old Mas has to stay.
    if (possible && !Drawable(about(mas), PictureTwips().width(), PictureTwips().height())) {
      mas = kDefaultMas;
      possible = fits(about(mas));
    }
    if (s.Mas != (possible ? mas : before.Mas)) {
      return QString("the scale \"%1\" gave Mas %2").arg(text, Num(s.Mas));
    }
    // The field is compared with the Mas now in force, so after a refused entry it must show the
    // old scale again and not the typed text.
    if (scale_->text() != scale_field::TextFor(*scale_, s.Mas)) {
      return "the scale field shows " + scale_->text() + " for Mas " + Num(s.Mas);
    }
    return QString();
  });
}

// The point-value dialog ----------------------------------------------------------

Chastnoe_frm* StressRunner::Dialog() const { return window_.findChild<Chastnoe_frm*>(); }

// The toggle, and the dialog's activation that follows its showing (which
// rebuilds its choice of formulas).
void StressRunner::ClickChastnoe() {
  QTest::mouseClick(chastnoe_, Qt::LeftButton);
  // Dialog() is looked up after the click, so a dialog that the click created is found. If the
  // click hid it, ActivateShown takes its other branch.
  ActivateShown(Dialog());
}

// A window system activates a window it shows, and gives the activation
// back to the main window when the active one is hidden; the offscreen
// platform does neither once no window is active.
void StressRunner::ActivateShown(QWidget* shown) {
  // Pending events run first, so that visibility and the active window are judged after the show
  // or hide has taken effect.
  QCoreApplication::processEvents();
  if (shown && shown->isVisible()) {
    if (QApplication::activeWindow() != shown) QApplication::setActiveWindow(shown);
  } else if (!QApplication::activeWindow()) {
    QApplication::setActiveWindow(&window_);
  }
}

bool StressRunner::OpenDialog() {
  // The control is a toggle: clicking it while the dialog is open would close the dialog, so an
  // open one is left alone.
  if (Dialog() && Dialog()->isVisible()) return true;
  const QString fault = Step(QStringLiteral("Chastnoe_check on"), 1, [&] {
    ClickChastnoe();
    return QString();
  });
  return fault.isEmpty() && Dialog() && Dialog()->isVisible();
}

QString StressRunner::DialogToggle() {
  // The click opens or closes the dialog depending on where earlier actions left it.
  return Step(QStringLiteral("click Chastnoe_check"), 1, [&] {
    ClickChastnoe();
    return QString();
  });
}

QString StressRunner::DialogX() {
  if (!OpenDialog()) return QStringLiteral("the point-value dialog did not open");
  const QString text = formulas_.NumberText();
  const bool enter = Chance(0.3);
  return Step(QString("dialog x \"%1\"%2").arg(text, enter ? " and Enter" : ""), 1, [&] {
    Chastnoe_frm* dialog = Dialog();
    auto* x = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* y = dialog->findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("Combo1"));
    Retype(x, text);
    bool overflow = false;
    // The number is read back from the field and not from the typed string, because the dialog
    // computes from what the field holds.
    const double at = ui::LeadingNumber(x->text(), &overflow);
    double value = 0.0;
    // No value is expected when no formula is chosen, when x overflows or when CalcF fails. The
    // item data, not the position in the combo box, is the slot number CalcF needs.
    const bool computed = combo->currentIndex() >= 0 && !overflow &&
                          F_mdl::CalcF(combo->currentData().toInt(), at, value);
    if (!computed) {
      if (y->text() != kFailureText)
        return QString("Text2 shows \"%1\" for no value").arg(y->text());
    } else if (y->text() != kFailureText) {
      bool shownOverflow = false;
      const double shown = Read(y->text(), &shownOverflow);
      // Text2 is a rounded decimal text, so it can't be compared exactly. The relative part scales
      // with the value, and the absolute part keeps some tolerance where the value is zero or
      // close to it.
      if (std::fabs(shown - value) > kShownRelative * std::fabs(value) + kShownAbsolute) {
        return QString("Text2 shows \"%1\" for the value %2").arg(y->text(), Num(value));
      }
    }
    // Enter comes after the comparison, so the result judged is the one that typing alone
    // produced.
    if (enter) QTest::keyClick(x, Qt::Key_Return);
    return QString();
  });
}

QString StressRunner::DialogShow() {
  if (!OpenDialog()) return QStringLiteral("the point-value dialog did not open");
  return Step(QStringLiteral("dialog Command2"), 1, [&] {
    Chastnoe_frm* dialog = Dialog();
    auto* x = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* y = dialog->findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* show = dialog->findChild<QPushButton*>(QStringLiteral("Command2"));
    const ViewState before = window_.State();
    // Whether the button is enabled, and both numbers, are read before the click, since they
    // decide which outcome is expected.
    const bool enabled = show->isEnabled();
    bool overflowX = false;
    bool overflowY = false;
    const double cx = ui::LeadingNumber(x->text(), &overflowX);
    const double cy = Read(y->text(), &overflowY);
    const int beepsBefore = beeps_.Count();
    QTest::mouseClick(show, Qt::LeftButton);
    if (!enabled) {
      return SameView(before, window_.State())
                 ? QString()
                 : QStringLiteral("a disabled Command2 moved the view");
    }
    const double limit = static_cast<double>(FLT_MAX);
    // The view is kept in singles, so a coordinate such as 1e39, above their limit of about
    // 3.4e38, can't become a centre and must give exactly one beep.
    if (overflowX || overflowY || std::fabs(cx) > limit || std::fabs(cy) > limit) {
      return beeps_.Count() == beepsBefore + 1
                 ? QString()
                 : QStringLiteral("a point beyond the singles did not beep");
    }
    // Within that limit the point must become the centre, unless the edges around it overflow;
    // ExpectCentred then wants the view unmoved.
    return ExpectCentred(before, static_cast<float>(cx), static_cast<float>(cy));
  });
}

QString StressRunner::DialogChoose() {
  if (!OpenDialog()) return QStringLiteral("the point-value dialog did not open");
  const bool down = Chance(0.5);
  return Step(QString("dialog Combo1 %1").arg(down ? "Down" : "Up"), 0, [&] {
    auto* combo = Dialog()->findChild<QComboBox*>(QStringLiteral("Combo1"));
    const int before = combo->currentIndex();
    QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
    // Down on the last formula or Up on the first changes nothing, and an empty combo box has
    // index -1. Neither selects an entry to check.
    if (combo->currentIndex() == before || combo->currentIndex() < 0) return QString();
    const int entry = combo->currentData().toInt();
    // The choice must also move the main list. The entry number comes from the item data and may
    // differ from the combo box index.
    if (list_->currentRow() != entry) {
      return QString("choosing the formula of entry %1 left entry %2 current")
          .arg(entry)
          .arg(list_->currentRow());
    }
    return QString();
  });
}

QString StressRunner::DialogCloseBox() {
  if (!OpenDialog()) return QStringLiteral("the point-value dialog did not open");
  return Step(QStringLiteral("dialog close box"), 1, [&] {
    PressCloseBox(Dialog());
    // The null argument says that no window was shown, so the main window is activated if closing
    // the dialog left none active.
    ActivateShown(nullptr);
    if (chastnoe_->isChecked()) return QStringLiteral("the close box left Chastnoe_check on");
    return QString();
  });
}

// Help and window size ------------------------------------------------------------

QString StressRunner::Help() {
  // Both branches are cast to QWidget* because the conditional operator needs one common type for
  // the two pointers.
  QWidget* from = Chance(0.5) ? static_cast<QWidget*>(field_) : static_cast<QWidget*>(list_);
  QString fault = Step("F1 in " + from->objectName(), 0, [&] {
    QTest::keyClick(from, Qt::Key_F1);
    ActivateShown(Help_frm::Existing());
    // The window is looked up again because ActivateShown has processed events in between.
    Help_frm* help = Help_frm::Existing();
    if (!help || !help->isVisible()) return QStringLiteral("F1 did not show the help window");
    return QString();
  });
  if (!fault.isEmpty()) return fault;
  switch (Uniform(0, 2)) {
    case 0:
      return Step(QStringLiteral("Esc in the help window"), 0, [&] {
        Help_frm* help = Help_frm::Existing();
        QTest::keyClick(help->findChild<QPlainTextEdit*>(QStringLiteral("Text1")), Qt::Key_Escape);
        ActivateShown(nullptr);
        // Esc only hides the window, so the object must still exist here, while after the close
        // box Existing() must return null.
        if (help->isVisible()) return QStringLiteral("Esc did not hide the help window");
        return QString();
      });
    case 1:
      return Step(QStringLiteral("help window close box"), 0, [&] {
        PressCloseBox(Help_frm::Existing());
        // Settle runs before the lookup, so that a window still being destroyed is not taken for
        // one left behind.
        Settle();
        ActivateShown(nullptr);
        if (Help_frm::Existing()) return QStringLiteral("the close box left the help window");
        return QString();
      });
    default:
      return QString();  // left open behind the next actions
  }
}

QString StressRunner::Resize() {
  const QSize smallest = window_.minimumSize();
  // The lower bounds come from the window's own minimum size, so the drawn size is not raised by
  // it.
  const QSize size{Uniform(smallest.width(), kMostWidth), Uniform(smallest.height(), kMostHeight)};
  return Step(QString("resize to %1 x %2").arg(size.width()).arg(size.height()), 1, [&] {
    window_.resize(size);
    return QString();
  });
}
