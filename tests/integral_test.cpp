// The integral from a formula text to the status line's report: the
// reports of the closed forms and of both failures in either decimal
// convention, and random formulas against a quadrature ten times tighter.
#include <QLocale>
#include <QtTest>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <random>

#include "formula/F_mdl.h"
#include "search/IntegrateF.h"
#include "tests/FormulaGenerator.h"
#include "ui/main/IntegralText.h"

namespace {

const QLocale kPointLocale = QLocale::c();
const QLocale kCommaLocale(QLocale::Russian, QLocale::Russia);

// Leaves the translated formula in slot 0, which both CalcF(0, ...) and IntegrateF(0, ...) read
// afterwards, so each call replaces the formula of the one before. False means the text did not
// translate.
bool Translate(const QString& formula) {
  F_mdl::InitF(0);
  F_mdl::SetF(0, formula.toStdString());
  return !F_mdl::GetFErr(0);
}

// The accuracy the integral promises: relative 1e-10, absolute 1e-12 near 0.
constexpr double kRelative = 1e-10;
constexpr double kAbsolute = 1e-12;

}  // namespace

class IntegralTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after every data row, so the comma locale set by one row does not reach the
  // next test.
  void cleanup() { QLocale::setDefault(kPointLocale); }

  // Builds each case twice, once per locale, with the same formula and limits; only the decimal
  // separator of the expected text differs.
  void statusLine_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("text");
    const struct {
      const char* name;
      QLocale locale;
    } locales[] = {{"point", kPointLocale}, {"comma", kCommaLocale}};
    for (const auto& l : locales) {
      const bool comma = l.locale == kCommaLocale;
      // Expected numbers are written with a point and contain no other one, so replacing every
      // point changes just the decimal separator: 3.99999 becomes 3,99999.
      auto number = [comma](const char* text) {
        QString n = QString::fromLatin1(text);
        if (comma) n.replace(u'.', u',');
        return n;
      };
      auto ok = [&](const char* s, const char* area) {
        return QStringLiteral("Интеграл: S = ") + number(s) + QStringLiteral("; площадь = ") +
               number(area);
      };
      const QByteArray prefix = QByteArray(l.name) + ": ";
      // 1 - cos 6.28 is 0.0000051, and the area 4 less that.
      QTest::newRow(prefix + "Sin from 0 to 6.28")
          << l.locale << QStringLiteral("Sin(x)") << 0.0 << 6.28 << ok("0.00001", "3.99999");
      QTest::newRow(prefix + "odd function: never -0")
          << l.locale << QStringLiteral("-Sin(x)^3") << -3.0 << 3.0 << ok("0.00000", "2.66647");
      // Reversed limits do not flip the sign: x over -1 to 3 gives 4.5 - 0.5 = 4, and the area is
      // 4.5 + 0.5 = 5.
      QTest::newRow(prefix + "dragged right to left")
          << l.locale << QStringLiteral("x") << 3.0 << -1.0 << ok("4.00000", "5.00000");
      QTest::newRow(prefix + "negative")
          << l.locale << QStringLiteral("-Exp(x)") << 0.0 << 1.0 << ok("-1.71828", "1.71828");
      // Ln has no finite value at 0, yet the integral converges: x*Ln(x) - x goes from 0 to -1.
      QTest::newRow(prefix + "Ln to its singular end")
          << l.locale << QStringLiteral("Ln(x)") << 0.0 << 1.0 << ok("-1.00000", "1.00000");
      QTest::newRow(prefix + "no value") << l.locale << QStringLiteral("Sqr(x)") << -1.0 << 1.0
                                         << QStringLiteral("Ошибка при расчёте");
      // The singularity lies inside the interval, at 0, and must be reported as divergence, not as
      // the calculation error of the row above.
      QTest::newRow(prefix + "diverges") << l.locale << QStringLiteral("1/x^2") << -1.0 << 1.0
                                         << QStringLiteral("Интеграл расходится");
    }
  }
  void statusLine() {
    QFETCH(QLocale, locale);
    QFETCH(QString, formula);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, text);
    // The default locale has to be set before the report is built, since the expected separator
    // depends on it.
    QLocale::setDefault(locale);
    QVERIFY(Translate(formula));
    QCOMPARE(integral_text::IntegralStatusText(Functions_Mdl::IntegrateF(0, a, b)), text);
  }

  // Random well-formed formulas on a fixed interval: where the formula is
  // smooth enough for adaptive Gauss-Kronrod to converge to 1e-11 on its own,
  // the integral agrees with it to the promised accuracy.
  void randomFormulasAgainstATighterQuadrature() {
    // A fixed seed repeats the same sequence of formulas on every run, so a failure can be
    // reproduced.
    std::mt19937 random(20270103);
    FormulaGenerator generator(random);
    int compared = 0;
    for (int i = 0; i < 3000 && compared < 150; ++i) {
      const QString formula = generator.WellFormed();
      if (!Translate(formula)) continue;
      const double a = -1.25, b = 1.75;
      bool defined = true;
      // The quadrature cannot be stopped from inside the integrand, so a failed evaluation is
      // recorded in the flag and the whole formula is dropped afterwards.
      auto f = [&defined](double x) {
        double y = 0.0;
        if (!F_mdl::CalcF(0, x, y)) defined = false;
        return y;
      };
      double error = 0.0, absolute = 0.0;
      const double reference = boost::math::quadrature::gauss_kronrod<double, 61>::integrate(
          f, a, b, 12, kRelative / 10, &error, &absolute);
      // Written as a negated comparison so that a NaN error estimate also skips the formula; error
      // > limit would let it through.
      if (!defined || !std::isfinite(reference) || !(error <= kRelative / 10 * absolute)) continue;
      const Functions_Mdl::IntegralResult result = Functions_Mdl::IntegrateF(0, a, b);
      QVERIFY2(result.status == Functions_Mdl::IntegralStatus::Ok, qPrintable(formula));
      // The bound scales with the integral of |f|, not of f, because positive and negative parts
      // may cancel. With absolute = 5 it is 5e-10; with absolute = 0.001 the relative part is
      // 1e-13 and the floor of 1e-12 applies.
      const double tolerance = std::max(kRelative * absolute, kAbsolute);
      QVERIFY2(std::fabs(result.integral - reference) <= tolerance,
               qPrintable(formula + QStringLiteral(": %1 against %2")
                                        .arg(result.integral, 0, 'g', 17)
                                        .arg(reference, 0, 'g', 17)));
      // The area against |f| integrated on its own, where that converges
      // despite the kinks at the roots.
      auto magnitude = [&f](double x) { return std::fabs(f(x)); };
      double areaError = 0.0;
      const double area = boost::math::quadrature::gauss_kronrod<double, 61>::integrate(
          magnitude, a, b, 12, kRelative / 10, &areaError);
      // Without convergence only the area check is skipped; the formula still counts as compared,
      // since its integral was checked.
      if (areaError <= kRelative / 10 * area) {
        QVERIFY2(std::fabs(result.area - area) <= std::max(kRelative * area, kAbsolute),
                 qPrintable(formula + QStringLiteral(": area %1 against %2")
                                          .arg(result.area, 0, 'g', 17)
                                          .arg(area, 0, 'g', 17)));
      }
      ++compared;
    }
    qInfo("%d formulas compared", compared);
    // Skipped formulas fail nothing, so this minimum keeps the test from passing after comparing
    // too few.
    QVERIFY2(compared >= 100, qPrintable(QString::number(compared)));
  }
};

QTEST_MAIN(IntegralTest)
#include "integral_test.moc"
