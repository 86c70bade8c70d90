// SPDX-License-Identifier: MIT
// What the reader refuses before it fills memory or blocks: a line no output has, more jobs than
// any output holds, and paths that are not regular files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ReaderTestSupport.h"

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

TEST(InputLimits, moreThanAHundredThousandJobsAreRefusedAtTheFirstOneTooMany) {
    std::string jobs;
    for (int i = 0; i < 100001; ++i) jobs += " Initial command:\n";
    EXPECT_EQ(readError(jobs, "many.log"),
              "many.log: line 100001: more than 100,000 jobs: no Gaussian output holds so many");
    jobs.resize(jobs.size() - 18);  // one job fewer
    EXPECT_EQ(testing::readBytes(jobs).Estructuras.size(), 100000u);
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            read_log_gaussian reader(c.path);  // a FIFO would block here if it were opened
            ADD_FAILURE() << "no ReadError";
        } catch (const ReadError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + " is not a regular file (it is " + c.kind +
                                                 "): choose a Gaussian output file");
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kinetra
