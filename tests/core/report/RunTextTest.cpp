// SPDX-License-Identifier: MIT
#include "report/RunText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../kinetics/WorkedExample.h"

namespace kinetra {
namespace {

using namespace fixtures;

// The worked example (all five species, degeneracy 1) run with the given options.
Ejecucion workedRun(bool cage, bool diffusion, bool printData, std::string title = "Title") {
    // After the cage and diffusion flags come the solvent, the radii of React-1 and React-2, the
    // reaction distance and the degeneracy. Water and the three lengths are passed even with
    // diffusion off, so the tests can show that the flag, not the presence of values, decides
    // whether they are printed.
    Ejecucion run(std::move(title), makeStructure(kReact1), makeStructure(kReact2),
                  makeStructure(kTransitionState), makeStructure(kProduct1),
                  makeStructure(kProduct2), cage, diffusion, "Water", 2.0, 3.0, 5.0, 1.0,
                  printData);
    // Fills in the energies, rate constant and temperature that the text functions read. A run
    // that skips this step prints them as nan, as in reportBlockOfMissingValues.
    run.run();
    return run;
}

// Wording for a run without cage effects, compared character for character, so tabs and double
// spaces count. The reaction energy follows from the inputs: (-40.43 - 75.716) - (-40.42 - 75.715)
// = -0.011 hartree, which times 627.51 is -6.90 kcal/mol and prints as -6.9 because a trailing
// zero is dropped.
const std::string kReportResults =
    "Gibbs Free Energy of reaction (kcal/mol):\t\t-6.9\n\n"
    "Gibbs Free Energy of activation  (kcal/mol):\t10.66\n\n"
    "Rate Constant :    1.01e+06\n\n"
    "ALPH1:\t9.19\n"
    "ALPH2:\t18.85\n"
    "u:\t\t7.24\n"
    "Imag. Freq. (cm-1): \t-1500.0\n\n";

// Shared by the expectations for reportBlock and secondPanelBlock, so an edit here changes what
// both must print. The ZPE heading ends in two spaces, the enthalpy heading in none.
const std::string kEnthalpyLines =
    "Reaction enthalpies (dH)\n"
    "\tdH reaction (kcal/mol):  \t-6.9\n"
    "\tdH activation (kcal/mol):\t2.51\n\n"
    "Reaction ZPE (dZPE)  \n"
    "\tdZPE reaction (kcal/mol):  \t-6.59\n"
    "\tdZPE activation (kcal/mol):\t6.28\n\n";

// Closes the report and the second panel; the first panel ends in a shorter rule of its own.
const std::string kLongRule = "______________________________________\n";

TEST(RunText, reportBlockWithoutPrintData) {
    EXPECT_EQ(reportBlock(workedRun(false, false, false)),
              "Pathway: Title\n" + kReportResults + kEnthalpyLines +
                  "Temperature (K):  298.15\n\n" + kLongRule);
}

TEST(RunText, reportBlockWithPrintDataAndDiffusion) {
    // The input energies are echoed in hartree with all their decimals, unlike the results, which
    // are rounded. The entry ends in a single newline so that the diffusion lines can follow it
    // directly.
    const std::string dataEntry =
        "Data entry: \n"
        "\tReact 1:        :-40.42\n"
        "\tReact 2:        :-75.715\n"
        "\tTransition rate :-116.115\n"
        "\tProd 1          :-40.43\n"
        "\tProd 2          :-75.716\n"
        "\tDegeneracy      :1.0\n";
    // Sits between the data entry and the two newlines that close it, indented one level deeper as
    // part of that entry.
    const std::string diffusionLines =
        "\tDiffusion considered: \n"
        "\t\tSolvent:        Water\n"
        "\t\tRadius React-1: 2.0\n"
        "\t\tRadius React-2: 3.0\n"
        "\t\tRadius Reaction distance: 5.0\n";
    const std::string tail = kEnthalpyLines + "Temperature (K):  298.15\n\n" + kLongRule;

    // The same solvent and radii are in this run too, but with the diffusion flag off none of them
    // may appear.
    EXPECT_EQ(reportBlock(workedRun(false, false, true)),
              "Pathway: Title\n" + dataEntry + "\n\n" + kReportResults + tail);

    // In water the rate constant drops to 1010546.58, which prints as 1.01e+06 all the same.
    EXPECT_EQ(reportBlock(workedRun(false, true, true)),
              "Pathway: Title\n" + dataEntry + diffusionLines + "\n\n" + kReportResults + tail);
}

TEST(RunText, reportBlockWithCageEffectsKeepsEachLineWhole) {
    // Cage effects lower the barrier from 10.66 to 8.11 kcal/mol. At 298.15 K, where RT is about
    // 0.5925, that speeds the reaction up by exp(2.55 / 0.5925), about 74 times, which takes
    // 1.01e+06 to 7.44e+07.
    const std::string block = reportBlock(workedRun(true, false, false));
    EXPECT_NE(block.find("Gibbs Free Energy of activation with cage effects  (kcal/mol):\t8.11\n\n"
                         "Rate Constant with cage effects :    7.44e+07\n\n"),
              std::string::npos)
        << block;
    // The rule follows after one blank line here, whereas secondPanelBlock adds two more newlines
    // when cage effects are on.
    EXPECT_NE(block.find("Temperature (K):  298.15\n\n" + kLongRule), std::string::npos);
}

// A run as the window builds it from empty boxes and missing rows: no React-2, no products,
// a transition state without a free energy, an empty solvent and zeros from the boxes.
TEST(RunText, reportBlockOfMissingValues) {
    // run() is not called, so the results keep the NaN they hold before a calculation.
    const Ejecucion run("", makeStructure(kReact1), nullptr,
                        makeStructure({-116.09, -116.086, kMissing, -1500.0}), nullptr, nullptr,
                        false, true, "", 0.0, 0.0, 0.0, 0.0, true);
    // Three kinds of absence print differently: a missing structure gives a whole 0 without a
    // point, a missing energy gives nan, and a zero from a box gives 0.0. The imaginary frequency
    // still shows because it is taken from the transition state, which is present.
    EXPECT_EQ(reportBlock(run),
              "Pathway: \n"
              "Data entry: \n"
              "\tReact 1:        :-40.42\n"
              "\tReact 2:        :0\n"
              "\tTransition rate :nan\n"
              "\tProd 1          :0\n"
              "\tProd 2          :0\n"
              "\tDegeneracy      :0.0\n"
              "\tDiffusion considered: \n"
              "\t\tSolvent:        \n"
              "\t\tRadius React-1: 0.0\n"
              "\t\tRadius React-2: 0.0\n"
              "\t\tRadius Reaction distance: 0.0\n"
              "\n\n"
              "Gibbs Free Energy of reaction (kcal/mol):\t\tnan\n\n"
              "Gibbs Free Energy of activation  (kcal/mol):\tnan\n\n"
              "Rate Constant :    nan\n\n"
              "ALPH1:\tnan\n"
              "ALPH2:\tnan\n"
              "u:\t\tnan\n"
              "Imag. Freq. (cm-1): \t-1500.0\n\n"
              "Reaction enthalpies (dH)\n"
              "\tdH reaction (kcal/mol):  \tnan\n"
              "\tdH activation (kcal/mol):\tnan\n\n"
              "Reaction ZPE (dZPE)  \n"
              "\tdZPE reaction (kcal/mol):  \tnan\n"
              "\tdZPE activation (kcal/mol):\tnan\n\n"
              "Temperature (K):  nan\n\n" +
                  kLongRule);
}

TEST(RunText, firstPanelBlock) {
    // Used for both runs below, since cage effects change the barrier and the rate constant but
    // leave these lines alone.
    const std::string tunnelling =
        "ALPH1:9.19\nALPH2:18.85\nu:7.24\nG:10.56\n"
        "_____________________________\n";
    EXPECT_EQ(firstPanelBlock(workedRun(false, false, false)),
              "Pathway:  Title\n"
              "Gibbs Free Energy of \n\treaction (kcal/mol):   -6.9\n\n"
              "Gibbs Free Energy of \n\tactivation  (kcal/mol):   10.66\n\n"
              "Rate Constant :    1.01e+06\n\n" +
                  tunnelling);
    // With an empty title the two spaces after the colon stay. The cage wording also breaks its
    // lines at other places than the report does.
    EXPECT_EQ(firstPanelBlock(workedRun(true, false, false, "")),
              "Pathway:  \n"
              "Gibbs Free Energy of \n\treaction (kcal/mol):   -6.9\n\n"
              "Gibbs Free Energy of \n\tactivation with cage effects \n\t (kcal/mol):   8.11\n\n"
              "Rate Constant \n\twith cage effects :    7.44e+07\n\n" +
                  tunnelling);
}

TEST(RunText, firstPanelShowsNaNTransmission) {
    Ejecucion run = workedRun(false, false, false);
    // Overwritten after the run, so the test shows that the panel prints the stored value as it
    // stands.
    run.CalcularTunel.G = std::numeric_limits<double>::quiet_NaN();
    const std::string block = firstPanelBlock(run);
    // The newlines on both sides tie the match to a whole line.
    EXPECT_NE(block.find("\nG:nan\n"), std::string::npos) << block;
}

TEST(RunText, secondPanelBlock) {
    const std::string head =
        "Pathway:  Title\nImag. Freq. (cm-1):  \t\t\t-1500.0\n\n" + kEnthalpyLines;
    EXPECT_EQ(secondPanelBlock(workedRun(false, false, false)),
              head + "Temperature (K):  298.15\n\n" + kLongRule);
    // Cage effects change nothing in this panel but the two extra newlines before the rule.
    EXPECT_EQ(secondPanelBlock(workedRun(true, false, false)),
              head + "Temperature (K):  298.15\n\n\n\n" + kLongRule);
}

}  // namespace
}  // namespace kinetra
