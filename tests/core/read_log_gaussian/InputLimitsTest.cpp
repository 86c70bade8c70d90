// SPDX-License-Identifier: MIT
// What the reader refuses before it fills memory or blocks: a line no output has, more jobs than
// any output holds, and paths that are not regular files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "ReaderTestSupport.h"
#include "read/ReadJobs.h"
#include "read_orca/ReadOrca.h"

namespace kinetra {
namespace {

using testing::readError;

TEST(InputLimits, aLineOfMoreThan16MiBEndsTheReadNamingTheLine) {
    const std::string longLine(std::size_t{17} << 20, 'x');
    const std::string message = readError(" Initial command:\n" + longLine + "\n", "big.log");
    EXPECT_EQ(message, "big.log: line 2: a line longer than 16 MiB: this is not a Gaussian output");
    // Just under the bound is a line like any other.
    std::string fits(std::size_t{8} << 20, 'x');
    EXPECT_EQ(testing::readBytes(" Initial command:\n" + fits + "\n").Estructuras.size(), 1u);
}

// The limit comes in as a read option, so three jobs show the rule a 100,001-job file showed.
TEST(InputLimits, theJobPastTheLimitIsRefusedAtItsFirstLine) {
    const ReadLimits three{3};
    const auto read = [&three](const std::string& bytes) {
        std::istringstream in(bytes);
        return read_log_gaussian(in, "many.log", std::nullopt, std::nullopt, three);
    };
    const std::string job = " Initial command:\n a line\n";
    EXPECT_EQ(read(job + job + job).Estructuras.size(), 3u);
    try {
        read(job + job + job + job);
        ADD_FAILURE() << "no ReadError";
    } catch (const ReadError& e) {
        EXPECT_STREQ(e.what(),
                     "many.log: line 7: more than 3 jobs: no Gaussian output holds so many");
    }
    // The default limit, as the message words it.
    EXPECT_EQ(kMaxJobs, 100000u);
    EXPECT_EQ(tooManyJobs(kMaxJobs, SourceProgram::Gaussian),
              "more than 100,000 jobs: no Gaussian output holds so many");
    EXPECT_EQ(tooManyJobs(1234567, SourceProgram::Orca),
              "more than 1,234,567 jobs: no ORCA output holds so many");
}

TEST(InputLimits, onlyRegularFilesAreRead) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("kinetra-limits-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string fifo = (folder / "pipe.log").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* kind;
    } cases[] = {{fifo, "a FIFO"}, {folder.string(), "a folder"}, {"/dev/zero", "a device"}};
    // Each entry names the program it reads; the dispatch, which has not looked yet, names both.
    const struct {
        const char* entry;
        std::function<void(const std::string&)> read;
        const char* wanted;
    } entries[] = {
        {"read_log_gaussian", [](const std::string& p) { read_log_gaussian reader(p); },
         "a Gaussian output file"},
        {"readOrca", [](const std::string& p) { readOrca(p); }, "an ORCA output file"},
        {"readJobs", [](const std::string& p) { readJobs(p); },
         "a Gaussian, ORCA, Q-Chem, Psi4 or Molpro output file"},
    };
    for (const auto& e : entries) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(e.entry) + " " + c.path);
            try {
                e.read(c.path);  // a FIFO would block here if it were opened
                ADD_FAILURE() << "no ReadError";
            } catch (const ReadError& error) {
                EXPECT_EQ(std::string(error.what()), c.path + " is not a regular file (it is " +
                                                         c.kind + "): choose " + e.wanted);
            }
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kinetra
