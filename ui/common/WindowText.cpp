#include "ui/common/WindowText.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include "ui/common/Accessibility.h"

namespace ui {
namespace {

// DejaVu Sans descends from the family Verdana was modelled on and keeps
// its widths closely.
const QStringList kVerdanaFamilies{QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                                   QStringLiteral("Bitstream Vera Sans")};
// Liberation Mono and Cousine keep Courier New's metrics.
const QStringList kCourierNewFamilies{QStringLiteral("Courier New"),
                                      QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                      QStringLiteral("DejaVu Sans Mono")};

const QString kQtTranslation = QStringLiteral("qtbase_ru");

}  // namespace

QFont WindowFont() {
  QFont font;
  font.setPointSizeF(kWindowPoints);
  return font;
}

QFont VerdanaFont() {
  QFont font;
  font.setFamilies(kVerdanaFamilies);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(kWindowPoints);
  return font;
}

QFont CourierNewFont(int points, bool bold) {
  QFont font;
  font.setFamilies(kCourierNewFamilies);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

QString TipWords(const QString& tip) { return tip.trimmed(); }

void NameForScreenReaders(QWidget& widget, const QString& name) {
  // A description that only repeats the name is read twice for nothing.
  const QString tip = TipWords(widget.toolTip());
  auto* button = qobject_cast<QAbstractButton*>(&widget);
  if (button && tip == name) KeepTipOutOfDescription(*button);
  widget.setAccessibleName(name);
  widget.setAccessibleDescription(tip == name ? QString() : tip);
}

bool LoadQtTranslation(QCoreApplication& app) {
  return LoadQtTranslation(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool LoadQtTranslation(QCoreApplication& app, const QString& folder) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(kQtTranslation, folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace ui
