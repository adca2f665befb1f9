// What a screen reader is told without the focus moving: every new message
// of the status line (a result, a failure, a translation or drawing error),
// and, as the keyboard cursor moves, the current formula's value there in
// the plot's description.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTest>
#include <vector>

#include "formula/F_mdl.h"
#include "ui/main/tests/MainWindowDriver.h"
#include "ui/main/tests/PointerDriver.h"

using namespace driver;
using pointer::Mouse;
using pointer::PopupAnswer;

namespace {

// The accessibility events raised for as long as it lives, with what their
// objects said at the time.
struct Heard {
  QAccessible::Event type;
  QObject* object;
  QString inserted;  // the new text of a text update
  QString removed;   // and the old one
  QString name;      // the object's name when the event came
};

std::vector<Heard>* heard = nullptr;

void Listen(QAccessibleEvent* event) {
  if (!heard) return;
  Heard h{event->type(), event->object(), QString(), QString(), QString()};
  if (event->type() == QAccessible::TextUpdated) {
    h.inserted = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    h.removed = static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved();
  }
  if (QAccessibleInterface* face = event->accessibleInterface()) {
    h.name = face->text(QAccessible::Name);
  }
  heard->push_back(h);
}

class Listener {
 public:
  Listener() {
    heard = &events_;
    QAccessible::installUpdateHandler(Listen);
    // What the platform does when a screen reader starts listening.
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
      platform->setActive(true);
    }
  }
  ~Listener() {
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
      platform->setActive(false);
    }
    QAccessible::installUpdateHandler(nullptr);
    heard = nullptr;
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Whether the object raised an alert and a text update carrying the text.
  bool Told(const QObject* object, const QString& text) const {
    bool alert = false;
    bool update = false;
    for (const Heard& h : events_) {
      if (h.object != object) continue;
      alert = alert || (h.type == QAccessible::Alert && h.name == text);
      update = update || (h.type == QAccessible::TextUpdated && h.inserted == text);
    }
    return alert && update;
  }
  int Count(const QObject* object, QAccessible::Event type) const {
    int count = 0;
    for (const Heard& h : events_) count += h.object == object && h.type == type ? 1 : 0;
    return count;
  }
  // Every event of the object, whatever its type.
  int Count(const QObject* object) const {
    int count = 0;
    for (const Heard& h : events_) count += h.object == object ? 1 : 0;
    return count;
  }
  // Alerts of the object while it showed the text.
  int Alerts(const QObject* object, const QString& text) const {
    int count = 0;
    for (const Heard& h : events_) {
      count += h.object == object && h.type == QAccessible::Alert && h.name == text ? 1 : 0;
    }
    return count;
  }
  // Whether the object raised text updates and each removed a real text,
  // not blanks standing for it.
  bool UpdatesRemoveRealText(const QObject* object) const {
    int updates = 0;
    for (const Heard& h : events_) {
      if (h.object != object || h.type != QAccessible::TextUpdated) continue;
      if (h.removed.trimmed().isEmpty()) return false;
      ++updates;
    }
    return updates > 0;
  }
  // The old text of the object's last text update.
  QString Removed(const QObject* object) const {
    QString removed;
    for (const Heard& h : events_) {
      if (h.object == object && h.type == QAccessible::TextUpdated) removed = h.removed;
    }
    return removed;
  }
  void Clear() { events_.clear(); }

 private:
  std::vector<Heard> events_;
};

void Key(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

struct Fixture : MainWindow {
  Mouse mouse{canvas};

  void Select(float a, float b, const QStringList& path) {
    PopupAnswer answer(*window, path);
    mouse.Drag(Qt::RightButton, mouse.At(a, 0.0f), mouse.At(b, 0.0f));
  }
};

}  // namespace

class MainSpokenTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void statusMessagesAreTold_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("a search result") << "maximum"
                                     << "Максимум: X = 1.57080; Y = 1.00000";
    QTest::newRow("nothing found") << "crossing"
                                   << "Пересечение с Осью  X не найдено";
    // The translator's own message, read from its slot.
    QTest::newRow("a translation error") << "formula" << QString();
    QTest::newRow("a drawing error") << "far away"
                                     << "Ошибка при прорисовке графиков";
  }
  void statusMessagesAreTold() {
    QFETCH(QString, action);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(f.Ready());
    Listener listener;
    if (action == "maximum") f.Select(0.0f, 3.0f, {"maxF_mnu"});
    if (action == "crossing") f.Select(1.0f, 2.0f, {"Peresechenie_mnu", "Other1_mnu_0"});
    if (action == "formula") f.Formula("y");
    if (action == "far away") {
      float x = 1e20f;
      float y = 0.0f;
      f.window->SetCentr(x, y);
    }
    if (message.isEmpty()) message = "Ошибка: " + QString::fromStdString(F_mdl::GetFErrText(0));
    QCOMPARE(f.status->text(), message);
    QVERIFY(listener.Told(f.status, message));
    // Once: one text update replacing the text shown before, one alert, and
    // nothing else, whatever the typing or the drag before it showed.
    QCOMPARE(listener.Count(f.status, QAccessible::TextUpdated), 1);
    QCOMPARE(listener.Count(f.status, QAccessible::Alert), 1);
    QCOMPARE(listener.Count(f.status), 2);
    const QString before = action == "maximum" ? "Выделен интервал: от 0.0 до 3.0"
                           : action == "crossing" ? "Выделен интервал: от 1.0 до 2.0"
                           : action == "formula" ? "y"
                                                 : "Помощь - [F1]";
    QCOMPARE(listener.Removed(f.status), before);
    // A status bar whose text a reader can read back, as the platform passes
    // text changes on only for objects with text.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(f.status);
    QCOMPARE(face->role(), QAccessible::StatusBar);
    QVERIFY(face->textInterface());
    QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()), message);
    // The focus stayed where it was.
    QVERIFY(QApplication::focusWidget() != f.status);
  }

  // The echo of the user's own typing and dragging is shown without a word;
  // what ends them (a committed formula, a dismissed menu) is told once.
  void theUsersOwnEchoIsNotTold() {
    Fixture f;
    QVERIFY(f.Ready());
    Listener listener;
    f.field->setFocus();
    f.field->selectAll();
    QTest::keyClicks(f.field, QStringLiteral("4*cos(2*x)"));
    QCOMPARE(f.status->text(), QStringLiteral("4*cos(2*x)"));
    QTest::keyClick(f.field, Qt::Key_Backspace);
    f.status->repaint();
    QCOMPARE(listener.Count(f.status), 0);
    PressEnter(f.field);
    QCOMPARE(f.status->text(),
             QStringLiteral("Ошибка: ") + QString::fromStdString(F_mdl::GetFErrText(0)));
    QCOMPARE(listener.Count(f.status, QAccessible::Alert), 1);
    QCOMPARE(listener.Removed(f.status), QStringLiteral("4*cos(2*x"));

    f.Formula(QStringLiteral("Sin(x)"));
    listener.Clear();
    // A pan and a selection of many steps, the menu dismissed.
    f.mouse.Drag(Qt::LeftButton, f.mouse.At(0.0f, 0.0f), f.mouse.At(1.0f, 1.0f), 10);
    f.status->repaint();
    QCOMPARE(listener.Count(f.status), 0);
    {
      PopupAnswer answer(*f.window, {});
      f.mouse.Drag(Qt::RightButton, f.mouse.At(0.0f, 0.0f), f.mouse.At(2.0f, 0.0f), 10);
      QCOMPARE(answer.Popups(), 1);
      QVERIFY(answer.WhenShown().status.startsWith(QStringLiteral("Выделен интервал: от ")));
    }
    QCOMPARE(f.status->text(), QStringLiteral("Помощь - [F1]"));
    QCOMPARE(listener.Count(f.status, QAccessible::Alert), 1);
    QCOMPARE(listener.Count(f.status, QAccessible::TextUpdated), 1);
    QCOMPARE(listener.Count(f.status, QAccessible::NameChanged), 0);
  }

  // One alert for each search result, however many searches follow and
  // whatever the line paints between them; each text update removes a real
  // text, never blanks.
  void oneAlertPerResult() {
    Fixture f;
    QVERIFY(f.Ready());
    Listener listener;
    const QStringList results = {QStringLiteral("Максимум: X = 1.57080; Y = 1.00000"),
                                 QStringLiteral("Минимум: X = -1.57080; Y = -1.00000"),
                                 QStringLiteral("Пересечение с Осью  X: X = 0.00000; Y = 0.00000")};
    f.Select(0.0f, 3.0f, {"maxF_mnu"});
    QCOMPARE(f.status->text(), results.at(0));
    f.status->repaint();
    f.Select(-3.0f, 0.0f, {"minF_mnu"});
    QCOMPARE(f.status->text(), results.at(1));
    f.status->repaint();
    f.Select(-1.0f, 1.0f, {"Peresechenie_mnu", "Other1_mnu_0"});
    QCOMPARE(f.status->text(), results.at(2));
    f.status->repaint();
    for (const QString& result : results) QCOMPARE(listener.Alerts(f.status, result), 1);
    QCOMPARE(listener.Count(f.status, QAccessible::TextRemoved), 0);
    QCOMPARE(listener.Count(f.status, QAccessible::TextInserted), 0);
    QVERIFY(listener.UpdatesRemoveRealText(f.status));
  }

  // Writing the message the line already shows tells nothing again.
  void anUnchangedMessageIsNotToldAgain() {
    Fixture f;
    QVERIFY(f.Ready());
    Listener listener;
    f.window->RefreshStatus(false);
    QCOMPARE(listener.Count(f.status, QAccessible::Alert), 0);
  }

  // The plot's name stays; its description follows the keyboard cursor.
  void plotDescriptionFollowsTheCursor_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("description");
    const QList<int> none;
    QTest::newRow("Sin at the centre") << "Sin(x)" << none << "0.0; 0.0";
    QTest::newRow("Sin one step right") << "Sin(x)" << QList<int>{Qt::Key_Right} << "0.5; 0.5";
    QTest::newRow("x^2 two steps left")
        << "x^2" << QList<int>{Qt::Key_Left, Qt::Key_Left} << "-1.0; 1.0";
    QTest::newRow("up moves y, not the value")
        << "x+3" << QList<int>{Qt::Key_Up, Qt::Key_Up} << "0.0; 3.0";
    QTest::newRow("no value there") << "Ln(x)" << QList<int>{Qt::Key_Left} << "-0.5; нет значения";
    QTest::newRow("no value at the centre") << "1/x" << none << "0.0; нет значения";
  }
  void plotDescriptionFollowsTheCursor() {
    QFETCH(QString, formula);
    QFETCH(QList<int>, keys);
    QFETCH(QString, description);
    Fixture f;
    QVERIFY(f.Ready());
    f.Formula(formula);
    Listener listener;
    f.canvas->setFocus(Qt::TabFocusReason);
    for (const int key : keys) Key(f.canvas, static_cast<Qt::Key>(key));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(f.canvas);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), QString("График"));
    QCOMPARE(face->text(QAccessible::Description), description);
    QVERIFY(listener.Count(f.canvas, QAccessible::DescriptionChanged) >= 1);
    // Leaving the plot takes the cursor and its description away.
    f.field->setFocus(Qt::TabFocusReason);
    QCOMPARE(face->text(QAccessible::Description), QString());
  }
};

QTEST_MAIN(MainSpokenTest)
#include "main_spoken_test.moc"
