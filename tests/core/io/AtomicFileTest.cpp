// SPDX-License-Identifier: MIT
// The one file writer: whole or not at all, links followed, permissions kept, reasons named.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "io/AtomicFile.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

// Writes files with writeFileAtomically in a folder made for the running test, then checks
// contents, links, permissions and the number of folder entries. SetUp clears and creates the
// folder and TearDown removes it, so the counts from entries() start at zero. Tests of refused
// writes go through failure(), which turns the expected WriteError into its message.
class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kinetra-atomic-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A reused process id could meet the folder of a run that was killed, and its files would
        // upset entries().
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // A file that cannot be opened reads as an empty string, so the checks compare with text that
    // is not empty.
    static std::string content(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Only the files the test made: no temporary file left beside them.
    std::size_t entries() const {
        // The empty braces become the end iterator. Links count as entries themselves, even when
        // their target is missing.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
    }
    std::string failure(const std::string& target, std::string_view text) {
        try {
            writeFileAtomically(target, text);
        } catch (const WriteError& e) {
            return e.what();
        }
        // Reached when nothing was thrown. An exception of another type passes through and fails
        // the test by itself.
        ADD_FAILURE() << "no WriteError for " << target;
        return {};
    }

    fs::path folder_;
};

TEST_F(AtomicFile, replacesTheWholeFileAndKeepsItsPermissions) {
    const std::string report = path("report.txt");
    writeFileAtomically(report, "first\n");
    EXPECT_EQ(content(report), "first\n");
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this is 0644, the mode of an ordinarily created file.
    EXPECT_EQ(fs::status(report).permissions(), fs::perms(0666 & ~mask));

    fs::permissions(report, fs::perms(0640));
    writeFileAtomically(report, "second, longer\n");
    EXPECT_EQ(content(report), "second, longer\n");
    EXPECT_EQ(fs::status(report).permissions(), fs::perms(0640));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFile, followsLinksSoTheLinkStays) {
    writeFileAtomically(path("target.txt"), "old");
    // This link is relative and must be resolved against its own folder, not the working
    // directory; the next one is absolute.
    fs::create_symlink("target.txt", path("link.txt"));
    fs::create_symlink(path("link.txt"), path("link-to-link.txt"));
    writeFileAtomically(path("link-to-link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_TRUE(fs::is_symlink(path("link-to-link.txt")));
    EXPECT_EQ(content(path("target.txt")), "new");

    // The final target does not exist yet, so the write has to create it beside the link.
    fs::create_symlink("made-by-the-write.txt", path("dangling.txt"));
    writeFileAtomically(path("dangling.txt"), "created");
    EXPECT_EQ(content(path("made-by-the-write.txt")), "created");
    EXPECT_TRUE(fs::is_symlink(path("dangling.txt")));
}

TEST_F(AtomicFile, failuresNameTheReasonAndLeaveTheOldFile) {
    fs::create_symlink("loop-b", path("loop-a"));
    fs::create_symlink("loop-a", path("loop-b"));
    fs::create_directory(path("folder"));
    const struct {
        std::string target;
        const char* reason;
    } cases[] = {
        {path("loop-a"), "too many levels of symbolic links"},
        {path("missing/report.txt"), "No such file or directory"},
        {path("folder"), "it is not a regular file"},
        {"", "no file name was given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string message = failure(c.target, "text");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(message.rfind("Cannot write " + c.target + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // The two looping links and the folder remain; a fourth entry would be a leftover temporary
    // file.
    EXPECT_EQ(entries(), 3u);
}

TEST_F(AtomicFile, aWriteThatStopsShortLeavesTheEarlierFileWhole) {
    // A file-size limit makes write() stop part way, as a full disk does.
    const std::string report = path("report.txt");
    writeFileAtomically(report, "earlier report\n");
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Ignored, it lets write() fail with an error number
    // instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowering the soft limit alone lets the process raise it again afterwards.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string message = failure(report, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The handler returns after the limit is lifted, and both are back before the checks can print
    // anything.
    std::signal(SIGXFSZ, oldHandler);
    // A short write sets no error number, so the reason has to come from the call that really
    // failed.
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(message.find("Unknown error"), std::string::npos);
    EXPECT_EQ(content(report), "earlier report\n");
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace kinetra
