// SPDX-License-Identifier: MIT
// The number pattern: the hand-written scanner against std::regex, and reading a match as a
// decimal number.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "read_log_gaussian/Atributo.h"

namespace kinetra {
namespace {

// Every leftmost non-overlapping match of the pattern, group 1, as an ECMAScript search gives.
std::vector<std::string> regexMatches(const std::string& line) {
    // The pattern is compiled once, on the first call, since building a std::regex is slow and the
    // random test below calls this 3000 times.
    static const std::regex pattern{std::string(Atributo::kNumberPattern)};
    std::vector<std::string> matches;
    // The iterator points into `line`, which the caller keeps alive for the whole loop. Each
    // search resumes where the last match ended, so "1.2.3" gives "1.2" and then ".3".
    for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern);
         it != std::sregex_iterator(); ++it)
        matches.push_back((*it)[1].str());
    return matches;
}

// The table pins down where a match stops: "1.0e-05" splits into "1.0" and "-05" because a signed
// exponent is not taken, while "1.e5" stays whole.
TEST(NumberMatch, trickyLinesMatchAsTheRegularExpressionDoes) {
    const struct {
        const char* line;
        std::vector<std::string> matches;
    } cases[] = {
        {"1.2.3", {"1.2", ".3"}},
        {"1.0e-05", {"1.0", "-05"}},
        {"-5.25-1.75", {"-5.25", "-1.75"}},
        {"12d3", {"12d3"}},
        {"Charge = -1 Multiplicity = 2", {"-1", "2"}},
        {"eigenvalues", {}},
        {"", {}},
        {"+.5", {"+.5"}},
        {"--5", {"-5"}},
        {"+-+1", {"+1"}},
        {"-.e", {}},
        {".ed5", {".ed5"}},
        {"1e", {"1"}},
        {"1.e5", {"1.e5"}},
        {"1de5", {"1", "e5"}},
        {"1e5e6", {"1e5", "e6"}},
        {"1.2e3d4.5", {"1.2e3d4", ".5"}},
        {"3.14D+00", {"3.14", "+00"}},
        {"-0.552196106071E-01", {"-0.552196106071", "-01"}},
        {"E(RB3LYP)", {"3"}},
        {"..5", {".5"}},
        {"1..5", {"1", ".5"}},
        {"d5", {"d5"}},
        {"e-5", {"-5"}},
        {"1-2", {"1", "-2"}},
        {"5.\n", {"5"}},
        {"a1b22c", {"1", "22"}},
        {" Alpha  occ. eigenvalues --  -10.16282-110.16262  -0.75194\n",
         {"-10.16282", "-110.16262", "-0.75194"}},
        {"\t-0.5\t\xc3\xb1"
         "7",
         {"-0.5", "7"}},
        {" ******    2 imaginary frequencies (negative Signs) ******", {"2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Scanner and regular expression are each held to the hand-written list, not just to each
        // other, so changing both in the same way still fails here.
        EXPECT_EQ(Atributo::numbers_extract(c.line), c.matches);
        EXPECT_EQ(regexMatches(c.line), c.matches);
    }
}

TEST(NumberMatch, agreesWithTheRegularExpressionOnRandomLines) {
    // The seed is fixed, so with a given standard library a failure comes back on the next run.
    std::mt19937 random(20240607);
    const std::string alphabet = "0123456789.-+edE x";
    // Both bounds of the distribution are inclusive, hence size() - 1: the 18 characters have
    // indices 0 to 17.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 14);
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        // The length is drawn once, in the loop's initialiser. Zero is possible, so empty lines
        // are compared too.
        for (int n = length(random); n > 0; --n) line += alphabet[pick(random)];
        ASSERT_EQ(Atributo::numbers_extract(line), regexMatches(line)) << '"' << line << '"';
    }
}

TEST(NumExtract, readsTheFirstMatchAsTheNearestDouble) {
    // With 309 zeros after the point, the 1 stands at the 310th decimal place. That is below the
    // smallest normal double, about 2.2e-308, but still representable as a subnormal. With 400
    // zeros the value is 1e-401, which rounds to zero.
    const std::string tinyButSubnormal = "0." + std::string(309, '0') + "1";  // 1e-310
    const std::string belowSubnormals = "0." + std::string(400, '0') + "1";
    const struct {
        std::string line;
        double value;
    } cases[] = {
        {" Temperature   298.150 Kelvin.", 298.15},
        {"x = 1.e5", 1e5},
        {"+5", 5.0},
        {"0.1", 0.1},
        {"1e-5", 1.0},                             // no sign after e: the match is "1"
        {"9007199254740993", 9007199254740992.0},  // halfway: ties to even
        {"0.30000000000000004", 0.30000000000000004},
        // Exactly halfway between 1 and the next double, then just above halfway.
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
        {"123456789012345678901234567890", 1.2345678901234568e+29},
        {"1e999", std::numeric_limits<double>::infinity()},
        {"-1e999", -std::numeric_limits<double>::infinity()},
        {"1e99999999999999999999999", std::numeric_limits<double>::infinity()},
        {"0e400", 0.0},
        {tinyButSubnormal, 1e-310},
        {belowSubnormals, 0.0},
        {"E(RB3LYP) =  -96.1877059652", 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        // The comparison is exact, with no tolerance: a result one unit off in the last place must
        // fail, as the two halfway cases require.
        EXPECT_EQ(Atributo::num_extract(c.line), c.value);
    }
    // Negative zero compares equal to zero, so only its sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(Atributo::num_extract("-0")));
}

// Only the first match counts. In "12d3 5.0" it is "12d3", which is refused without moving on to
// 5.0.
TEST(NumExtract, refusesLinesWithoutADecimalFirstMatch) {
    const char* lines[] = {
        "no digits here", "",
        "12d3 5.0",  // d is no exponent letter, even with a good number after it
        "e5 and 7",  // no digit before e
        " .e5",           "value -.d7",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_THROW(Atributo::num_extract(line), RecogniserError);
    }
    // Where num_extract throws for want of a number, numbers_extract returns an empty list.
    EXPECT_TRUE(Atributo::numbers_extract("no digits here").empty());
}

TEST(NumExtract, errorNamesTheMatchAndTheLine) {
    try {
        Atributo::num_extract(" Temperature 12d3 Kelvin.\n");
        FAIL() << "no error";
    } catch (const RecogniserError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"12d3\""), std::string::npos) << message;
        // The closing quote directly follows "Kelvin.", so the message must quote the line without
        // its line end.
        EXPECT_NE(message.find("\" Temperature 12d3 Kelvin.\""), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace kinetra
