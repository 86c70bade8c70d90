// SPDX-License-Identifier: MIT
// Names and paths shown on a terminal or written to a CSV cell: control characters escaped,
// formulas defused, the rest of the text as it was.

#include <gtest/gtest.h>

#include <string>

#include "text/SafeText.h"

namespace kinetra {
namespace {

TEST(SafeText, escapeControlWritesOutWhatATerminalWouldObey) {
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"CH4 + NH2 -> CH3 + NH3", "CH4 + NH2 -> CH3 + NH3"},
        {"\x1b]0;owned\x07step", "\\x1b]0;owned\\x07step"},  // retitles the window
        {"\x1b[2J", "\\x1b[2J"},
        {"a\tb\nc\rd", "a\\x09b\\x0ac\\x0dd"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"del\x7f", "del\\x7f"},
        {"C:\\path\\x1b", "C:\\path\\x1b"},  // a backslash is no control
        // UTF-8 stays; C1 controls (CSI, U+009B) and reordering marks are escaped.
        {"\xce\xb1-pinene \xe2\x86\x92 \xf0\x9f\xa7\xaa",
         "\xce\xb1-pinene \xe2\x86\x92 \xf0\x9f\xa7\xaa"},
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},
        {"abc\xe2\x80\xae"
         "cba",
         "abc\\u202ecba"},
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},
        // Bytes that break UTF-8, one by one: a lone 8-bit CSI, a cut sequence, overlong forms.
        {"\x9b"
         "31m",
         "\\x9b31m"},
        {"end\xe2\x86", "end\\xe2\\x86"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"\xff", "\\xff"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(escapeControl(c.text), c.shown);
    }
}

TEST(SafeText, csvTextFieldDefusesFormulasAndQuotesAsRfc4180) {
    const struct {
        std::string text;
        const char* cell;
    } cases[] = {
        {"CH4+NH2", "CH4+NH2"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+SUM(1,2)", "\"'+SUM(1,2)\""},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"say \"hi\", then", "\"say \"\"hi\"\", then\""},
        {"a\nb", "\"a\nb\""},
        {"x=1", "x=1"},  // only the first character counts
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(csvTextField(c.text), c.cell);
    }
}

}  // namespace
}  // namespace kinetra
