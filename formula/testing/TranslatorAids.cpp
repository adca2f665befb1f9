/*
 * Gives the tests a plain function that forwards to InsertIntoText.
 */
#include "formula/testing/TranslatorAids.h"

#include "formula/translate/TextInsertion.h"

namespace F_mdl {

bool InsertChar(std::int32_t p, char c) { return InsertIntoText(p, c); }

}  // namespace F_mdl
