// The windows on desktops other than the default one: a large desktop font,
// a dark palette, a screen reader, Qt's own texts in Russian, a scale factor
// of 2, and a status message longer than its line.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "ui/common/WindowText.h"
#include "ui/help/Help_frm.h"
#include "ui/main/StatusLine.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/point/Chastnoe_frm.h"

using namespace driver;

namespace {

constexpr double kDesigned = 8.25;
constexpr QRgb kWhite = qRgb(255, 255, 255);
const QString kLongError =
    QStringLiteral("Ошибка: Закрытых скобок больше чем открытых; или неправильное закрытие скобки");
const QString kHelpHint = QStringLiteral("Помощь - [F1]");

// The application font (or palette) replaced for as long as it lives, as a
// desktop's settings would have it when the program starts.
class DesktopFont {
 public:
  explicit DesktopFont(double points, bool wide = false) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSizeF(points);
    if (wide) {
      // A family much wider than the designed one, as some desktops have.
      font.setBold(true);
      font.setLetterSpacing(QFont::PercentageSpacing, 105);
    }
    QApplication::setFont(font);
  }
  ~DesktopFont() { QApplication::setFont(saved_); }
  DesktopFont(const DesktopFont&) = delete;
  DesktopFont& operator=(const DesktopFont&) = delete;

 private:
  QFont saved_;
};

class DesktopPalette {
 public:
  explicit DesktopPalette(const QPalette& palette) : saved_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~DesktopPalette() { QApplication::setPalette(saved_); }
  DesktopPalette(const DesktopPalette&) = delete;
  DesktopPalette& operator=(const DesktopPalette&) = delete;

 private:
  QPalette saved_;
};

QPalette PaletteWithBase(QColor base, QColor text) {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Window, base);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  return palette;
}

// The point-value dialog and the help window as the user opens them.
Chastnoe_frm* OpenDialog(Main_frm& window) {
  QTest::mouseClick(Control<QPushButton>(window, "Chastnoe_check"), Qt::LeftButton);
  return window.findChild<Chastnoe_frm*>();
}

Help_frm* OpenHelp(Main_frm& window) {
  QTest::keyClick(Control<QLineEdit>(window, "EnterF_txt"), Qt::Key_F1);
  return Help_frm::Existing();
}

void CloseHelp() {
  if (Help_frm* help = Help_frm::Existing()) help->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The width a push button gives its caption.
int CaptionRoom(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

QRect GroupTitle(const QGroupBox& frame) {
  QStyleOptionGroupBox option;
  option.initFrom(&frame);
  option.text = frame.title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  return frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                       &frame);
}

QString AccessibleText(QWidget* widget, QAccessible::Text which) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(which) : QStringLiteral("<no interface>");
}

// The contrast ratio of two colours by their relative luminance, 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The objects a screen reader finds below the window: every visible one,
// Qt's inner parts of a control (a list's entries and scroll bars, a combo
// box's popup) left out, as a reader presents them with their control.
QList<QAccessibleInterface*> AccessibleTree(QWidget* window) {
  QList<QAccessibleInterface*> found;
  QList<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(window)};
  while (!open.isEmpty()) {
    QAccessibleInterface* face = open.takeFirst();
    for (int i = 0; i < face->childCount(); ++i) {
      QAccessibleInterface* child = face->child(i);
      if (!child || child->state().invisible) continue;
      QObject* object = child->object();
      if (!object || object->objectName().isEmpty() ||
          object->objectName().startsWith(QStringLiteral("qt_"))) {
        continue;
      }
      found.append(child);
      open.append(child);
    }
  }
  return found;
}

// Drags across the widget from its left edge to its right edge.
void DragAcross(QWidget* widget) {
  const int middle = widget->height() / 2;
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(1, middle));
  QTest::mouseMove(widget, QPoint(widget->width() / 2, middle));
  QTest::mouseMove(widget, QPoint(widget->width() - 1, middle));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(widget->width() - 1, middle));
}

}  // namespace

class MainDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CloseHelp(); }

  // An 11 pt desktop font leaves every window at the designed size.
  void designedSizeWhateverTheDesktopFont_data() {
    QTest::addColumn<double>("desktopPoints");
    QTest::newRow("11 pt desktop") << 11.0;
    QTest::newRow("7 pt desktop") << 7.0;
  }
  void designedSizeWhateverTheDesktopFont() {
    QFETCH(double, desktopPoints);
    const DesktopFont desktop(desktopPoints);
    MainWindow f;
    QVERIFY(f.Ready());
    for (const char* name : {"Mas_txt", "EnterF_txt", "F_lst", "Status_lbl", "Opcii_frame",
                             "Setka_check", "Add_cmnd"}) {
      QWidget* control = Control<QWidget>(*f.window, name);
      QVERIFY2(control, name);
      QCOMPARE(control->font().pointSizeF(), kDesigned);
    }
    QCOMPARE(f.kursor->font().pointSize(), 9);

    Chastnoe_frm* dialog = OpenDialog(*f.window);
    QVERIFY(dialog);
    for (const char* name : {"Label1", "Combo1", "Text1", "Text2", "Command2"}) {
      QWidget* control = Control<QWidget>(*dialog, name);
      QVERIFY2(control, name);
      QCOMPARE(control->font().pointSizeF(), kDesigned);
    }
    auto* show = Control<QPushButton>(*dialog, "Command2");
    QVERIFY(show->fontMetrics().horizontalAdvance(show->text()) <= CaptionRoom(*show));
    Help_frm* help = OpenHelp(*f.window);
    QVERIFY(help);
    QCOMPARE(help->findChild<QPlainTextEdit*>("Text1")->font().pointSizeF(), kDesigned);
  }

  // The captions that must shrink all take one size, and none is cut; the
  // frame's title stays above the toggles and the status text within its line.
  void nothingCutWithLargeDesktopFont_data() {
    QTest::addColumn<bool>("wide");
    QTest::newRow("11 pt") << false;
    QTest::newRow("11 pt, wide bold family") << true;
  }
  void nothingCutWithLargeDesktopFont() {
    QFETCH(bool, wide);
    const DesktopFont desktop(11.0, wide);
    MainWindow f;
    QVERIFY(f.Ready());
    std::set<double> sizes;
    for (const char* name : {"Run_cmnd", "CentrOsei_cmnd", "Chastnoe_check"}) {
      auto* button = Control<QPushButton>(*f.window, name);
      sizes.insert(button->font().pointSizeF());
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= CaptionRoom(*button),
               name);
    }
    auto* scaleLabel = f.scaleLabel;
    sizes.insert(scaleLabel->font().pointSizeF());
    QVERIFY(scaleLabel->fontMetrics().horizontalAdvance(scaleLabel->text()) <=
            scaleLabel->contentsRect().width());
    sizes.erase(kDesigned);
    QVERIFY2(sizes.size() <= 1, "captions that shrink share one size");
    // The wide family does not fit the designed places at the designed size.
    if (wide) QCOMPARE(sizes.size(), std::size_t{1});

    auto* frame = f.options;
    const QRect title = GroupTitle(*frame);
    QVERIFY(title.width() >= frame->fontMetrics().horizontalAdvance(frame->title().trimmed()));
    for (const char* name : {"Setka_check", "Linii_check", "BestVid_check"}) {
      QVERIFY2(title.bottom() < Control<QToolButton>(*f.window, name)->geometry().top(), name);
    }

    auto* status = f.status;
    QCOMPARE(status->text(), kHelpHint);
    QVERIFY(status->fontMetrics().height() <= status->contentsRect().height());
    QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <=
            status->contentsRect().width());
  }

  // Missing named families fall back to one of the same kind.
  void namedFontsFallBack() {
    const QFontInfo monospace(ui::CourierNewFont(9, true));
    QVERIFY2(monospace.fixedPitch(), qPrintable(monospace.family()));
    QVERIFY(monospace.bold());
    const QFontInfo sans(ui::VerdanaFont());
    QVERIFY2(!sans.fixedPitch(), qPrintable(sans.family()));
    QVERIFY2(!sans.family().contains(QStringLiteral("Serif")), qPrintable(sans.family()));
    QCOMPARE(sans.pointSizeF(), kDesigned);
  }

  // A dark base colour would hide the black axes and readout: the plot keeps
  // white; a light base colour is still the plot's background.
  void plotInDarkAndLightPalettes_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("changedAfterStart");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("readout");
    const QColor dark(32, 32, 40);
    const QColor light(255, 255, 224);
    QTest::newRow("dark from the start") << dark << QColor(Qt::white) << false << kWhite << kBlack;
    QTest::newRow("dark after start") << dark << QColor(Qt::white) << true << kWhite << kBlack;
    QTest::newRow("light after start")
        << light << QColor(0, 0, 128) << true << light.rgb() << qRgb(0, 0, 128);
    QTest::newRow("light, unchanged")
        << light << QColor(0, 0, 128) << false << light.rgb() << qRgb(0, 0, 128);
  }
  void plotInDarkAndLightPalettes() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(bool, changedAfterStart);
    QFETCH(QRgb, background);
    QFETCH(QRgb, readout);
    std::unique_ptr<DesktopPalette> palette;
    if (!changedAfterStart) palette = std::make_unique<DesktopPalette>(PaletteWithBase(base, text));
    MainWindow f;
    QVERIFY(f.Ready());
    auto* canvas = f.canvas;
    if (changedAfterStart) {
      palette = std::make_unique<DesktopPalette>(PaletteWithBase(base, text));
      // The desktop's change reaches the windows through the event loop.
      QTRY_COMPARE(canvas->palette().color(QPalette::Base), base);
    }

    const Picture picture(*f.window);
    // Between grid lines, on an axis, on the curve.
    QCOMPARE(picture.At(picture.Column(0.5), picture.Row(-2.5)), background | 0xff000000u);
    QVERIFY(picture.ColourNear(0.0, -2.5, kBlack, 1));
    QVERIFY(picture.ColourNear(2.5, 0.0, kBlack, 1));
    QVERIFY(picture.ColourNear(1.5707963, 1.0, kRed));

    QTest::mouseMove(canvas, QPoint(canvas->width() / 3, canvas->height() / 3));
    auto* kursor = f.kursor;
    QVERIFY(kursor->isVisible());
    QCOMPARE(kursor->palette().color(kursor->foregroundRole()).rgb(), readout | 0xff000000u);
  }

  // An entry's check box shows against the list on every palette, ticked or
  // not: some pixel of it stands out from the row behind it at least as far
  // as the contrast asked of a control's outline (3:1).
  void listCheckBoxesShow_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("ticked");
    const QColor dark(32, 32, 40);
    const QColor gtkDark(45, 45, 45);  // a dark GTK theme's view colour
    const QColor light(255, 255, 255);
    QTest::newRow("dark, unticked") << dark << QColor(Qt::white) << false;
    QTest::newRow("dark, ticked") << dark << QColor(Qt::white) << true;
    QTest::newRow("dark grey, unticked") << gtkDark << QColor(238, 238, 236) << false;
    QTest::newRow("light, unticked") << light << QColor(Qt::black) << false;
    QTest::newRow("light, ticked") << light << QColor(Qt::black) << true;
  }
  void listCheckBoxesShow() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(bool, ticked);
    DesktopPalette palette(PaletteWithBase(base, text));
    MainWindow f;
    QVERIFY(f.Ready());
    // A second entry takes the highlight, so the first one lies on the list's
    // own colour.
    QTest::mouseClick(f.add, Qt::LeftButton);
    QCOMPARE(f.list->currentRow(), 1);
    f.list->item(0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    const QPoint centre = CheckBoxCentre(f.list, 0);
    const QImage shot = f.list->viewport()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const QRect row = f.list->visualItemRect(f.list->item(0));
    // The row behind the box: its right end, where no text reaches.
    const QColor behind = shot.pixelColor(QPoint(row.right() - 2, row.center().y()) * dpr);
    double best = 1.0;
    const int half = f.list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2;
    for (int dx = -half; dx <= half; ++dx) {
      for (int dy = -half; dy <= half; ++dy) {
        const QPoint at = (centre + QPoint(dx, dy)) * dpr;
        if (shot.rect().contains(at)) best = std::max(best, Contrast(shot.pixelColor(at), behind));
      }
    }
    QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
  }

  // Names, roles and descriptions of the three windows and their controls;
  // an empty control is the window itself.
  void everyControlHasAName_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* window, const char* control, const QString& name,
                        QAccessible::Role role, const QString& description = QString()) {
      QTest::addRow("%s %s", window, control) << window << control << name << role << description;
    };
    using R = QAccessible::Role;
    row("main", "", "Плотикс", R::Window);
    row("main", "Picture1", "График", R::Canvas);
    row("main", "Run_cmnd", "Показать график", R::Button);
    row("main", "Mas_lbl", "Масштаб:", R::StaticText);
    row("main", "Mas_txt", "Масштаб:", R::EditableText);
    row("main", "CentrOsei_cmnd", "Центр осей", R::Button, "Показать центр осей координат");
    row("main", "Chastnoe_check", "Частное значение", R::CheckBox,
        "Расчёт частного значения функции");
    row("main", "EnterF_txt", "Формула", R::EditableText);
    row("main", "F_lst", "Список графиков", R::List);
    row("main", "Add_cmnd", "Добавить график", R::Button);
    row("main", "Del_cmnd", "Удалить текущий график", R::Button);
    row("main", "Opcii_frame", "Опции", R::Grouping);
    row("main", "Setka_check", "Показывать сетку", R::CheckBox);
    row("main", "Linii_check", "Выделять графики жирными линиями", R::CheckBox);
    row("main", "BestVid_check", "Рисовать графики точками", R::CheckBox,
        "Рисовать графики точками / Рисовать графики линиями, от одной точки к другой");
    row("main", "Status_lbl", kHelpHint, R::StatusBar);
    row("dialog", "", "Частное значение", R::Dialog);
    row("dialog", "Combo1", "Формула", R::ComboBox);
    row("dialog", "Text1", "X:", R::EditableText);
    row("dialog", "Text2", "Y:", R::EditableText);
    row("dialog", "Command2", "Показать на графике", R::Button);
    row("help", "", "Справка", R::Window);
    row("help", "Text1", "Справка", R::EditableText);
  }
  void everyControlHasAName() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, description);
    MainWindow f;
    QVERIFY(f.Ready());
    QWidget* owner = f.window.get();
    if (window == "dialog") owner = OpenDialog(*f.window);
    if (window == "help") owner = OpenHelp(*f.window);
    QVERIFY(owner);
    QWidget* widget = control.isEmpty() ? owner : owner->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name).trimmed(), name);
    QCOMPARE(face->role(), role);
    QCOMPARE(face->text(QAccessible::Description), description);
  }

  // In the tree a screen reader walks, every object has a name and no two
  // share one, but for a label and the field it is the buddy of, which the
  // reader presents together. No description merely repeats its name.
  void accessibleTreeOfEachWindow() {
    MainWindow f;
    QVERIFY(f.Ready());
    Chastnoe_frm* dialog = OpenDialog(*f.window);
    Help_frm* help = OpenHelp(*f.window);
    QVERIFY(dialog && help);
    for (QWidget* window : {static_cast<QWidget*>(f.window.get()), static_cast<QWidget*>(dialog),
                            static_cast<QWidget*>(help)}) {
      std::map<QString, QString> owners;
      for (QAccessibleInterface* face : AccessibleTree(window)) {
        const QString name = face->text(QAccessible::Name);
        const QString where = window->objectName() + "/" + face->object()->objectName();
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(where));
        QVERIFY2(face->text(QAccessible::Description) != name, qPrintable(where));
        if (auto* label = qobject_cast<QLabel*>(face->object()); label && label->buddy()) continue;
        const auto [seen, fresh] = owners.emplace(name, where);
        QVERIFY2(fresh, qPrintable(where + " and " + seen->second + ": " + name));
      }
    }
    // Labels beside the fields are their buddies.
    QCOMPARE(f.scaleLabel->buddy(), f.scale);
    QCOMPARE(Control<QLabel>(*dialog, "Label1")->buddy(), Control<QWidget>(*dialog, "Combo1"));
    QCOMPARE(Control<QLabel>(*dialog, "Label2")->buddy(), Control<QWidget>(*dialog, "Text1"));
    QCOMPARE(Control<QLabel>(*dialog, "Label3")->buddy(), Control<QWidget>(*dialog, "Text2"));
  }

  // The three windows show the application's icon, whichever it is.
  void everyWindowShowsTheApplicationIcon() {
    MainWindow f;
    QVERIFY(f.Ready());
    QVERIFY(!QApplication::windowIcon().isNull());
    QPixmap other(16, 16);
    other.fill(Qt::green);
    const QIcon saved = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(other));
    Chastnoe_frm* dialog = OpenDialog(*f.window);
    Help_frm* help = OpenHelp(*f.window);
    QVERIFY(dialog && help);
    const qint64 application = QApplication::windowIcon().cacheKey();
    QCOMPARE(f.window->windowIcon().cacheKey(), application);
    QCOMPARE(dialog->windowIcon().cacheKey(), application);
    QCOMPARE(help->windowIcon().cacheKey(), application);
    QApplication::setWindowIcon(saved);
  }

  // Each picture comes in the screen's own pixels, and at twice and three
  // times the size whatever the screen.
  void picturesForTheDevicePixelRatio_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"Setka_check", "Linii_check", "BestVid_check", "Add_cmnd", "Del_cmnd"}) {
      QTest::newRow(name) << name;
    }
  }
  void picturesForTheDevicePixelRatio() {
    QFETCH(QString, control);
    MainWindow f;
    QVERIFY(f.Ready());
    auto* button = f.window->findChild<QAbstractButton*>(control);
    QVERIFY(button);
    const QSize size = button->iconSize();
    const qreal screenRatio = button->devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
      QCOMPARE(screenRatio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    for (const qreal ratio : {screenRatio, 2.0, 3.0}) {
      const QPixmap picture = button->icon().pixmap(size, ratio);
      QCOMPARE(picture.size(), size * ratio);
      QCOMPARE(picture.devicePixelRatio(), ratio);
      QCOMPARE(picture.deviceIndependentSize(), QSizeF(size));
    }
    QVERIFY(!button->icon().pixmap(size, screenRatio, QIcon::Disabled).isNull());
  }

  // The grid is drawn in whole pixels at every ratio: no edge is blurred, as
  // it would be in an image scaled from another size.
  void gridPictureIsSharp_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
    QTest::newRow("3x") << 3.0;
  }
  void gridPictureIsSharp() {
    QFETCH(qreal, ratio);
    MainWindow f;
    QVERIFY(f.Ready());
    auto* toggle = f.setka;
    const QImage image = toggle->icon().pixmap(toggle->iconSize(), ratio).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
        opaque += alpha == 255 ? 1 : 0;
      }
    }
    QVERIFY(opaque > image.width() * 2);
  }

  // Qt's texts in the program's language, whatever the locale.
  void qtTextsInRussian() {
    QTemporaryDir empty;
    QVERIFY(!ui::LoadQtTranslation(*qApp, empty.path()));
    if (!ui::LoadQtTranslation(*qApp)) {
      QSKIP(
          "Qt's Russian translation (qtbase_ru.qm, Debian package qt6-translations-l10n) is "
          "not installed");
    }
    MainWindow f;
    QVERIFY(f.Ready());
    std::unique_ptr<QMenu> menu(f.field->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
      // Without the shortcut that follows a tab.
      if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    QVERIFY2(texts.contains(QStringLiteral("&Копировать")), qPrintable(texts.join(" | ")));
    QVERIFY2(texts.contains(QStringLiteral("Выделить всё")), qPrintable(texts.join(" | ")));
  }

  // A message wider than the line is drawn cut and shown whole in the tooltip.
  void longStatusIsElided_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("extraWidth");  // pixels added to the designed window
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("elided");
    QTest::newRow("long error, designed size") << "x)" << 0 << kLongError << true;
    QTest::newRow("long error, wide window") << "x)" << 400 << kLongError << false;
    QTest::newRow("help hint") << "x" << 0 << kHelpHint << false;
  }
  void longStatusIsElided() {
    QFETCH(QString, formula);
    QFETCH(int, extraWidth);
    QFETCH(QString, message);
    QFETCH(bool, elided);
    MainWindow f;
    QVERIFY(f.Ready());
    f.window->resize(f.window->width() + extraWidth, f.window->height());
    auto* field = f.field;
    RetypeField(field, formula);
    PressEnter(field);
    auto* status = f.status;
    QVERIFY(status);
    QCOMPARE(status->text(), message);
    QCOMPARE(status->toolTip(), elided ? message : QString());
    QCOMPARE(AccessibleText(status, QAccessible::Name), message);
    const QString shown = status->ShownText();
    QCOMPARE(status->Elided(), elided);
    QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
    if (elided) {
      QVERIFY(shown.endsWith(QChar(0x2026)));
      QVERIFY(message.startsWith(shown.chopped(1)));
      QVERIFY(shown.size() > 20);
      // Widened until the message fits, the line shows it whole.
      f.window->resize(f.window->width() + 400, f.window->height());
      QCOMPARE(status->ShownText(), message);
      QCOMPARE(status->toolTip(), QString());
      f.window->resize(f.window->width() - 400, f.window->height());
      QCOMPARE(status->toolTip(), message);
    } else {
      QCOMPARE(shown, message);
    }
    // Back to a short message: nothing cut, no tooltip.
    RetypeField(field, QStringLiteral("x"));
    PressEnter(field);
    QCOMPARE(status->toolTip(), QString());
    QVERIFY(!status->Elided());
  }

  // The user selects the status text with the mouse and copies it; a cut
  // message copies what was selected of it, and "select all" takes it whole.
  void statusCanBeSelectedAndCopied_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    QTest::newRow("fits") << "x" << kHelpHint;
    QTest::newRow("cut") << "x)" << kLongError;
  }
  void statusCanBeSelectedAndCopied() {
    QFETCH(QString, formula);
    QFETCH(QString, message);
    MainWindow f;
    QVERIFY(f.Ready());
    auto* field = f.field;
    RetypeField(field, formula);
    PressEnter(field);
    auto* status = f.status;
    QCOMPARE(status->text(), message);
    QVERIFY(status->textInteractionFlags() & Qt::TextSelectableByMouse);

    QApplication::clipboard()->clear();
    DragAcross(status);
    QVERIFY(status->hasSelectedText());
    QTest::keyClick(status, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    if (status->Elided()) {
      QVERIFY2(copied.size() > 20 && message.startsWith(copied), qPrintable(copied));
      QVERIFY(status->grab().toImage() != QImage());  // the cut form paints with its selection
    } else {
      QCOMPARE(copied, message);
    }

    QApplication::clipboard()->clear();
    QTest::mouseDClick(status, Qt::LeftButton, {}, QPoint(2, status->height() / 2));
    QTest::keyClick(status, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(status, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), message);
  }
};

QTEST_MAIN(MainDesktopTest)
#include "main_desktop_test.moc"
