// SPDX-License-Identifier: MIT
// The log reader: job split, line ends, UTF-8, errors, the two job-start and SCF mends, extras.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ReaderTestSupport.h"
#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

using testing::dataPath;
using testing::readBytes;
using testing::readError;
using testing::slurp;
using testing::TempFile;

// The search resumes after the inserted text. This lets "\n" become "\r\n" without the new "\n"
// being found again. `from` must not be empty, as an empty string is found at each position and
// the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

const std::string kJob =
    " Initial command:\n"
    " --------\n"
    " ts title\n"
    " --------\n"
    " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"
    " Sum of electronic and thermal Free Energies=          -96.280050\n";

TEST(ReadLogGaussian, splitsJobsAtInitialCommandLines) {
    const auto reader = readBytes(slurp(dataPath("two_jobs_second_single_point.log")));
    // An ASSERT, not an EXPECT, because the next lines index the vector and would go out of range
    // if a job were missing.
    ASSERT_EQ(reader.Estructuras.size(), 2u);
    const Estructura& opt = *reader.Estructuras[0];
    const Estructura& single = *reader.Estructuras[1];
    EXPECT_EQ(opt.comand.getValue(), " #p B3LYP/6-31G* opt freq\n");
    EXPECT_EQ(opt.jobtitle.getValue(), " opt freq\n");
    EXPECT_EQ(opt.Thermal_Free_Enthalpies.getValue(), -79.778293);
    EXPECT_EQ(opt.scf.getValue(), "-79.8304209466");
    EXPECT_TRUE(opt.normalTerm.getValue());
    // The single point starts afresh: its own route, no title, no thermochemistry.
    EXPECT_EQ(single.comand.getValue(),
              " #p b3lyp 6-311g(d,p) SCRF(smd,solvent=toluene) geom=check guess=read\n");
    EXPECT_EQ(single.jobtitle.getValue(), "");
    EXPECT_TRUE(std::isnan(single.Thermal_Free_Enthalpies.getValue()));
    EXPECT_EQ(single.scf.getValue(), "-79.8583990481");
    EXPECT_EQ(single.listaOrbitales.analyses(), 1);
    // The counter runs over the whole file and does not restart with the second job.
    EXPECT_EQ(reader.lineCounter, 70);
}

TEST(ReadLogGaussian, eachJobStartsItsStepMachinesAfresh) {
    // The first job announces one imaginary frequency and opens a title frame; neither carries
    // over into the second job.
    const std::string text =
        " Initial command:\n"
        " ******    1 imaginary frequencies (negative Signs) ******\n"
        " --------\n"
        " stray title\n"
        "xx Initial command: yy\n"
        " --------\n"
        " Frequencies --  -500.0\n";
    const auto reader = readBytes(text);
    ASSERT_EQ(reader.Estructuras.size(), 2u);
    EXPECT_TRUE(std::isnan(reader.Estructuras[0]->frecNeg.getValue()));
    // The announcement alone sets this flag; the value stays NaN because no frequency line follows
    // within the first job.
    EXPECT_TRUE(reader.Estructuras[0]->frecNeg.Contiene);
    EXPECT_TRUE(std::isnan(reader.Estructuras[1]->frecNeg.getValue()));
    EXPECT_EQ(reader.Estructuras[0]->jobtitle.getValue(), "");
    EXPECT_EQ(reader.Estructuras[1]->jobtitle.getValue(), "");
}

TEST(ReadLogGaussian, linesBeforeTheFirstJobReachNobodyButCount) {
    const auto reader = readBytes(" Temperature   100.0 Kelvin.\n Temperature none\n\n" + kJob);
    ASSERT_EQ(reader.Estructuras.size(), 1u);
    const Estructura& job = *reader.Estructuras[0];
    EXPECT_EQ(job.temp.getValue(), 298.15);
    EXPECT_EQ(job.temp._LineNum, 8);
    EXPECT_EQ(job.jobtitle._LineNum, 6);
}

TEST(ReadLogGaussian, filesWithoutJobsGiveNoStructures) {
    for (const std::string text : {"", "\n", " Temperature   298.150 Kelvin.\n", "no line end"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readBytes(text).Estructuras.empty());
    }
    // An empty file on disk goes through the constructor that takes a path, which the stream cases
    // above do not reach.
    const TempFile empty("");
    const read_log_gaussian reader(empty.path());
    EXPECT_TRUE(reader.Estructuras.empty());
    EXPECT_EQ(reader.text(), "");
}

TEST(ReadLogGaussian, aTitleWithTemperatureInItGivesTheTemperature) {
    // kJob begins with its own start line, so the first job holds nothing but the title-like line,
    // and 350 can only come from there.
    const auto reader = readBytes(" Initial command:\n Temperature 350 K run\n" + kJob);
    EXPECT_EQ(reader.Estructuras[0]->temp.getValue(), 350.0);
    const std::string message = readError(" Initial command:\n Temperature scan\n" + kJob, "t.log");
    EXPECT_EQ(message, "t.log: line 2: no number in line \" Temperature scan\"");
}

TEST(ReadLogGaussian, lfCrlfAndLoneCrReadTheSame) {
    const std::string lf = slurp(dataPath("two_jobs_second_single_point.log"));
    const std::string crlf = slurp(dataPath("crlf_two_jobs_second_single_point.log"));
    // Ties the two fixtures together: if one is edited without the other, this fails first instead
    // of the comparisons below.
    ASSERT_EQ(crlf, replaceAll(lf, "\n", "\r\n"));
    const auto expected = readBytes(lf);
    // Cutting the last one or two bytes removes exactly the final line end, so the last line must
    // be read and counted without one.
    const std::string variants[] = {
        crlf,
        replaceAll(lf, "\n", "\r"),
        lf.substr(0, lf.size() - 1),  // no line end after the last line
        crlf.substr(0, crlf.size() - 2),
    };
    for (const std::string& bytes : variants) {
        const auto reader = readBytes(bytes);
        EXPECT_EQ(reader.text(), expected.text());
        EXPECT_EQ(reader.lineCounter, expected.lineCounter);
        // Whatever ended the line in the file, the stored title ends in a single "\n".
        EXPECT_EQ(reader.Estructuras[0]->jobtitle.getValue(), " opt freq\n");
    }
    const read_log_gaussian fromFile(dataPath("crlf_two_jobs_second_single_point.log"));
    EXPECT_EQ(fromFile.text(), expected.text());
}

TEST(ReadLogGaussian, lineEndsSplitAcrossChunksStillCountOnce) {
    // A CR LF whose CR closes the first chunk the reader reads (64 KiB now; 1 MiB covers a
    // larger chunk), then a line longer than a chunk, then lone CRs.
    for (const std::size_t chunk : {std::size_t{1} << 16, std::size_t{1} << 20}) {
        SCOPED_TRACE(chunk);
        std::string bytes = " Initial command:\r\n";
        // The start line takes 19 bytes, the filler chunk - 1 - 19, and the CR then lands at index
        // chunk - 1, the last byte of the chunk. Its LF is the first byte of the next one.
        bytes += std::string(chunk - 1 - bytes.size(), 'x') + "\r";
        bytes += "\n --------\r\n ts title\r\n --------\r\n";
        // This line spans more than three chunks, and its marker comes only at the end, so the
        // pieces must be joined before the line is offered.
        bytes += " " + std::string(3 * chunk, 'y') + " Temperature 300.0\r";
        bytes += "\r Sum of electronic and thermal Free Energies= -1.5";
        const TempFile file(bytes);
        const read_log_gaussian reader(file.path());
        ASSERT_EQ(reader.Estructuras.size(), 1u);
        const Estructura& job = *reader.Estructuras[0];
        EXPECT_EQ(job.jobtitle.getValue(), " ts title\n");
        EXPECT_EQ(job.jobtitle._LineNum, 4);
        EXPECT_EQ(job.temp.getValue(), 300.0);
        EXPECT_EQ(job.temp._LineNum, 6);
        EXPECT_EQ(job.Thermal_Free_Enthalpies._LineNum, 8);
        EXPECT_EQ(reader.lineCounter, 8);
    }
}

// The reader looks for the byte pairs of the markers its recognisers wait for a chunk at a
// time; a pair, or a frame's run of hyphens, cut by the end of the first 64 KiB chunk must
// still bring its line to them. Each case starts at every offset within 24 bytes before the
// end of the chunk, with LF and with CR LF line ends, and must read as the plain scan does.
TEST(ReadLogGaussian, markersCutByTheChunkEndReadAsThePlainScanReadsThem) {
    // Must equal the size of the reader's first chunk. With another value the cases would still
    // pass, but no marker would be cut any more.
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"job start", " Initial command:\n --------\n new job\n --------\n"},
        {"title frame", " --------\n ts title\n --------\n"},
        {"temperature", " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"},
        {"checkpoint (rare byte)", " %chk=ts.chk\n"},
        {"scf", " SCF Done:  E(RB3LYP) =  -79.8270694294     A.U. after   10 cycles\n"},
        {"eigenvalues",
         "     Population analysis using the SCF density.\n"
         " Alpha  occ. eigenvalues --  -10.1 -0.5\n"},
        {"frequency",
         " ******    1 imaginary frequencies (negative Signs) ******\n"
         " Frequencies --  -1791.1825                41.1174\n"},
    };
    for (const auto& c : cases) {
        for (const bool crlf : {false, true}) {
            // Moves the start of the text one byte at a time, so that the chunk end falls at a
            // different place in the marker on each pass.
            for (std::size_t before = 1; before <= 24; ++before) {
                SCOPED_TRACE(std::string(c.name) + (crlf ? ", CR LF, " : ", LF, ") +
                             std::to_string(before) + " bytes before the chunk end");
                const std::string head = crlf ? " Initial command:\r\n" : " Initial command:\n";
                const std::string end = crlf ? "\r\n" : "\n";
                const std::string text = crlf ? replaceAll(c.text, "\n", "\r\n") : c.text;
                // Head, filler and line end add up to kChunk - before bytes, so the text starts
                // exactly `before` bytes ahead of the chunk end. For before = 1 with LF that is 18
                // + 65516 + 1 = 65535 bytes, and only the first byte of the text is still in the
                // chunk.
                std::string bytes =
                    head + std::string(kChunk - before - head.size() - end.size(), 'x') + end;
                // The added line gives the reader something to recognise after the cut, so a scan
                // that loses its place there shows up as a difference.
                bytes += text + " Normal termination of Gaussian 16\n";
                const auto reader = readBytes(bytes);
                const auto plain = testing::plainScan(bytes);
                // The number of jobs is taken from the plain scan, since the "job start" case has
                // two and the others one. It must agree before the loop indexes both lists.
                ASSERT_EQ(reader.Estructuras.size(), plain.size());
                for (std::size_t job = 0; job < plain.size(); ++job)
                    EXPECT_EQ(testing::describe(*reader.Estructuras[job]),
                              testing::describe(*plain[job]));
            }
        }
    }
}

// The post-SCF energies come on the lines " E2" starts; a line with ") =" but no " E2", any such
// line in a plain DFT job, and an "SCF Done:" line without its "=" are brought to no recogniser,
// and the plain scan must take them nowhere either (found by fuzzing: an SCF line broken after
// "E(UB").
TEST(ReadLogGaussian, postScfEnergyLinesAreTheOnesTheirBytePairBrings) {
    // The SCF line is broken before its "=", and the second line has ") =" without " E2". Only the
    // third line starts with " E2", while " Sum (x) =" has the right ending but the wrong start.
    const std::string energies =
        " SCF Done:  E(UB\n"
        "+HF-LYP) =  -79.1826968253     A.U. after   13 cycles\n"
        " E2 =    -0.2345678901D+00 EUMP2 =    -0.79417264715D+02\n"
        " Sum (x) =  1.0\n"
        " Normal termination of Gaussian 16\n";
    // The same lines are read under two routes, so a difference in the result can only come from
    // the method named in the route.
    for (const std::string route : {" # mp2/6-31g(d)\n", " # b3lyp/6-31g(d)\n"}) {
        SCOPED_TRACE(route);
        const std::string bytes = " Initial command:\n ----------\n" + route +
                                  " ----------\n Charge =  0 Multiplicity = 2\n" + energies;
        const auto reader = readBytes(bytes);
        const auto plain = testing::plainScan(bytes);
        ASSERT_EQ(reader.Estructuras.size(), 1u);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(testing::describe(*reader.Estructuras[0]), testing::describe(*plain[0]));
        const bool mp2 = route.find("mp2") != std::string::npos;
        EXPECT_EQ(reader.Estructuras[0]->energies._LineNum,
                  mp2 ? std::optional<long long>{8} : std::nullopt);
    }
}

TEST(ReadLogGaussian, aFailureInALaterJobFailsTheWholeReadWithItsLine) {
    const std::string text = kJob + kJob + " Sum of electronic and zero-point Energies= ???\n";
    const TempFile file(text);
    try {
        read_log_gaussian reader(file.path());
        FAIL() << "read succeeded";
    } catch (const ReadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  file.path() +
                      ": line 13: no number in line \" Sum of electronic and "
                      "zero-point Energies= ???\"");
    }
}

TEST(ReadLogGaussian, reportsFilesThatCannotBeRead) {
    const std::string missing = dataPath("no-such-file.log");
    try {
        read_log_gaussian reader(missing);
        FAIL() << "read succeeded";
    } catch (const ReadError& error) {
        // The part after "cannot open: " is the system's own wording for a missing file.
        EXPECT_EQ(std::string(error.what()), missing + ": cannot open: No such file or directory");
    }
    try {
        // A folder exists, so it must be told apart from a missing file; the message says what it
        // is instead of "cannot open".
        read_log_gaussian reader(KINETRA_TEST_DATA);
        FAIL() << "read succeeded";
    } catch (const ReadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(KINETRA_TEST_DATA), std::string::npos) << message;
        EXPECT_NE(message.find("is not a regular file (it is a folder)"), std::string::npos)
            << message;
    }
}

TEST(ReadLogGaussian, refusesInvalidUtf8WithLineAndColumn) {
    // Columns count bytes from 1: in " caf\xe9" the space is column 1 and the bad byte column 5.
    // For a bad sequence the byte named is its first one, even where only the second makes it
    // invalid, as in \xed\xa0\x80, which would be the surrogate U+D800.
    const struct {
        const char* name;
        std::string line;
        const char* where;  // nullptr: valid
    } cases[] = {
        {"two, three and four bytes", " \xc3\x85ngstr\xc3\xb6m \xe2\x82\xac \xf0\x9f\x98\x80\n",
         nullptr},
        {"latin-1 byte", " caf\xe9\n", "line 3: not valid UTF-8 (byte 0xe9 at column 5)"},
        {"overlong slash", " \xc0\xaf\n", "line 3: not valid UTF-8 (byte 0xc0 at column 2)"},
        {"surrogate", " \xed\xa0\x80\n", "line 3: not valid UTF-8 (byte 0xed at column 2)"},
        {"past U+10FFFF", " \xf4\x90\x80\x80\n", "line 3: not valid UTF-8 (byte 0xf4 at column 2)"},
        {"cut by the line end", " \xe2\x82\n\xac\n",
         "line 3: not valid UTF-8 (byte 0xe2 at column 2)"},
        {"stray continuation", "\x80\n", "line 3: not valid UTF-8 (byte 0x80 at column 1)"},
        {"cut by a space", "\xf0\x9f\x98 \n", "line 3: not valid UTF-8 (byte 0xf0 at column 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Before any job too: the whole file must decode.
        const std::string text = "\n\n" + c.line + kJob;
        if (c.where == nullptr) {
            EXPECT_EQ(readBytes(text).Estructuras.size(), 1u);
        } else {
            EXPECT_EQ(readError(text, "u.log"), std::string("u.log: ") + c.where);
        }
    }
    EXPECT_EQ(readError(kJob + "\xf0\x9f\x98", "u.log"),
              "u.log: line 7: not valid UTF-8 (byte 0xf0 at column 1)");
}

TEST(ReadLogGaussian, windowsBuildsStartJobsAtEnteringLink1) {
    const read_log_gaussian reader(dataPath("windows_build_b2plyp.log"));
    ASSERT_EQ(reader.Estructuras.size(), 1u);
    const Estructura& job = *reader.Estructuras[0];
    EXPECT_EQ(job.comand.getValue(), " #p b2plyp/3-21g geom=connectivity\n");
    EXPECT_EQ(job.scf.getValue(), "-40.1856263435");
    // Compared with a string because the multiplicity is kept as text, as the SCF energy is.
    EXPECT_EQ(job.chargeMultiplicity.Multiplicity(), "1");
    EXPECT_TRUE(job.normalTerm.getValue());
    EXPECT_EQ(job.chkPointFil._LineNum, 76);
}

TEST(ReadLogGaussian, enteringLink1StartsJobsOnlyBeforeAnyInitialCommand) {
    // Dropping the first 18 bytes of kJob removes its "Initial command:" line, which leaves the
    // Link 1 line as the only thing that can start this job.
    const std::string windowsJob =
        " Entering Link 1 = C:\\G09W\\l1.exe PID=     20588.\n" + kJob.substr(18);
    // Has both markers, as two separate lines. The Link 1 line must not start a second job, or
    // each Linux output would count double.
    const std::string linuxJob =
        " Initial command:\n /opt/g09/l1.exe \"Gau-1.inp\"\n"
        " Entering Link 1 = /opt/g09/l1.exe PID=       835.\n" +
        kJob.substr(18);
    // Once an "Initial command:" line has been seen, Link 1 lines start nothing for the rest of
    // the file. So Windows then Linux gives 2, not 3, and Linux then Windows gives 1. The last
    // case has both markers in one line, which must start one job and also switch the rule.
    const struct {
        const char* name;
        std::string text;
        std::size_t jobs;
    } cases[] = {
        {"two windows jobs", windowsJob + windowsJob, 2},
        {"windows then linux", windowsJob + linuxJob, 2},
        {"linux then windows-like lines", linuxJob + windowsJob, 1},
        {"linux jobs", linuxJob + linuxJob, 2},
        {"link 1 inside an initial command line",
         " Initial command: Entering Link 1 = x\n" + windowsJob, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reader = readBytes(c.text);
        ASSERT_EQ(reader.Estructuras.size(), c.jobs);
        // The last job must have read its own temperature, which shows that it was started before
        // its lines came and not after them.
        EXPECT_EQ(reader.Estructuras.back()->temp.getValue(), 298.15);
    }
}

TEST(ReadLogGaussian, scfLinesWithOneSpaceAfterEqualsRead) {
    const read_log_gaussian reader(dataPath("scf_one_space_h_cbsqb3.log"));
    ASSERT_EQ(reader.Estructuras.size(), 1u);
    // The energy is compared as text, so the trailing zero must survive; a double would have lost
    // it.
    EXPECT_EQ(reader.Estructuras[0]->scf.getValue(), "-0.499817915630");
}

TEST(ReadLogGaussian, textNumbersEachStructureAndRulesItOff) {
    const auto reader = readBytes(kJob + kJob);
    // The title keeps its own line end, hence the empty line after it. The free energy prints in
    // its shortest form, -96.28005 for -96.280050, and a job without a normal termination line
    // prints "Error termination".
    const std::string job =
        "Job Title:  ts title\n\nTemperature: 298.15K\n"
        "Sum of electronic and thermal Free Energies: -96.28005\nError termination\n";
    const std::string expected =
        "0 " + job + "\n--------------------\n" + "1 " + job + "\n--------------------\n";
    EXPECT_EQ(reader.text(), expected);
    // writeText must give the same bytes as text(), so the two can stand in for each other.
    std::ostringstream written;
    reader.writeText(written);
    EXPECT_EQ(written.str(), expected);
}

TEST(ReadLogGaussian, handsExtraDescriptorsToEveryStructure) {
    const std::string text = kJob + " Zero-point correction=   0.063681 (Hartree/Particle)\n" +
                             kJob + " Zero-point correction=   0.5\n";
    std::istringstream in(text);
    // The extras follow the 19 built-in recognisers: the vector's entries come first, at index 19,
    // and the single one last, at index 20, although it is passed first.
    const read_log_gaussian reader(in, "x.log", AtributoString("Zero-point correction=", ""),
                                   std::vector<AtributoString>{AtributoString("Pressure", "")});
    ASSERT_EQ(reader.Estructuras.size(), 2u);
    for (const auto& structure : reader.Estructuras) ASSERT_EQ(structure->Atributos.size(), 21u);
    // The extra takes the first number of the line its marker is in, not the number after the
    // marker. "Pressure" shares its line with the temperature, so the value is 298.15 and not 1.0.
    EXPECT_EQ(reader.Estructuras[0]->Atributos[19]->getValue(), 298.15);  // Pressure line
    // The text form is the marker, " = " and the value. The marker here ends in "=" itself, hence
    // the two equals signs.
    EXPECT_EQ(reader.Estructuras[0]->Atributos[20]->text(), "Zero-point correction= = 0.063681");
    EXPECT_EQ(reader.Estructuras[1]->Atributos[20]->getValue(), 0.5);

    // The first stream has been read to its end, so the second read needs a new one.
    std::istringstream again(text);
    // No vector is passed this time, so the single extra moves up to index 19. With "x" as its
    // second argument instead of an empty string, its text form is empty.
    const read_log_gaussian silent(again, "x.log", AtributoString("Zero-point correction=", "x"));
    EXPECT_EQ(silent.Estructuras[0]->Atributos[19]->text(), "");
}

}  // namespace
}  // namespace kinetra
