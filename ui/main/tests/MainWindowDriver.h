// Shared helpers of the main-window tests: finding controls by name,
// driving them with real events, counting beeps and reading the pixels of
// Picture1.
#pragma once

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <memory>

#include "ui/common/Beep.h"
#include "ui/main/MainWindowDesign.h"
#include "ui/main/Main_frm.h"
#include "ui/main/StatusLine.h"
#include "ui/plot/LineMarker.h"
#include "ui/plot/PlotCanvas.h"

namespace driver {

inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kPurple = qRgb(192, 0, 192);
inline constexpr QRgb kGrid = qRgb(128, 128, 255);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);

// Counts beeps for as long as it lives.
class BeepCounter {
 public:
  BeepCounter() {
    ui::SetBeepHandler([this] { ++count_; });
  }
  ~BeepCounter() { ui::SetBeepHandler({}); }
  BeepCounter(const BeepCounter&) = delete;
  BeepCounter& operator=(const BeepCounter&) = delete;
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

template <class T>
T* Control(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

// A shown, active main window, as the user finds it after start-up.
inline std::unique_ptr<Main_frm> OpenWindow() {
  auto window = std::make_unique<Main_frm>();
  window->show();
  QApplication::setActiveWindow(window.get());
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  return window;
}

// A shown main window with every control at hand, found by its object name;
// the window tests' fixtures build on it.
struct MainWindow {
  std::unique_ptr<Main_frm> window = OpenWindow();
  PlotCanvas* canvas = Find<PlotCanvas>("Picture1");
  QLabel* kursor = Find<QLabel>("Kursor_lbl");
  LineMarker* line1 = Find<LineMarker>("Line1");
  LineMarker* line2 = Find<LineMarker>("Line2");
  QPushButton* run = Find<QPushButton>("Run_cmnd");
  QLabel* scaleLabel = Find<QLabel>("Mas_lbl");
  QLineEdit* scale = Find<QLineEdit>("Mas_txt");
  QPushButton* centre = Find<QPushButton>("CentrOsei_cmnd");
  QPushButton* chastnoe = Find<QPushButton>("Chastnoe_check");
  QLineEdit* field = Find<QLineEdit>("EnterF_txt");
  QListWidget* list = Find<QListWidget>("F_lst");
  QPushButton* add = Find<QPushButton>("Add_cmnd");
  QPushButton* del = Find<QPushButton>("Del_cmnd");
  QGroupBox* options = Find<QGroupBox>("Opcii_frame");
  QToolButton* setka = Find<QToolButton>("Setka_check");
  QToolButton* linii = Find<QToolButton>("Linii_check");
  QToolButton* bestVid = Find<QToolButton>("BestVid_check");
  StatusLine* status = Find<StatusLine>("Status_lbl");

  // The window opened and every control was found.
  bool Ready() const {
    return window && canvas && kursor && line1 && line2 && run && scaleLabel && scale && centre &&
           chastnoe && field && list && add && del && options && setka && linii && bestVid &&
           status;
  }
  const ViewState& State() const { return window->State(); }
  // Replaces the current formula and commits it with Enter.
  void Formula(const QString& text) const;
  // Appends a committed, ticked formula; it becomes current.
  void AddFormula(const QString& text) const;
  // One of the list's changes that make a mark over the plot stale, by
  // name, with two ticked formulas and the first current: "edit" types into
  // the current formula, "untick" unticks it, "delete" deletes it, "current"
  // makes the second current, "add" adds an entry. False when the change
  // did not take or has no such name.
  bool ChangeTheList(const QString& change) const;

 private:
  template <class T>
  T* Find(const char* name) const {
    return window ? Control<T>(*window, name) : nullptr;
  }
};

inline QRect TwipsGeometry(const QWidget& widget) {
  const QRect g = widget.geometry();
  return QRect(twips::FromPixels(g.x()), twips::FromPixels(g.y()), twips::FromPixels(g.width()),
               twips::FromPixels(g.height()));
}

// The pixel geometry the window gives a control designed at these twips.
inline QRect PixelsFor(int left, int top, int width, int height) {
  return QRect(twips::ToPixels(left), twips::ToPixels(top), twips::ToPixels(width),
               twips::ToPixels(height));
}

// Types the text key by key; letters beyond Latin-1 arrive as text-only keys.
inline void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(widget, static_cast<char>(c.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// Replaces the field's text the way a user does: select all, type.
inline void RetypeField(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  Type(field, text);
}

inline void PressEnter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

inline void MainWindow::Formula(const QString& text) const {
  RetypeField(field, text);
  PressEnter(field);
}

inline void MainWindow::AddFormula(const QString& text) const {
  QTest::mouseClick(add, Qt::LeftButton);
  RetypeField(field, text);  // over the new entry's blank
  PressEnter(field);
}

inline void ClickEntry(QListWidget* list, int row) {
  const QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// The centre of an entry's check box, as the item delegate places it.
inline QPoint CheckBoxCentre(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.rect = list->visualItemRect(item);
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.checkState = item->checkState();
  option.text = item->text();
  option.font = list->font();
  option.fontMetrics = QFontMetrics(list->font());
  return list->style()
      ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list)
      .center();
}

inline void ClickCheckBox(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBoxCentre(list, row));
}

inline bool MainWindow::ChangeTheList(const QString& change) const {
  if (change == "edit") {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Space);
    return true;
  }
  if (change == "untick") {
    ClickCheckBox(list, 0);
    return !window->EntryTicked(0);
  }
  if (change == "delete") {
    QTest::mouseClick(del, Qt::LeftButton);
    return list->count() == 1;
  }
  if (change == "current") {
    ClickEntry(list, 1);
    return list->currentRow() == 1;
  }
  if (change == "add") {
    QTest::mouseClick(add, Qt::LeftButton);
    return true;
  }
  return false;
}

// A row of a _data function's QString column for each of ChangeTheList's
// changes, named for the change.
inline void AddListChangeRows() {
  QTest::newRow("formula edited") << QStringLiteral("edit");
  QTest::newRow("formula unticked") << QStringLiteral("untick");
  QTest::newRow("formula deleted") << QStringLiteral("delete");
  QTest::newRow("current entry changed") << QStringLiteral("current");
  QTest::newRow("formula added") << QStringLiteral("add");
}

// Picture1's retained image with the world frame of the window's last drawing.
class Picture {
 public:
  explicit Picture(Main_frm& window)
      : image_(Control<PlotCanvas>(window, "Picture1")->RetainedImage()) {
    const ViewState& s = window.State();
    left_ = s.Xmin - s.XDop;
    right_ = s.Xmax + s.XDop;
    top_ = s.Ymax;
    bottom_ = s.Ymin;
  }

  const QImage& Image() const { return image_; }
  int Column(double x) const {
    return static_cast<int>(std::floor((x - left_) / (right_ - left_) * image_.width()));
  }
  int Row(double y) const {
    return static_cast<int>(std::floor((top_ - y) / (top_ - bottom_) * image_.height()));
  }
  QRgb At(int col, int row) const { return (image_.pixel(col, row) & RGB_MASK) | 0xff000000u; }
  bool Inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < image_.width() && row < image_.height();
  }

  // A pixel of the colour within `radius` pixels of the world point.
  bool ColourNear(double x, double y, QRgb colour, int radius = 3) const {
    const int c = Column(x);
    const int r = Row(y);
    for (int dc = -radius; dc <= radius; ++dc) {
      for (int dr = -radius; dr <= radius; ++dr) {
        if (Inside(c + dc, r + dr) && At(c + dc, r + dr) == colour) return true;
      }
    }
    return false;
  }

  // Pixels of the colour in the columns whose centres lie in [x1, x2).
  int CountInColumns(double x1, double x2, QRgb colour) const {
    int count = 0;
    for (int c = std::max(0, Column(x1)); c < std::min(image_.width(), Column(x2)); ++c) {
      for (int r = 0; r < image_.height(); ++r) count += At(c, r) == colour ? 1 : 0;
    }
    return count;
  }
  int Count(QRgb colour) const { return CountInColumns(left_, right_ + 1.0, colour); }

 private:
  QImage image_;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

}  // namespace driver
