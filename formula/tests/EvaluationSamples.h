// Samples shared by the tests that compare the evaluator's forms: abscissas
// with every kind of trouble, formulas over every function and shape, and
// codes drawn at random.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/tests/EvaluatorTestSupport.h"

namespace F_mdl::evaluator_testing {

// The list is built on the first call and shared by the later ones, so a test may hold the
// reference through a loop. The order of the entries counts: Sweep in the block tests places entry
// i / 7 at elements 3, 10, 17 and so on, so a sweep of 150 elements reaches only the first 21
// entries, while one of 1000 goes round all 71 twice.
inline const std::vector<double>& Points() {
  static const std::vector<double> points = [] {
    // Values are picked at the edges of double arithmetic: the square of 1e150 is finite and that
    // of -1e155 overflows; exp overflows at 709.79, while the hyperbolic sine of 710 is still
    // finite; 1 / 5e-324 overflows; 94906267 squared is an odd integer above 2^53, so the product
    // must be rounded. Both zeros are listed because results are compared bit for bit.
    std::vector<double> xs = {0.0,     -0.0,   1.0,     -1.0,     0.5,   -0.5,   2.0,       -2.0,
                              -8.0,    1e-300, -1e-300, 1e-20,    1e150, -1e155, 1e300,     709.79,
                              -709.79, 710.0,  1e-9,    -1e-9,    100.0, -100.0, kInf,      -kInf,
                              kNaN,    5e-324, 1.0 / 3, 0.999999, 1.5,   -1.5,   94906267.0};
    // A fixed seed gives the same points on every run, so a failure at one of them can be
    // repeated.
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> near(-6.0, 6.0);
    // These 40 ordinary values follow the 31 chosen ones, which keeps the troublesome points at
    // the front, where short sweeps find them.
    for (int i = 0; i < 40; ++i) xs.push_back(near(random));
    return xs;
  }();
  return points;
}

// Formulas over every function, every operator, the power rule's cases,
// constants folded in advance, and brackets deep enough to put values aside.
inline const char* const kFormulas[] = {"x",
                                        "-x",
                                        "+x",
                                        "2*x+1",
                                        "x-1",
                                        "1-x",
                                        "x/3",
                                        "3/x",
                                        "x*x",
                                        "x*x*x-2*x*x+x-5",
                                        "x^2",
                                        "x^3",
                                        "x^(-1)",
                                        "x^0",
                                        "x^0.5",
                                        "x^(1/3)",
                                        "x^(2/3)",
                                        "x^0.2",
                                        "x^0.4",
                                        "x^0.04",
                                        "x^2.00000001",
                                        "x^x",
                                        "2^x",
                                        "(x+1)^(x-1)",
                                        "(-8)^x",
                                        "x^exp(2)",
                                        "-x^2",
                                        "1/(x+1)^2",
                                        "3*x^2+2*x+1",
                                        "(x^2)^3",
                                        "x^2^3",
                                        "(2*x)^2",
                                        "2/(x*x)",
                                        "(x-1)/(x+1)",
                                        "x/(x-x)",
                                        "0*(1/x)",
                                        "sin(x)",
                                        "cos(x)",
                                        "tg(x)",
                                        "sec(x)",
                                        "csc(x)",
                                        "ctg(x)",
                                        "arcsin(x)",
                                        "arccos(x)",
                                        "arctg(x)",
                                        "arcsec(x)",
                                        "arccsc(x)",
                                        "arcctg(x)",
                                        "hsin(x)",
                                        "hcos(x)",
                                        "htg(x)",
                                        "hsec(x)",
                                        "hcsc(x)",
                                        "hctg(x)",
                                        "harcsin(x)",
                                        "harccos(x)",
                                        "harctg(x)",
                                        "harcsec(x)",
                                        "harccsc(x)",
                                        "harcctg(x)",
                                        "abs(x)",
                                        "ln(x)",
                                        "lg(x)",
                                        "exp(x)",
                                        "sqr(x)",
                                        "4*cos(2*x)",
                                        "sin(x)^2+cos(x)^2",
                                        "ln(abs(x)+1)/ln(2)",
                                        "sqr(abs(x))*sin(3*x)-cos(x)/2",
                                        "arctg(x)+htg(x)",
                                        "exp(x)+abs(x)^exp(2)",
                                        "sin(cos(tg(x)))",
                                        "2*sin(x)*cos(x)",
                                        "x-sin(x)/x",
                                        "1/sin(x)-1/x",
                                        "exp(-x^2/2)",
                                        "ln(x^2)",
                                        "sqr(1-x^2)",
                                        "abs(x-1)/2",
                                        "(x+1)*(x-1)*(x+2)",
                                        "x/2+x/3-x/4",
                                        "1/(1+1/(1+1/(1+x)))",
                                        "lg(1000)*x",
                                        "2*3+4*x",
                                        "(((((x+1)*2)-3)/4)^2)",
                                        "x+(x+(x+(x+(x+(x+(x+(x+x)))))))",
                                        "sin(x)*(1/(x-2))",
                                        "exp(x)*exp(-x)",
                                        "-(-(-x))",
                                        "hsin(x)/hcos(x)-htg(x)",
                                        "x^2-x*x",
                                        "(x-1)^2+(x+1)^2",
                                        "sqr(x)^2",
                                        "abs(x)^0.5*2",
                                        "3*x^2+2*sin(x)*cos(2*x)-ln(abs(x)+1)"};

// Codes drawn at random, leaning towards the codes a translation produces,
// with constants that provoke every kind of failure.
class RandomCodes {
 public:
  // All draws advance one generator, so getting a failing program again takes the same seed and
  // the same calls in the same order.
  explicit RandomCodes(unsigned seed) : random_(seed) {}

  std::vector<std::uint8_t> Codes() {
    // At least one code is drawn, so CodeLen's count - 1 does not fall below 0; at most 201, which
    // fills FCode exactly.
    std::uniform_int_distribution<int> length(1, static_cast<int>(kCodeSize));
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(length(random_)));
    for (std::uint8_t& code : codes) code = Code();
    return codes;
  }

  // Fills the whole constant table, 101 values, however many the codes use, so a program meets
  // drawn values rather than the zeros Load would leave.
  std::vector<double> Constants() {
    // The fractions exercise the power rule for a negative base: 0.2 is 1/5 (sign -1), 0.4 is 2/5
    // (sign +1), 0.5 has an even denominator (no value). In single precision 2.00000001 rounds to
    // 2 and 1e-50 to 0. 1e200 times itself overflows.
    static const double kValues[] = {
        0.0, -0.0, 1.0, 2.0,     0.5,     3.0,      -1.0,       -8.0,  1e-300, 1e300, 1e200, 709.79,
        0.2, 0.04, 0.4, 2.0 / 3, 1.0 / 3, -1.0 / 3, 2.00000001, 1e-50, 1e-39,  kInf,  -kInf, kNaN};
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kValues) - 1);
    std::vector<double> constants(kConstSize);
    for (double& v : constants) v = kValues[pick(random_)];
    return constants;
  }

  // The result goes to Load as FCodeLen, the position of the last code rather than the number of
  // codes: 201 codes give 200.
  int CodeLen(std::size_t count) {
    // Now and then a length that disagrees with the codes written.
    std::uniform_int_distribution<int> odd(0, 19);
    // One draw in 20 takes any value a byte can hold. A length too short cuts the program off, one
    // too long runs into the zeros Load wrote, which are skipped, and one above 200 must be
    // refused.
    if (odd(random_) == 0) return std::uniform_int_distribution<int>(0, 255)(random_);
    return static_cast<int>(count) - 1;
  }

 private:
  // The limits are cumulative, so a class's share is the difference from the limit before: 44 to
  // 62 gives x with an operator 18 in 100. Closings take 30 and openings 20, so long programs tend
  // to meet a closing at level 0 and fail, which is why short ones are tested too.
  std::uint8_t Code() {
    std::uniform_int_distribution<int> kind(0, 99);
    const int k = kind(random_);
    if (k < 20) return Between(kAdd, kLastOperator);                // a constant with an operator
    if (k < 24) return Between(kFirstFunction, kLastFunction);      // a constant with a function
    // An opening carries no operation; the closing that matches it supplies one.
    if (k < 44) return kOpenCode;                                   // an opening bracket
    if (k < 62) return Between(XCode(kAdd), XCode(kLastOperator));  // x with an operator
    if (k < 65) return Between(XCode(kFirstFunction), XCode(kLastFunction));  // x with a function
    if (k < 85) return Between(CloseCode(kAdd), CloseCode(kLastOperator));    // a closing, operator
    if (k < 95) return Between(CloseCode(kFirstFunction), kLastCode);  // a closing with a function
    // Draws 95 and 96 give 0, and 97 to 99 a byte above the last code; the machine skips both
    // kinds, so they must not change the result.
    return k < 97 ? 0 : Between(kLastCode + 1, 255);                   // not a code
  }

  // Both ends are inclusive and must lie within 0 to 255, or the cast would wrap. The draw is made
  // in int because the standard distribution does not accept byte types.
  std::uint8_t Between(int low, int high) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(low, high)(random_));
  }

  std::mt19937 random_;
};

}  // namespace F_mdl::evaluator_testing
