// SPDX-License-Identifier: MIT
// A structure: its recognisers in order, its text form, the eigenvalue layout and `add`.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ReaderTestSupport.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {
namespace {

using testing::offer;

// The four headers are compared byte for byte. Their uneven spaces and asterisks, and the singular
// "eigenvalue" in the beta occupied one, belong to the expected output and must not be evened out.
const std::string kAlphaOccupiedHeader = "***************** Alpha  occ. eigenvalues***************";
const std::string kAlphaVirtualHeader =
    "*****************Alpha virt. eigenvalues *****************";
const std::string kBetaOccupiedHeader = "***************** Beta  occ. eigenvalue*****************";
const std::string kBetaVirtualHeader = "*****************Beta virt. eigenvalues *****************";

TEST(Estructura, anEmptyStructureSaysOnlyErrorTermination) {
    const Estructura empty;
    // Recognisers that found nothing add no text, with one exception: without a normal termination
    // line the structure reports an error termination.
    EXPECT_EQ(empty.text(), "Error termination\n");
    EXPECT_EQ(empty.Atributos.size(), 19u);
    EXPECT_TRUE(std::isnan(empty.temp.getValue()));
    EXPECT_EQ(numberText(empty.zpe.no_nan_value()), "0");
    EXPECT_EQ(numberText(empty.Thermal_Free_Enthalpies.no_nan_value()), "0");
    EXPECT_EQ(empty.jobtitle.getValue(), "");
}

TEST(Estructura, listsItsRecognisersInTheFixedOrder) {
    const Estructura e;
    // The list holds the addresses of the structure's own members, so the test compares identity,
    // not value. The order also decides the order of the lines in text(), so moving an entry
    // changes the printed form.
    const AtributoGeneric* expected[] = {
        &e.chkPointFil,
        &e.comand,
        &e.jobtitle,
        &e.frecNeg,
        &e.zpe,
        &e.eH_ts,
        &e.temp,
        &e.isAnOptFreq,
        &e.scf,
        &e.Thermal_Free_Enthalpies,
        &e.zeroPointCorrection,
        &e.thermalCorrectionToEnergy,
        &e.thermalcorrectiontoEnthalpy,
        &e.thermalCorrectionToGibbs,
        &e.iSThermo,
        &e.listaOrbitales,
        &e.normalTerm,
        &e.multFreqs,
        &e.chargeMultiplicity,
    };
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(e.Atributos.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(e.Atributos[i], expected[i]);
}

TEST(Estructura, textLinesKeepTheValuesOwnLineEnds) {
    Estructura e;
    offer(e.chkPointFil, {" %chk=ts.chk\n"});
    offer(e.comand, {" ----------------\n", " #p opt freq\n", " ----------------\n"});
    offer(e.jobtitle, {" --------\n", " ts title\n", " --------\n"});
    offer(e.temp, {" Temperature   298.150 Kelvin.\n"});
    // A normal termination prints no line of its own. It only keeps "Error termination" out of the
    // text.
    offer(e.normalTerm, {" Normal termination of Gaussian 16\n"});
    offer(e.chargeMultiplicity, {" Charge = -1 Multiplicity = 2\n"});
    // The values of the first three entries still end in the line end they were read with, and
    // text() adds another, which gives the blank line. The temperature is a number, so it gets one
    // line end and loses its trailing zero: 298.150 becomes 298.15.
    EXPECT_EQ(e.text(),
              "ChkPoint File : ts.chk\n\n"
              "comand:  #p opt freq\n\n"
              "Job Title:  ts title\n\n"
              "Temperature: 298.15K\n"
              "Charge: -1 Multiplicity: 2\n");
}

TEST(Estructura, eigenvaluesGoFiveToALineWithTabsByWidth) {
    Estructura e;
    // Both occupied lines feed one list of six values. The fifth closes the first row with a line
    // end in place of a tab, and -0.5 starts the next row. A short value such as 0.06738, seven
    // characters, is followed by two tabs, while -0.98212, eight characters, gets one.
    offer(e.listaOrbitales,
          {"     Population analysis using the SCF density.\n",
           " Alpha  occ. eigenvalues --  -14.84144 -10.61601  -0.98212  -0.80732  -0.53685\n",
           " Alpha  occ. eigenvalues --   -0.5\n", " Alpha virt. eigenvalues --    0.06738\n"});
    // Closed shell: the empty beta lists add only the two line ends after B.
    EXPECT_EQ(e.listaOrbitales.text(),
              " \n  Last set of orbitals out of a total of: 1\n" + kAlphaOccupiedHeader + "\n" +
                  "-14.84144\t-10.61601\t-0.98212\t-0.80732\t-0.53685\n-0.5\t\t\n\n" +
                  kAlphaVirtualHeader + "\n0.06738\t\t\n\n" + "\n\n");
}

TEST(Estructura, eigenvalueTextShowsTheLastAnalysisAndTheCount) {
    Estructura e;
    offer(
        e.listaOrbitales,
        {"     Population analysis using the SCF density.\n", " Alpha  occ. eigenvalues --  -1.0\n",
         "     Population analysis using the SCF density.\n", " Alpha  occ. eigenvalues --  -2.0\n",
         " Alpha virt. eigenvalues --   1.5\n", " Beta  occ. eigenvalues --  -2.5\n",
         " Beta virt. eigenvalues --   10.123456\n"});
    // The second "Population analysis" line starts the lists afresh, so -1.0 is gone and only the
    // total of 2 recalls the first analysis. The beta virtual list comes last and has no line ends
    // after it.
    EXPECT_EQ(e.listaOrbitales.text(),
              " \n  Last set of orbitals out of a total of: 2\n" + kAlphaOccupiedHeader +
                  "\n-2.0\t\t\n\n" + kAlphaVirtualHeader + "\n1.5\t\t\n\n" + kBetaOccupiedHeader +
                  "\n-2.5\t\t\n\n" + kBetaVirtualHeader + "\n10.123456\t");
    const std::string form = e.text();
    // In the structure's text the orbitals are followed by one line end and then the termination
    // entry, which comes next in the fixed order.
    EXPECT_NE(form.find(e.listaOrbitales.text() + "\nError termination\n"), std::string::npos);
}

TEST(Estructura, addAppendsKeywordRecognisersListFirst) {
    Estructura e;
    // The single recogniser is the first argument but is appended after the vector, so it lands at
    // index 21, behind the two from the vector at 19 and 20.
    e.add(AtributoString("Zero-point correction=", ""),
          std::vector<AtributoString>{AtributoString("Thermal correction to Energy=", ""),
                                      AtributoString("Zero-point correction=", "x")});
    ASSERT_EQ(e.Atributos.size(), 22u);
    offer(*e.Atributos[19], {" Thermal correction to Energy=     0.068387\n"});
    offer(*e.Atributos[20], {" Zero-point correction=    0.063681 (Hartree/Particle)\n"});
    offer(*e.Atributos[21], {" Zero-point correction=    0.063681 (Hartree/Particle)\n"});
    // Both zero-point recognisers were offered the same line, yet only one prints: the one with
    // separator "x" took nothing. The added entries follow the 19 built-in ones, so "Error
    // termination" comes before them.
    EXPECT_EQ(e.text(),
              "Error termination\n"
              "Thermal correction to Energy= = 0.068387\n"
              "Zero-point correction= = 0.063681\n");

    Estructura none;
    none.add();
    EXPECT_EQ(none.Atributos.size(), 19u);
}

}  // namespace
}  // namespace kinetra
