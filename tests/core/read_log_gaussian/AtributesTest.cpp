// SPDX-License-Identifier: MIT
// The nineteen Gaussian recognisers, each fed the lines it watches under the scan contract.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "ReaderTestSupport.h"
#include "read_log_gaussian/Atributes.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {
namespace {

using testing::offer;

// Each recogniser is driven through the AtributoGeneric interface alone: empty at first, then fed
// three lines, then checked for value, text, line number and retirement.
TEST(SimpleNumberRecognisers, takeTheFirstNumberOfTheirFirstMarkerLine) {
    const struct {
        const char* name;
        // The lambdas return unique_ptrs to different classes. std::function converts each to a
        // pointer to the base, so one table can hold them all and each case gets a fresh object.
        std::function<std::unique_ptr<AtributoGeneric>()> make;
        const char* line;
        double value;
        const char* text;
    } cases[] = {
        {"ZeroPointEnergies", [] { return std::make_unique<ZeroPointEnergies>(); },
         " Sum of electronic and zero-point Energies=            -96.253744\n", -96.253744,
         "Sum of electronic and zero-point Energies: -96.253744"},
        {"ThermalEnthalpies", [] { return std::make_unique<ThermalEnthalpies>(); },
         " Sum of electronic and thermal Enthalpies=             -96.248094\n", -96.248094,
         "Sum of electronic and thermal Enthalpies : -96.248094"},
        {"Temperature", [] { return std::make_unique<Temperature>(); },
         " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n", 298.15,
         "Temperature: 298.15K"},
        {"ThermalFreeEnthalpies", [] { return std::make_unique<ThermalFreeEnthalpies>(); },
         " Sum of electronic and thermal Free Energies=          -96.280050\n", -96.28005,
         "Sum of electronic and thermal Free Energies: -96.28005"},
        {"ZeroPointCorrection", [] { return std::make_unique<ZeroPointCorrection>(); },
         " Zero-point correction=                           0.063681 (Hartree/Particle)\n",
         0.063681, "Zero-point correction=0.063681"},
        {"ThermalCorrectionToEnergy", [] { return std::make_unique<ThermalCorrectionToEnergy>(); },
         " Thermal correction to Energy=                    0.068387\n", 0.068387,
         "Thermal correction to Energy=0.068387"},
        {"ThermalcorrectiontoEnthalpy",
         [] { return std::make_unique<ThermalcorrectiontoEnthalpy>(); },
         " Thermal correction to Enthalpy=                  0.069331\n", 0.069331,
         "Thermal correction to Enthalpy=0.069331"},
        {"ThermalCorrectionToGibbs", [] { return std::make_unique<ThermalCorrectionToGibbs>(); },
         " Thermal correction to Gibbs Free Energy=         0.037375\n", 0.037375,
         "Thermal correction to Gibbs Free Energy: 0.037375"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto atributo = c.make();
        EXPECT_EQ(atributo->text(), "");
        // NaN stands for "not read yet". It compares unequal even to itself, so this needs isnan
        // and could not be an EXPECT_EQ.
        EXPECT_TRUE(std::isnan(atributo->getValue()));
        // A second marker line is never offered: the value stays that of the first.
        const std::string later = "5 " + std::string(c.line);
        // The first line is a near miss: it shares "Sum of electronic and" with three of the
        // markers but is none of them. The later line starts with 5, so reading its first number
        // would replace the expected value.
        offer(*atributo, {" Sum of electronic and thermal Energies=  -1.0\n", c.line, later});
        // Exact comparison holds because the printed decimal and the literal must round to the
        // same double. The text is formed from that double, not copied from the line: 298.150
        // comes out as 298.15K, and -96.280050 as -96.28005.
        EXPECT_EQ(atributo->getValue(), c.value);
        EXPECT_EQ(atributo->text(), c.text);
        // Lines count from one, so the marker line after the near miss is number 2.
        EXPECT_EQ(atributo->_LineNum, 2);
        EXPECT_FALSE(atributo->active());
    }
}

// A marker line with no number raises an error and leaves the recogniser as it was: still active,
// still NaN. The Celsius conversion passes that NaN on instead of giving a plausible temperature.
TEST(SimpleNumberRecognisers, aMarkerLineWithoutNumberFails) {
    Temperature temperature;
    EXPECT_THROW(offer(temperature, {" Temperature   unknown Kelvin.\n"}), RecogniserError);
    EXPECT_TRUE(temperature.active());
    EXPECT_TRUE(std::isnan(temperature.getValue()));
    EXPECT_TRUE(std::isnan(temperature.incelsius()));
}

TEST(Temperature, givesCelsiusToo) {
    Temperature temperature;
    offer(temperature, {" Temperature   298.150 Kelvin.\n"});
    // 298.15 has no exact binary form, so the subtraction need not land exactly on 25 and a small
    // tolerance is allowed.
    EXPECT_NEAR(temperature.incelsius(), 25.0, 1e-12);
}

// The value starts after the first "=" of the line, whichever word owns it, and runs to the second
// "=" or, without one, to the end with its line feed. So " x=1 %chk=ts.chk" gives "1 %chk", not
// the file name.
TEST(ChkPointFile, takesTheTextBetweenTheFirstTwoEqualsSigns) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {" %chk=check.chk\n", "check.chk\n"},
        {" %chk=check.chk", "check.chk"},
        {" %chk=a.chk %chk=b.chk\n", "a.chk %chk"},
        {" x=1 %chk=ts.chk\n", "1 %chk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ChkPointFile chk;
        // The %mem line has an equals sign but no %chk, so it must be passed over. The last line
        // would match too, and shows that the first hit is kept.
        offer(chk, {" %mem=7168mb\n", c.line, " %chk=other.chk\n"});
        EXPECT_EQ(chk.getValue(), c.value);
        EXPECT_EQ(chk.text(), std::string("ChkPoint File : ") + c.value);
    }
}

// The route counts only when the very next line is a closing frame, so finding it takes three
// consecutive lines. Fifteen hyphens are enough for a frame and fourteen are not; the "#p" may
// stand anywhere in the line, as in " x #p".
TEST(Comando, takesAFramedRouteLineWithLowerCaseP) {
    const std::string frame = " ----------------------------------------------------------\n";
    const std::string route = " #p opt freq b3lyp/6-31g(d)\n";
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* value;  // nullptr: not found
    } cases[] = {
        {"framed", {frame, route, frame, " #p later\n"}, " #p opt freq b3lyp/6-31g(d)\n"},
        {"fifteen hyphens", {" ---------------\n", " x #p\n", " ---------------\n"}, " x #p\n"},
        {"fourteen hyphens", {" --------------\n", route, " --------------\n"}, nullptr},
        {"capital P", {frame, " #P opt freq\n", frame}, nullptr},
        {"route on two lines", {frame, route, " integral=ultrafine\n", frame}, nullptr},
        // The second frame line does not open again: it only sends the step back to No.
        {"two frames in a row", {frame, frame, route, frame}, nullptr},
        {"closing frame without line end",
         {frame, route, frame.substr(0, frame.size() - 1)},
         " #p opt freq b3lyp/6-31g(d)\n"},
    };
    // In the two-line route, " integral=ultrafine" arrives where the closing frame is due, so the
    // pending route is given up. With two frames in a row, the route comes while no frame is open,
    // and the last frame has nothing to close.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Comando comando;
        const Estructura actual;
        // The order matters: active() is asked before revision_condition, and Definir runs only on
        // a match. Once the closing frame has completed the command, the later "#p" line is
        // therefore not offered.
        for (const auto& line : c.lines)
            if (comando.active() && comando.revision_condition(line, actual)) comando.Definir(line);
        EXPECT_EQ(comando._Found, c.value != nullptr);
        EXPECT_EQ(comando.getValue(), c.value ? c.value : "");
        EXPECT_EQ(comando.text(), c.value ? std::string("comand: ") + c.value : "");
    }
}

// Unlike the route's frame, this one has a fixed length, so seven or nine hyphens fail however
// well the title fits. The closing line must also carry its line feed, whereas Comando accepts a
// closing frame without one.
TEST(JobTitle, takesALineFramedByExactlyEightHyphens) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* value;
    } cases[] = {
        {"eight", {" --------\n", " opt freq\n", " --------\n"}, " opt freq\n"},
        {"long title, short frame",
         {" --------\n", " a much longer title\n", " --------\n"},
         " a much longer title\n"},
        {"nine", {" ---------\n", " title\n", " ---------\n"}, nullptr},
        {"seven", {" -------\n", " title\n", " -------\n"}, nullptr},
        {"no space in title", {" --------\n", "title\n", " --------\n"}, nullptr},
        {"last line without line end", {" --------\n", " title\n", " --------"}, nullptr},
        {"title running over", {" --------\n", " one\n", " two\n", " --------\n"}, nullptr},
    };
    // "title\n" is refused because it holds no space at all; the accepted titles begin with one. A
    // title on two lines fails because " two" stands where the closing frame is due.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobTitle title;
        const Estructura actual;
        for (const auto& line : c.lines)
            if (title.active() && title.revision_condition(line, actual)) title.Definir(line);
        EXPECT_EQ(title.getValue(), c.value ? c.value : "");
        EXPECT_EQ(title.text(), c.value ? std::string("Job Title: ") + c.value : "");
        if (!c.value) {
            // A rejected title must not linger in ValueTemp, where it could be mistaken for the
            // start of a later one.
            EXPECT_EQ(title.ValueTemp, "");
        }
    }
}

// Two steps are needed: an announcement arms the recogniser, then the next Frequencies line
// supplies its first number. The 100.0 line comes before arming and is ignored; the -5.0 line
// comes after the value is set and changes nothing.
TEST(FrecuenciaNegativa, takesTheFirstFrequencyAfterOneImaginaryIsAnnounced) {
    const char* frequencies = " Frequencies --  -1791.1825                41.1174\n";
    const struct {
        const char* announcement;
        double value;  // NaN: not armed
    } cases[] = {
        {" ******    1 imaginary frequencies (negative Signs) ****** \n", -1791.1825},
        {" ******   11 imaginary frequencies (negative Signs) ****** \n", -1791.1825},
        {" ******   21 imaginary frequencies (negative Signs) ****** \n", -1791.1825},
        {" ******   12 imaginary frequencies (negative Signs) ****** \n", NAN},
        {" ******    2 imaginary frequencies (negative Signs) ****** \n", NAN},
        {" no announcement\n", NAN},
    };
    // What arms is a digit 1 directly before " imaginary", not a count equal to one. Hence 11 and
    // 21 arm as 1 does, while 12 and 2 do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announcement);
        FrecuenciaNegativa frequency;
        offer(frequency, {" Frequencies --   100.0\n", c.announcement, frequencies,
                          " Frequencies --  -5.0\n"});
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(frequency.getValue()));
            EXPECT_EQ(frequency.text(), "");
        } else {
            EXPECT_EQ(frequency.getValue(), c.value);
            EXPECT_EQ(frequency.text(), "Imaginary frequency: -1791.1825");
            // The number recorded is that of the Frequencies line, the third offered, and not that
            // of the announcement before it.
            EXPECT_EQ(frequency._LineNum, 3);
        }
    }
}

// Fields are cut at every single space, so two spaces in a row make an empty field. The line
// splits into "", "SCF", "Done:", "", "E(RB3LYP)", "=", "", "-79.8270694294", which puts the
// energy eighth.
TEST(SCF, keepsTheEnergyTextOfTheLastLineWhoseEighthFieldEndsInADigit) {
    SCF scf;
    EXPECT_EQ(scf.text(), "");
    offer(scf, {" SCF Done:  E(RB3LYP) =  -79.8270694294     A.U. after   10 cycles\n",
                " SCF Done:  E(RB3LYP) =  -79.8304209400     A.U. after    6 cycles\n"});
    EXPECT_EQ(scf.getValue(), "-79.8304209400");  // trailing zeros kept
    // It stays active after a hit, unlike the single-number recognisers, since each later SCF line
    // may replace the energy. The last one therefore wins, and _LineNum moves with it.
    EXPECT_TRUE(scf.active());
    EXPECT_EQ(scf.text(), "SCF Energy: -79.8304209400");
    EXPECT_EQ(scf._LineNum, 2);
}

TEST(SCF, anEighthFieldEndingInALetterChangesNothingButCountsAsFound) {
    SCF scf;
    offer(scf, {" SCF Done:  E(RB3LYP) =  -79.83A     A.U.\n"});
    // _Found and the value are separate: the marker line was seen, yet "-79.83A" ends in a letter
    // and is not stored. The text then says "nan" instead of staying empty, as it is before any
    // SCF line.
    EXPECT_FALSE(scf.getValue().has_value());
    EXPECT_TRUE(scf._Found);
    EXPECT_EQ(scf.text(), "SCF Energy: nan");

    // The same object goes on reading. The good line sets the value, and the "-1.5x" line after it
    // must leave that value alone instead of clearing it.
    offer(scf, {" SCF Done:  E(RB3LYP) =  -79.8304209466     A.U.\n",
                " SCF Done:  E(RB3LYP) =  -1.5x     A.U.\n"});
    EXPECT_EQ(scf.getValue(), "-79.8304209466");
}

// Wide energies are printed with one space after "=", which empties the eighth field; such a
// line (and one with three spaces, or too few fields) takes the first number after "=".
TEST(SCF, aMissingOrEmptyEighthFieldTakesTheFirstNumberAfterTheEqualsSign) {
    const struct {
        const char* line;
        std::optional<std::string> value;
    } cases[] = {
        {" SCF Done:  E(UHF) = -0.466581850384     A.U. after    1 cycles\n", "-0.466581850384"},
        {" SCF Done:  E(RB3LYP) =   -96.1877059652     A.U. after    1 cycles\n", "-96.1877059652"},
        // Here the eighth field is "A.U.": the line reads as before, leaving the value.
        {" SCF Done:  E(RPM6) = -0.552196106071E-01 A.U. after   21 cycles\n", std::nullopt},
        {" SCF Done: E=-5.5\n", "-5.5"},
        {" SCF Done: E= none\n", std::nullopt},
        {" SCF Done: no equals sign\n", std::nullopt},
    };
    // With one space after "=", " E(UHF) = -0.466581850384" puts the number in field seven and
    // leaves field eight empty, so the search after "=" takes over. " SCF Done: E=-5.5" has just
    // four fields and goes the same way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SCF scf;
        // An SCF line without a usable number is no error here, unlike a Temperature line without
        // one: it counts as found and leaves the value empty.
        EXPECT_NO_THROW(offer(scf, {c.line}));
        EXPECT_TRUE(scf._Found);
        EXPECT_EQ(scf.getValue(), c.value);
    }
}

TEST(ListaOrbitales, keepsTheEigenvaluesOfTheLastPopulationAnalysis) {
    ListaOrbitales orbitales;
    // A null pointer means that no population analysis has been seen, which callers must check
    // before using the set.
    EXPECT_EQ(orbitales.OrbitalactualUltimo(), nullptr);
    // Eigenvalue lines count only after a population line, and each new population line starts the
    // set afresh. In "-10.16282-110.16262" the columns touch, so the minus sign has to separate
    // the two numbers.
    offer(orbitales, {
                         " Alpha  occ. eigenvalues --   -9.99\n",  // before any analysis
                         "     Population analysis using the SCF density.\n",
                         " Alpha  occ. eigenvalues --  -10.1 -0.5\n",
                         " Alpha virt. eigenvalues --    0.1\n",
                         "     Population analysis using the SCF density.\n",
                         " Alpha  occ. eigenvalues --  -10.16282-110.16262  -0.75194\n",
                         " Alpha virt. eigenvalues --    0.06738\n",
                         "  Beta  occ. eigenvalues --  -14.8\n",
                         "  Beta virt. eigenvalues --   -0.02523   0.07206\n",
                         " Alpha  occ. eigenvalues --   -0.3\n",
                     });
    // Only the last analysis's set is kept; the first one's values are gone.
    EXPECT_EQ(orbitales.analyses(), 2);
    EXPECT_TRUE(orbitales.active());
    const Orbitales* last = orbitales.OrbitalactualUltimo();
    // The pointer leads to the very object getValue() refers to, so no copy of the lists is made.
    ASSERT_EQ(last, &orbitales.getValue());
    // Occupied alpha values go on being appended to A even after beta lines have come between,
    // which is why -0.3 follows -0.75194. They are kept as texts, so the printed digits survive.
    EXPECT_EQ(last->A.texts(),
              (std::vector<std::string>{"-10.16282", "-110.16262", "-0.75194", "-0.3"}));
    EXPECT_EQ(last->A.size(), 4u);
    EXPECT_EQ(last->AL.texts(), (std::vector<std::string>{"0.06738"}));
    EXPECT_EQ(last->B.texts(), (std::vector<std::string>{"-14.8"}));
    EXPECT_EQ(last->BL.texts(), (std::vector<std::string>{"-0.02523", "0.07206"}));
}

// The reader offers a recogniser only the lines holding its pair: a pair that is not in the
// marker would hide the marker's lines from it.
TEST(Marker, thePairALineMustHoldIsInTheMarker) {
    // The list is kept by hand: a new recogniser's marker is checked only once it is added here.
    const Marker* markers[] = {
        &ChkPointFile::kMarker,
        &Comando::kFrame,
        &JobTitle::kFrameMarker,
        &FrecuenciaNegativa::kAnnouncement,
        &FrecuenciaNegativa::kFrequencies,
        &ZeroPointEnergies::kMarker,
        &ThermalEnthalpies::kMarker,
        &Temperature::kMarker,
        &IsAnOptFreq::kMarker,
        &SCF::kMarker,
        &ThermalFreeEnthalpies::kMarker,
        &ZeroPointCorrection::kMarker,
        &ThermalCorrectionToEnergy::kMarker,
        &ThermalcorrectiontoEnthalpy::kMarker,
        &ThermalCorrectionToGibbs::kMarker,
        &ISThermo::kMarker,
        &ListaOrbitales::kPopulation,
        &NormalTermination::kMarker,
        &MultipleFrecuenciaNegativa::kMarker,
        &ChargeMultiplicity::kMultiplicity,
    };
    for (const Marker* marker : markers) {
        SCOPED_TRACE(std::string(marker->text));
        // This must stop the test rather than just record a failure, because the lines below build
        // a search string from the pair's first byte.
        ASSERT_FALSE(marker->pair.none());
        std::string pair(1, marker->pair.first);
        // A zero second byte marks a pair of one byte. Appending it would search for a NUL
        // character, which the marker text does not hold.
        if (marker->pair.second != '\0') pair += marker->pair.second;
        EXPECT_NE(marker->text.find(pair), std::string_view::npos);
        // A line end inside the pair would tie the search to how a line finishes, and the last
        // line of a log may have no line feed.
        EXPECT_EQ(pair.find_first_of("\r\n"), std::string::npos);
    }
    // After a population analysis the eigenvalue recogniser waits for any of five markers:
    // each holds one of its two pairs.
    ListaOrbitales orbitales;
    // The pairs belong to the object and change with its state, so the population line has to be
    // offered before they are read.
    offer(orbitales, {"     Population analysis using the SCF density.\n"});
    // Braces make a string of these two characters; parentheses would take the first as a repeat
    // count. Both bytes are used unchecked, so this state's pairs must be two bytes long.
    const std::string pair{orbitales.neededPair.first, orbitales.neededPair.second};
    const std::string alternative{orbitales.alternativePair.first,
                                  orbitales.alternativePair.second};
    for (const Marker* marker : {&ListaOrbitales::kPopulation, &ListaOrbitales::kAlphaOccupied,
                                 &ListaOrbitales::kAlphaVirtual, &ListaOrbitales::kBetaOccupied,
                                 &ListaOrbitales::kBetaVirtual})
        EXPECT_TRUE(marker->text.find(pair) != std::string_view::npos ||
                    marker->text.find(alternative) != std::string_view::npos)
            << marker->text;
    // A keyword of one byte is looked for as that byte.
    EXPECT_EQ(AtributoGeneric("x").neededPair, (BytePair{'x', '\0'}));
    EXPECT_EQ(AtributoGeneric("Pressure").neededPair.none(), false);
}

// The texts must come back unchanged and in order. The cases use the digits and "-.+ed", with both
// odd and even lengths, and put a one-character text right after one of 1001 characters to show
// that the boundary between neighbours holds.
TEST(EigenvalueTexts, givesBackEveryTextItKeeps) {
    const std::vector<std::string> cases[] = {
        {},
        {"-10.16282"},
        {"0123456789", "-.+ed", "+1.5e3d2", "-0.00001", "7"},
        {std::string(1001, '9'), "1", std::string(3, '-')},
    };
    for (const auto& texts : cases) {
        EigenvalueTexts list;
        for (const std::string& text : texts) list.add(text);
        EXPECT_EQ(list.texts(), texts);
        EXPECT_EQ(list.size(), texts.size());
        EXPECT_EQ(list.empty(), texts.empty());
        // The list must be reusable after clear(), with nothing left of the earlier texts.
        list.clear();
        EXPECT_TRUE(list.texts().empty());
    }
}

// The text works the other way round from the other recognisers: it speaks while nothing has been
// found and falls silent once the line is seen. A log that breaks off is thus reported as an error
// termination.
TEST(NormalTermination, saysErrorTerminationUntilItsLineIsSeen) {
    NormalTermination termination;
    EXPECT_EQ(termination.text(), "Error termination");
    offer(termination, {" Normal termination of Gaussian 09 at Sat Nov 12 22:42:30 2022.\n"});
    EXPECT_TRUE(termination.getValue());
    EXPECT_EQ(termination.text(), "");
}

// A digit 1 anywhere in the line rules it out, not just in the count: "3 imaginary frequencies
// (step 10)" is refused for the 10. The count is cut down to a whole number, so 3.7 gives 3, and
// the plural "frequencies" is required.
TEST(MultipleFrecuenciaNegativa, countsAnnouncementsWithoutAnyDigitOne) {
    const struct {
        const char* line;
        std::optional<double> count;
    } cases[] = {
        {" ******    2 imaginary frequencies (negative Signs) ******\n", 2.0},
        {" ******    3.7 imaginary frequencies\n", 3.0},
        {" ******    1 imaginary frequencies (negative Signs) ******\n", std::nullopt},
        {" ******   12 imaginary frequencies (negative Signs) ******\n", std::nullopt},
        {" ******   21 imaginary frequencies (negative Signs) ******\n", std::nullopt},
        {" ******    3 imaginary frequencies (step 10) ******\n", std::nullopt},
        {" ******    2 imaginary frequency\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MultipleFrecuenciaNegativa count;
        offer(count, {c.line});
        EXPECT_EQ(count.getValue(), c.count);
    }
    MultipleFrecuenciaNegativa two;
    offer(two, {" ******    2 imaginary frequencies (negative Signs) ******\n"});
    EXPECT_EQ(two.text(), "Number of negative frequencies: 2");
}

// 2e30 is far beyond a 64-bit integer, so the count stays a double and is written out digit by
// digit. The long result is the double nearest to 2e30, which explains its uneven tail.
TEST(MultipleFrecuenciaNegativa, writesAnyWholeNumberInFullAndRefusesInfinity) {
    MultipleFrecuenciaNegativa huge;
    offer(huge, {" 2e30 imaginary frequencies\n"});
    EXPECT_EQ(huge.text(), "Number of negative frequencies: 2000000000000000039769249677312");
    MultipleFrecuenciaNegativa negativeZero;
    offer(negativeZero, {" -0.5 imaginary frequencies\n"});
    // Cutting -0.5 to a whole number gives negative zero, which must be written as "0" and not
    // "-0".
    EXPECT_EQ(negativeZero.text(), "Number of negative frequencies: 0");
    MultipleFrecuenciaNegativa infinite;
    // 9e999 is too large for a double and becomes infinity, which has no whole-number form. It
    // raises an error, as does a line with no number, and neither leaves a value behind.
    EXPECT_THROW(offer(infinite, {" 9e999 imaginary frequencies\n"}), RecogniserError);
    EXPECT_THROW(offer(infinite, {" none imaginary frequencies\n"}), RecogniserError);
    EXPECT_FALSE(infinite.getValue().has_value());
}

TEST(ChargeMultiplicity, keepsBothNumbersAsPrinted) {
    ChargeMultiplicity cm;
    // Asking before the line is found raises an error, so a caller cannot mistake an empty text
    // for a charge.
    EXPECT_THROW(cm.Charge(), RecogniserError);
    EXPECT_THROW(cm.Multiplicity(), RecogniserError);
    // The first two lines mention charges but no multiplicity and must not match. The third gives
    // both numbers, and the fourth, though well formed, comes too late to replace them.
    offer(cm, {" Sum of Mulliken charges =  -0.00000   1.00000\n",
               " Charge=             -0.0000 electrons\n", " Charge = -1 Multiplicity = 2\n",
               " Charge =  0 Multiplicity = 1\n"});
    EXPECT_EQ(cm.Charge(), "-1");
    EXPECT_EQ(cm.Multiplicity(), "2");
    EXPECT_EQ(cm.text(), "Charge: -1 Multiplicity: 2");
    EXPECT_EQ(cm._LineNum, 3);

    ChargeMultiplicity oneNumber;
    // Both numbers are needed. With "two" in place of a digit the line fails as a whole, and the
    // charge of -1 is not kept on its own.
    EXPECT_THROW(offer(oneNumber, {" Charge = -1 Multiplicity = two\n"}), RecogniserError);
    EXPECT_EQ(oneNumber.text(), "");
}

TEST(Flags, optFreqAndThermochemistrySayTrueOnceSeen) {
    IsAnOptFreq optFreq;
    ISThermo thermo;
    EXPECT_EQ(optFreq.text(), "");
    EXPECT_EQ(thermo.text(), "");
    // Before the line is seen the flag is empty, not false, so "not found" stays distinct from a
    // stated answer.
    EXPECT_FALSE(optFreq.getValue().has_value());
    offer(optFreq, {" #p B3LYP/6-31G* opt freq\n"});
    offer(thermo, {" - Thermochemistry -\n"});
    EXPECT_EQ(optFreq.getValue(), true);
    EXPECT_EQ(optFreq.text(), "OPT Freq ?: True");
    EXPECT_EQ(thermo.text(), "IS Thermo: True");
}

}  // namespace
}  // namespace kinetra
