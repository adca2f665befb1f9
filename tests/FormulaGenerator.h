// Random formula texts as a careless or curious user types them: well-formed
// expressions, the same with a character spoiled, token soup with stray and
// Cyrillic characters, and texts that run past the entry field's 150
// characters or the translator's tables.
#pragma once

#include <QString>
#include <QStringList>
#include <random>

class FormulaGenerator {
 public:
  explicit FormulaGenerator(std::mt19937& random) : random_(random) {}

  // One text of a randomly chosen kind.
  QString Next();

  QString WellFormed();   // a grammatical expression, maybe long
  QString Spoiled();      // a well-formed one with one to three characters changed
  QString Soup();         // tokens and characters in any order
  QString PastLimits();   // 150 characters and more, or too many constants or brackets
  QString Overflowing();  // formulas whose values leave the double range

  // A text for the x field of the point-value dialog or the scale field:
  // plain, signed, with comma or exponent, out of range, or no number at all.
  QString NumberText();

 private:
  int Uniform(int low, int high);  // low..high inclusive
  bool Chance(double p);
  const QString& Pick(const QStringList& from);
  QString FunctionName();  // in a random mix of capital and small letters
  QString Number();
  QString StrayCharacter();
  QString Expression(int depth);

  std::mt19937& random_;
};
