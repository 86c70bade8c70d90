// SPDX-License-Identifier: MIT
// The route section read beside the nineteen recognisers: any "#", wrapped lines joined, and
// no trace in the structure's text form.

#include <gtest/gtest.h>

#include "ReaderTestSupport.h"

namespace kinetra {
namespace {

using testing::dataPath;
using testing::readBytes;
using testing::slurp;

TEST(RouteSection, joinsTheFramedLinesOfEveryRouteForm) {
    const struct {
        const char* name;
        const char* lines;
        const char* route;
    } cases[] = {
        {"upper case #P", " ------------\n #P b3lyp/6-31g\n ------------\n", "#P b3lyp/6-31g"},
        {"bare #", " -------------\n # cbs-qb3 freq\n -------------\n", "# cbs-qb3 freq"},
        {"wrapped mid-word", " ----------\n #p opt freq i\n op(7/33=1)\n ----------\n",
         "#p opt freq iop(7/33=1)"},
        {"title frame is no route", " --------\n ts opt freq\n --------\n", ""},
        {"no closing frame", " ----------\n #p freq\n Charge =  0 Multiplicity = 1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reader = readBytes(std::string(" Initial command:\n") + c.lines);
        ASSERT_EQ(reader.Estructuras.size(), 1u);
        EXPECT_EQ(reader.Estructuras[0]->route.getValue(), c.route);
    }
}

TEST(RouteSection, readsRealRoutesWithoutChangingTheTextForm) {
    // Routes as the files print them (s1 wraps "integral" over two lines).
    const auto ts = read_log_gaussian(dataPath("s1_ts1_freq.out"));
    EXPECT_NE(ts.Estructuras.back()->route.getValue().find("b2plypd3/def2tzvp"), std::string::npos);
    EXPECT_NE(ts.Estructuras.back()->route.getValue().find("integral=(grid=ultrafine"),
              std::string::npos);
    const auto h = read_log_gaussian(dataPath("scf_one_space_h_cbsqb3.log"));
    EXPECT_EQ(h.Estructuras.front()->route.getValue().rfind("# cbs-qb3", 0), 0u);
    // The text form holds only the nineteen recognisers' lines.
    const auto framed = readBytes(" Initial command:\n ----------\n #P freq\n ----------\n");
    EXPECT_EQ(framed.Estructuras[0]->route.getValue(), "#P freq");
    EXPECT_EQ(framed.Estructuras[0]->text(),
              readBytes(" Initial command:\n").Estructuras[0]->text());
}

}  // namespace
}  // namespace kinetra
