#include "ui/main/ScaleFieldText.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <charconv>
#include <cmath>

#include "ui/main/ViewText.h"

namespace scale_field {
namespace {

// QLineEdit keeps this many pixels free on each side of its text inside the
// contents rectangle, and one more for the caret behind the text.
constexpr int kLineEditMargin = 2;
constexpr int kCaretRoom = 1;
constexpr double kPointStep = 0.5;

// Marks a field whose font the scale made smaller.
constexpr char kSmallerFont[] = "plotiksScaleFontSmaller";
constexpr char kWatched[] = "plotiksScaleFontWatched";

// The shortest decimal that reads back as the single, as a double.
double Widened(float mas) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, mas);
  double widened = static_cast<double>(mas);
  std::from_chars(buffer, written.ptr, widened);
  return widened;
}

QString General(double value, int digits) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value + 0.0, 'G', digits);
}

bool Fits(const QLineEdit& field, const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text) <= TextRoom(field);
}

QFont OwnFont(const QLineEdit& field) {
  return field.parentWidget() ? field.parentWidget()->font() : field.font();
}

}  // namespace

int TextRoom(const QLineEdit& field) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.lineWidth = field.hasFrame()
                         ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QRect contents =
      field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  const QMargins margins = field.textMargins();
  // Shown from its start, a text stays whole while the caret behind it is
  // inside.
  return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin - kCaretRoom;
}

Shown Fit(const QLineEdit& field, const QFont& own, float mas) {
  const QString usual = view_text::ScaleText(mas);
  if (Fits(field, own, usual)) return {usual, own, false};
  const double value = Widened(mas);
  QString text = General(value, view_text::kMostDigits);
  for (int digits = view_text::kMostDigits; digits >= kLeastDigits; --digits) {
    text = General(value, digits);
    if (Fits(field, own, text)) return {text, own, false};
  }
  QFont font = own;
  double points = own.pointSizeF() > 0 ? own.pointSizeF() : QFontInfo(own).pointSizeF();
  while (points - kPointStep >= kLeastPoints && !Fits(field, font, text)) {
    points -= kPointStep;
    font.setPointSizeF(points);
  }
  return {text, font, true};
}

QString TextFor(const QLineEdit& field, float mas) { return Fit(field, OwnFont(field), mas).text; }

void Show(QLineEdit& field, float mas) {
  const Shown shown = Fit(field, OwnFont(field), mas);
  if (shown.smaller) {
    field.setFont(shown.font);
  } else {
    // Inherited again from the window, as before any smaller text.
    field.setFont(QFont());
  }
  field.setText(shown.text);
  field.setCursorPosition(0);
  field.setProperty(kSmallerFont, shown.smaller);
  if (shown.smaller && !field.property(kWatched).toBool()) {
    field.setProperty(kWatched, true);
    // What the user types goes in the field's own font.
    QObject::connect(&field, &QLineEdit::textEdited, &field, [&field] {
      if (!field.property(kSmallerFont).toBool()) return;
      field.setProperty(kSmallerFont, false);
      field.setFont(QFont());
    });
  }
}

}  // namespace scale_field
