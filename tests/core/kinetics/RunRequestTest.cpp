// SPDX-License-Identifier: MIT
// The run request: which job a file gives, the names species go by, and the run it builds.

#include <gtest/gtest.h>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "kinetics/RunHistory.h"
#include "kinetics/RunRequest.h"

namespace kinetra {
namespace {

using testing::dataPath;

// Checks how a run is put together from files: which job of a file is taken, what each species is
// called, what a fresh run starts with, and in what order a history tells its observers. The empty
// structures made here stand in where only identity matters, since each one is a separate object
// whose pointer can be compared. Real files are loaded for the failures and for the transition
// state.
std::vector<EstructuraPtr> jobs(std::size_t count) {
    std::vector<EstructuraPtr> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(std::make_shared<const Estructura>());
    return out;
}

// Jobs are counted from 0, so the last of three is job 2 and asking for job 3 is already one past
// the end.
TEST(RunRequest, aFileGivesItsOnlyOrLastJobUnlessOneIsNamed) {
    const auto three = jobs(3);
    EXPECT_EQ(chooseSpecies(three, "f.log", std::nullopt).structure, three[2]);
    EXPECT_EQ(chooseSpecies(three, "f.log", std::nullopt).job, 2u);
    EXPECT_EQ(chooseSpecies(three, "f.log", 0).structure, three[0]);
    EXPECT_EQ(chooseSpecies(jobs(1), "f.log", std::nullopt).job, 0u);
    // The exception is caught by hand because its exact text is checked too; FAIL covers the case
    // where nothing is thrown.
    try {
        chooseSpecies(three, "f.log", 3);
        FAIL() << "no JobNotFound";
    } catch (const JobNotFound& e) {
        EXPECT_STREQ(e.what(), "f.log: no job 3 (the file holds 3 jobs, counted from 0)");
    }
    // An empty job list and a file that holds no job are both JobNotFound, while a file that is
    // not there is a ReadError.
    EXPECT_THROW(chooseSpecies({}, "empty.log", std::nullopt), JobNotFound);
    EXPECT_THROW(loadSpecies(dataPath("gui/no_job.log")), JobNotFound);
    EXPECT_THROW(loadSpecies(dataPath("no_such_file.log")), ReadError);
}

// A name grows leftwards by folders only until it differs from the others. The same job of the
// same file in two roles keeps one short name, even when one path is spelled with a leading "./",
// and the job number is added only when two jobs of one file must be told apart.
TEST(RunRequest, displayNamesTellSpeciesOfOneFileNameApart) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::size_t>> files;  // React-1 onwards
        std::vector<std::string> shown;
    } cases[] = {
        {"distinct names", {{"a/ch4.out", 0}, {"b/nh2.out", 0}}, {"ch4.out", "nh2.out"}},
        {"five freq.out",
         {{"d/ch4/freq.out", 0},
          {"d/nh2/freq.out", 0},
          {"d/ts1/freq.out", 0},
          {"d/ch3/freq.out", 0},
          {"d/nh3/freq.out", 0}},
         {"ch4/freq.out", "nh2/freq.out", "ts1/freq.out", "ch3/freq.out", "nh3/freq.out"}},
        {"deeper tails",
         {{"x/run/freq.out", 0}, {"y/run/freq.out", 0}, {"freq.out", 0}},
         {"x/run/freq.out", "y/run/freq.out", "freq.out"}},
        {"one file in two roles", {{"a/nh2.out", 0}, {"./a/nh2.out", 0}}, {"nh2.out", "nh2.out"}},
        {"two jobs of one file", {{"two.log", 0}, {"two.log", 1}}, {"two.log:0", "two.log:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunRequest request;
        for (std::size_t i = 0; i < c.files.size(); ++i)
            request.species[i] =
                Species{std::make_shared<const Estructura>(), c.files[i].first, c.files[i].second};
        const auto names = displayNames(request);
        // All five roles are compared, so a role without a species must come back as an empty
        // name.
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(names[i], i < c.shown.size() ? c.shown[i] : "") << "role " << i;
    }
}

TEST(RunRequest, buildsTheRunWithTheWindowDefaults) {
    RunRequest request;
    // An empty request has no transition state and is refused; adding that one species is enough
    // to build the run.
    EXPECT_THROW(makeRun(request), exception_tunnel);
    request[Role::TransitionState] = loadSpecies(dataPath("s1_ts1_freq.out"));
    const auto run = makeRun(request);
    EXPECT_EQ(run->title, "Title");
    EXPECT_EQ(run->degeneracy, 1.0);
    EXPECT_EQ(run->radius_1, 0.0);
    EXPECT_EQ(run->frequency_negative, -1791.1825);  // as the file prints it
    EXPECT_EQ(run->trasition_rate, request.structure(Role::TransitionState));
    EXPECT_FALSE(run->ejecutable);
}

TEST(RunHistory, tellsObserversOfEachRunInOrderUntilTheyLeave) {
    RunHistory history;
    std::vector<std::string> told;
    const int first = history.subscribe([&](const HistoryEntry& e, std::size_t i) {
        told.push_back("a" + std::to_string(i) + e.names[0]);
    });
    history.subscribe([&](const HistoryEntry&, std::size_t i) {
        told.push_back("b" + std::to_string(i));
        // Subscribing while being told waits for the next run.
        if (i == 0)
            history.subscribe([&](const HistoryEntry&, std::size_t j) {
                told.push_back("c" + std::to_string(j));
            });
    });
    HistoryEntry entry;
    entry.names[0] = "x";
    history.append(std::move(entry));
    history.unsubscribe(first);
    history.append({});
    // The first append tells a and b, and b adds c too late to hear it. With a gone, the second
    // append tells b and then c, both with index 1.
    EXPECT_EQ(told, (std::vector<std::string>{"a0x", "b0", "b1", "c1"}));
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].names[0], "x");
}

}  // namespace
}  // namespace kinetra
