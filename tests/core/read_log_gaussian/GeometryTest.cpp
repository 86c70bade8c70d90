// SPDX-License-Identifier: MIT
// The job's last geometry: real outputs against their last block as printed, and small inline
// outputs for the block's two layouts and for blocks cut short. Every read is also checked
// against the plain scan, which offers every line.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ReaderTestSupport.h"
#include "chem/Elements.h"
#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

using testing::dataPath;
using testing::describe;
using testing::plainScan;
using testing::readBytes;

// The comparison is exact, with no tolerance. It can be, because the expected literals are the
// same decimals the output prints, and the same decimal read correctly gives the same double.
void expectAtom(const Atom& atom, const Atom& printed) {
    EXPECT_EQ(atom.atomicNumber, printed.atomicNumber);
    EXPECT_EQ(atom.x, printed.x);
    EXPECT_EQ(atom.y, printed.y);
    EXPECT_EQ(atom.z, printed.z);
}

// The reader's jobs against the plain scan's, side recognisers and geometry included.
void expectPlainScanAgrees(const std::string& bytes, const read_log_gaussian& reader) {
    const auto plain = plainScan(bytes);
    // The job counts must match before the loop indexes both lists. A failure here returns from
    // this helper only, and the calling test goes on.
    ASSERT_EQ(reader.Estructuras.size(), plain.size());
    for (std::size_t job = 0; job < plain.size(); ++job)
        EXPECT_EQ(describe(*reader.Estructuras[job]), describe(*plain[job]));
}

TEST(LastGeometry, takesTheLastBlockOfRealOutputs) {
    const struct {
        const char* file;
        const char* formula;
        std::size_t atoms;
        // The index counts from 0 while the printed rows count from 1, so index 4 means the row
        // numbered 5.
        std::size_t index;
        Atom printed;  // the row of atom `index` in the file's last block
    } cases[] = {
        // The last "orientation:" line is "Forces in standard orientation:", whose rows would
        // read as a block without the type column.
        {"s1_ch4_freq.out", "CH4", 5, 1, {1, -0.627949, 0.627949, 0.627949}},
        {"s1_ts1_freq.out", "CH6N", 8, 4, {1, -0.039032, -0.000002, -0.177303}},
        {"s2_c2h5_freq.out", "C2H5", 7, 5, {1, 1.086163, -0.000007, 1.024272}},
        // CBS-QB3: an "Input orientation:" block comes after the last standard one.
        {"s4_ethene_cbsqb3.log", "C2H4", 6, 3, {6, -1.124596, 0.0, -0.700778}},
        {"s4_ts_cbsqb3.log", "C2H5", 7, 6, {1, 1.816168, -1.155271, 0.0}},
        {"scf_one_space_h_cbsqb3.log", "H", 1, 0, {1, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const read_log_gaussian reader(dataPath(c.file));
        ASSERT_EQ(reader.Estructuras.size(), 1u);
        const std::vector<Atom>& atoms = reader.Estructuras[0]->geometry.atoms;
        // The atom count is asserted first because the next checks index into the list. The
        // formula then checks the elements of all the atoms, while the coordinates are compared
        // for one row only.
        ASSERT_EQ(atoms.size(), c.atoms);
        EXPECT_EQ(formulaText(elementCounts(atoms)), c.formula);
        expectAtom(atoms[c.index], c.printed);
    }
    // Jobs that print no orientation keep no atoms.
    const read_log_gaussian twoJobs(dataPath("two_jobs_second_single_point.log"));
    ASSERT_EQ(twoJobs.Estructuras.size(), 2u);
    for (const EstructuraPtr& job : twoJobs.Estructuras) EXPECT_TRUE(job->geometry.atoms.empty());
}

const std::string kHeadingStandard = "                         Standard orientation:\n";
const std::string kHeadingInput = "                          Input orientation:\n";
const std::string kRule =
    " ---------------------------------------------------------------------\n";
// A block has three rules: one above the column titles, one below them and one after the last row.
// Only the third closes the block, so a reader has to tell them apart by position.
const std::string kHeader =
    kRule + " Center     Atomic      Atomic             Coordinates (Angstroms)\n" +
    " Number     Number       Type             X           Y           Z\n" + kRule;
// Each row is 71 bytes long with its line end, in this table and in the ammonia one. The substr
// calls further down rely on that: 142 bytes are exactly two rows. Changing a column width here
// would move those cuts.
const std::string kWaterRows =
    "      1          8           0        0.000000    0.000000    0.119262\n"
    "      2          1           0        0.000000    0.763239   -0.477047\n"
    "      3          1           0        0.000000   -0.763239   -0.477047\n";
const std::string kWaterBlock = kHeadingStandard + kHeader + kWaterRows + kRule;
const Atom kWaterOxygen{8, 0.0, 0.0, 0.119262};

// Ammonia differs from water in both its first element and its atom count, 7 and four atoms
// against 8 and three, so a result shows at once which block it came from.
const std::string kAmmoniaRows =
    "      1          7           0        0.000000    0.000000    0.116489\n"
    "      2          1           0        0.000000    0.939731   -0.271807\n"
    "      3          1           0        0.813831   -0.469865   -0.271807\n"
    "      4          1           0       -0.813831   -0.469865   -0.271807\n";
const Atom kAmmoniaNitrogen{7, 0.0, 0.0, 0.116489};

TEST(LastGeometry, readsTheBlockWithoutTheTypeColumn) {
    // Gaussian 98's layout: five columns.
    const std::string rule = " ---------------------------------------------------------\n";
    // Here x follows the atomic number directly. Read with the six-column layout, x would be taken
    // for the type and the coordinates would shift by one. The rule is also shorter than kRule, so
    // its length cannot be used to recognise it.
    const std::string bytes = " Initial command:\n" + kHeadingStandard + rule +
                              " Center     Atomic              Coordinates (Angstroms)\n"
                              " Number     Number             X           Y           Z\n" +
                              rule +
                              "    1          8           0.000000    0.000000    0.119262\n"
                              "    2          1           0.000000    0.763239   -0.477047\n"
                              "    3          1           0.000000   -0.763239   -0.477047\n" +
                              rule + " Normal termination of Gaussian 98\n";
    const auto reader = readBytes(bytes);
    ASSERT_EQ(reader.Estructuras.size(), 1u);
    const std::vector<Atom>& atoms = reader.Estructuras[0]->geometry.atoms;
    ASSERT_EQ(atoms.size(), 3u);
    expectAtom(atoms[0], kWaterOxygen);
    // The last row is checked as well as the first, with two coordinates that are not zero, so a
    // shift of columns would show.
    expectAtom(atoms[2], {1, 0.0, -0.763239, -0.477047});
    expectPlainScanAgrees(bytes, reader);
}

TEST(LastGeometry, aBlockCutShortLeavesThePreviousOne) {
    // Every case starts with a complete water block, which the job must keep unless a later block
    // is both closed and readable.
    const std::string start = " Initial command:\n" + kWaterBlock;
    const std::string ammoniaHead = kHeadingInput + kHeader;
    const std::string ammoniaTwoRows = kAmmoniaRows.substr(0, 142);
    const struct {
        const char* name;
        // A cut at 142 bytes leaves two whole rows. A cut at 120 ends in the second row, 49 bytes
        // in, just after its x value. Neither block reaches its closing rule, so even the rows
        // that are whole must not be used.
        std::string after;  // what follows the complete water block
        Atom first;         // the first atom of the job's geometry: water's, or ammonia's
    } cases[] = {
        {"the file ends between rows", ammoniaHead + kAmmoniaRows.substr(0, 142), kWaterOxygen},
        {"the file ends inside a row", ammoniaHead + kAmmoniaRows.substr(0, 120), kWaterOxygen},
        {"the file ends in the header", kHeadingInput + kRule + " Center  ", kWaterOxygen},
        {"an error line ends the rows",
         ammoniaHead + kAmmoniaRows.substr(0, 142) + " Error termination via Lnk1e\n" + kRule,
         kWaterOxygen},
        {"a block holds no rows", ammoniaHead + kRule, kWaterOxygen},
        {"a heading without its block", kHeadingInput + " Symbolic Z-matrix:\n", kWaterOxygen},
        {"a new block starts inside the rows",
         ammoniaHead + kAmmoniaRows.substr(0, 142) + ammoniaHead + kAmmoniaRows + kRule,
         kAmmoniaNitrogen},
        {"the next job starts inside the rows",
         ammoniaHead + kAmmoniaRows.substr(0, 142) + " Initial command:\n", kWaterOxygen},
        // Rows are parsed when the job ends; a block whose rows do not all read never counts.
        {"a row lacks its coordinates before the closing rule",
         ammoniaHead + ammoniaTwoRows + "      3          1        0.813831\n" + kRule,
         kWaterOxygen},
        {"a blank line among the rows", ammoniaHead + ammoniaTwoRows + "\n" + kRule, kWaterOxygen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = start + c.after;
        const auto reader = readBytes(bytes);
        // There is usually one job, but the case that adds another "Initial command:" line makes
        // two. The checks below look at the first job, which must still hold the water block.
        ASSERT_GE(reader.Estructuras.size(), 1u);
        const std::vector<Atom>& atoms = reader.Estructuras[0]->geometry.atoms;
        const bool water = c.first.atomicNumber == kWaterOxygen.atomicNumber;
        ASSERT_EQ(atoms.size(), water ? 3u : 4u);
        expectAtom(atoms[0], c.first);
        // The closing rule of the block taken: water's is line 10, ammonia's the last line.
        EXPECT_EQ(reader.Estructuras[0]->geometry._LineNum,
                  water ? 10 : std::count(bytes.begin(), bytes.end(), '\n'));
        expectPlainScanAgrees(bytes, reader);
    }
}

TEST(LastGeometry, eachJobKeepsItsOwnBlock) {
    const std::string ammoniaBlock = kHeadingInput + kHeader + kAmmoniaRows + kRule;
    // The first job uses the standard heading and the second the input heading, and either one is
    // enough to start a block.
    const std::string bytes = " Initial command:\n" + kWaterBlock + " Initial command:\n" +
                              ammoniaBlock + " Initial command:\n" + kHeadingStandard + kHeader +
                              kWaterRows;  // cut by the end of the file
    const auto reader = readBytes(bytes);
    ASSERT_EQ(reader.Estructuras.size(), 3u);
    ASSERT_EQ(reader.Estructuras[0]->geometry.atoms.size(), 3u);
    expectAtom(reader.Estructuras[0]->geometry.atoms[0], kWaterOxygen);
    ASSERT_EQ(reader.Estructuras[1]->geometry.atoms.size(), 4u);
    expectAtom(reader.Estructuras[1]->geometry.atoms[0], kAmmoniaNitrogen);
    // All three water rows are there, but the closing rule is not, so the block does not count.
    // The job stays empty and does not take over the geometry of the job before it.
    EXPECT_TRUE(reader.Estructuras[2]->geometry.atoms.empty());
    expectPlainScanAgrees(bytes, reader);
}

// A long optimisation: past 256 KiB of rows the ended blocks are parsed before the job ends,
// the newest first, and the last block that reads must still count.
TEST(LastGeometry, takesTheLastBlockThatReadsAfterManyBlocks) {
    // This block appears once in the first and third cases, before or after the repeated ones, so
    // finding nitrogen as the first atom proves that this very block was chosen.
    const std::string ammoniaBlock = kHeadingInput + kHeader + kAmmoniaRows + kRule;
    // The error line breaks the rows off after two, and the rule that follows must not close the
    // block after all.
    const std::string cutWater = kHeadingStandard + kHeader + kWaterRows.substr(0, 142) +
                                 " Error termination via Lnk1e\n" + kRule;
    const auto repeated = [](const std::string& block) {
        std::string out;
        // For the water block that is 319,500 bytes of rows, above the 262,144 of 256 KiB, so some
        // blocks are parsed while the job is still being read. Lowering the count below 1231 would
        // leave that path untested for this block.
        for (int i = 0; i < 1500; ++i) out += block;  // 1500 times 213 bytes of rows
        return out;
    };
    const struct {
        const char* name;
        std::string job;
        Atom first;
    } cases[] = {
        {"blocks that never read after the last one that does", ammoniaBlock + repeated(cutWater),
         kAmmoniaNitrogen},
        {"a block that does not read after many that do",
         repeated(kWaterBlock) + kHeadingInput + kHeader + kAmmoniaRows.substr(0, 142) + "\n" +
             kRule,
         kWaterOxygen},
        {"a block that reads after many that do", repeated(kWaterBlock) + ammoniaBlock,
         kAmmoniaNitrogen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = " Initial command:\n" + c.job;
        const auto reader = readBytes(bytes);
        ASSERT_EQ(reader.Estructuras.size(), 1u);
        const std::vector<Atom>& atoms = reader.Estructuras[0]->geometry.atoms;
        // This guards the access to atoms[0]: if an early parse lost the good block, the test
        // should fail here and not read from an empty list.
        ASSERT_FALSE(atoms.empty());
        expectAtom(atoms[0], c.first);
        expectPlainScanAgrees(bytes, reader);
    }
}

TEST(LastGeometry, leavesTheTextFormAsItWas) {
    // Both inputs share these lines and the same termination line, so the water block is the only
    // difference between them.
    const std::string job = " Initial command:\n Charge =  0 Multiplicity = 1\n";
    const std::string bytes = job + kWaterBlock + " Normal termination of Gaussian 16\n";
    const auto with = readBytes(bytes);
    const auto without = readBytes(job + " Normal termination of Gaussian 16\n");
    // This shows that the geometry really was read. Without it, the equal texts would also pass
    // for a reader that missed the block.
    ASSERT_EQ(with.Estructuras[0]->geometry.atoms.size(), 3u);
    EXPECT_EQ(with.text(), without.text());
}

TEST(ChargeAndMultiplicity, readsTheWholeNumbersPrinted) {
    const struct {
        const char* line;
        // The pair holds the charge first and the multiplicity second. No value is expected when
        // the charge is not whole, as with 0.5, when the multiplicity is 0, since a multiplicity
        // starts at 1, or when the job has no such line at all.
        std::optional<std::pair<int, int>> expected;
    } cases[] = {
        {" Charge =  0 Multiplicity = 1\n", std::pair{0, 1}},
        {" Charge = -1 Multiplicity = 2\n", std::pair{-1, 2}},
        {" Charge =  1 Multiplicity = 3\n", std::pair{1, 3}},
        {" Charge = 0.5 Multiplicity = 1\n", std::nullopt},
        {" Charge = 0 Multiplicity = 0\n", std::nullopt},
        {" Symbolic Z-matrix:\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The "Initial command:" line opens a job, so there is a first structure to ask even when
        // the line under test gives nothing.
        const auto reader = readBytes(std::string(" Initial command:\n") + c.line);
        EXPECT_EQ(chargeAndMultiplicity(*reader.Estructuras[0]), c.expected);
    }
}

}  // namespace
}  // namespace kinetra
