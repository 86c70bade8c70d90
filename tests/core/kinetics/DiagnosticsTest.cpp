// SPDX-License-Identifier: MIT
// The findings of a run: each on the smallest job that shows it, none on the real steps that
// are sound, and never a change to the run's numbers.

#include <gtest/gtest.h>

#include <algorithm>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "JobLines.h"
#include "kinetics/Diagnostics.h"
#include "report/RunText.h"

namespace kinetra {
namespace {

using testing::dataPath;

using testing::job;
using testing::JobLines;

// Feeds recorded Gaussian files and generated jobs to computeRun and checks the findings that come
// back beside the run. A RunRequest assigns species to roles: step() fills it from recorded files,
// while syntheticStep() builds a sound base from which most tests change one part. The outcome
// holds the run, its findings and any error message, and codes() and has() reduce the findings to
// what a test compares.
Species realFile(const std::string& name) { return loadSpecies(dataPath(name)); }

// Keeps order and duplicates, so comparing with an empty list proves that there are no findings
// and prints the codes when there are.
std::vector<std::string> codes(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.code);
    return out;
}

// Code and severity must match in the same finding. The role is not looked at.
bool has(const std::vector<Finding>& findings, const std::string& code, Severity severity) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const Finding& f) { return f.code == code && f.severity == severity; });
}

RunRequest step(std::initializer_list<std::pair<Role, const char*>> files) {
    RunRequest request;
    // Roles that are not listed stay empty, which is how a step with a single reactant or product
    // is written.
    for (const auto& [role, file] : files) request[role] = realFile(file);
    return request;
}

RunRequest s1() {
    return step({{Role::React1, "s1_ch4_freq.out"},
                 {Role::React2, "s1_nh2_freq.out"},
                 {Role::TransitionState, "s1_ts1_freq.out"},
                 {Role::Product1, "s1_ch3_freq.out"},
                 {Role::Product2, "s1_nh3_freq.out"}});
}

// A minimal sound step: the transition state 10 kcal/mol above the reactant, the product 5
// below, one imaginary frequency; each test spoils one thing.
RunRequest syntheticStep() {
    RunRequest request;
    request[Role::React1] = job({.zpe = -40.0}, "r.log");
    // Energies are in hartree and 627.5095 converts from kcal/mol: 10 / 627.5095 is 0.015936, so
    // the transition state lies at -39.984064.
    request[Role::TransitionState] = job(
        {.imaginaryCount = 1, .firstFrequency = -1500.0, .zpe = -40.0 + 10 / 627.5095}, "ts.log");
    // 5 / 627.5095 is 0.007968, which puts the product at -40.007968. The forward barrier is then
    // 10 kcal/mol and the reverse one 15, both positive as the Eckart step requires.
    request[Role::Product1] = job({.zpe = -40.0 - 5 / 627.5095}, "p.log");
    return request;
}

TEST(Diagnostics, soundRealStepsGiveNoFinding) {
    const RunRequest steps[] = {
        s1(),
        step({{Role::React1, "s2_c2h6_freq.out"},
              {Role::React2, "s1_nh2_freq.out"},
              {Role::TransitionState, "s2_ts2_freq.out"},
              {Role::Product1, "s2_c2h5_freq.out"},
              {Role::Product2, "s1_nh3_freq.out"}}),
        step({{Role::React1, "s6_nh2_freq.out"},
              {Role::React2, "s6_n2h3_freq.out"},
              {Role::TransitionState, "s6_ts_triplet_freq.out"},
              {Role::Product1, "s6_nh_freq.out"},
              {Role::Product2, "s6_n2h4_freq.out"}}),
    };
    for (const auto& request : steps) {
        SCOPED_TRACE(request[Role::TransitionState]->file);
        const RunOutcome outcome = computeRun(request);
        EXPECT_TRUE(outcome.produced());
        EXPECT_EQ(codes(outcome.findings), std::vector<std::string>{});
    }
    // The base step must be free of findings itself, otherwise the tests below could not tie a
    // finding to the part they spoil.
    EXPECT_EQ(codes(computeRun(syntheticStep()).findings), std::vector<std::string>{});
}

TEST(Diagnostics, compositeStepWithAnImaginaryProductWarnsAndKeepsItsTexts) {
    // H + C2H4 -> C2H5 at CBS-QB3: the product file has one imaginary frequency.
    const RunRequest request = step({{Role::React1, "scf_one_space_h_cbsqb3.log"},
                                     {Role::React2, "s4_ethene_cbsqb3.log"},
                                     {Role::TransitionState, "s4_ts_cbsqb3.log"},
                                     {Role::Product1, "s4_ethyl_cbsqb3_one_imaginary.log"}});
    const RunOutcome outcome = computeRun(request);
    ASSERT_TRUE(outcome.produced());
    // Both findings are warnings, so the run still produces its result.
    EXPECT_FALSE(hasErrors(outcome.findings));
    EXPECT_TRUE(has(outcome.findings, "imaginary-in-minimum", Severity::Warning));
    EXPECT_TRUE(has(outcome.findings, "composite-method", Severity::Warning));
    // The same texts as a run built without any checking.
    auto plain = makeRun(request);
    // makeRun only prepares the run and needs this explicit call; computeRun has already run its
    // own.
    plain->run();
    // Equal texts show that the findings sit beside the result and do not alter it.
    EXPECT_EQ(reportBlock(*outcome.run), reportBlock(*plain));
    EXPECT_EQ(firstPanelBlock(*outcome.run), firstPanelBlock(*plain));
}

TEST(Diagnostics, inputFindingsNameTheirRoleAndSeverity) {
    const struct {
        const char* name;
        // The role whose job is replaced. It can differ from the role that the finding names.
        Role role;
        JobLines lines;
        const char* code;
        Severity severity;
        // The temperature row changes React-1 but expects Product-1, the role the run takes its
        // temperature from. A difference in level of theory belongs to the step as a whole and
        // names no role.
        std::optional<Role> findingRole;
    } cases[] = {
        {"minimum as transition state",
         Role::TransitionState,
         {},
         "ts-imaginary-count",
         Severity::Error,
         Role::TransitionState},
        {"two imaginary frequencies",
         Role::TransitionState,
         {.imaginaryCount = 2, .firstFrequency = -900.0},
         "ts-imaginary-count",
         Severity::Error,
         Role::TransitionState},
        {"announced but positive",
         Role::TransitionState,
         {.imaginaryCount = 1, .firstFrequency = 9.2171},
         "ts-imaginary-count",
         Severity::Error,
         Role::TransitionState},
        {"imaginary product",
         Role::Product1,
         {.imaginaryCount = 1, .firstFrequency = -114.6, .zpe = -40.0 - 5 / 627.5095},
         "imaginary-in-minimum",
         Severity::Warning,
         Role::Product1},
        {"no thermochemistry",
         Role::React1,
         {.thermochemistry = false},
         "missing-value",
         Severity::Error,
         Role::React1},
        {"unfinished job",
         Role::React1,
         {.zpe = -40.0, .normalEnd = false},
         "abnormal-termination",
         Severity::Warning,
         Role::React1},
        {"composite method",
         Role::React1,
         {.route = "# cbs-qb3 geom=connectivity", .zpe = -40.0},
         "composite-method",
         Severity::Warning,
         Role::React1},
        {"other temperature",
         Role::React1,
         {.temperature = 310.0, .zpe = -40.0},
         "temperature-mismatch",
         Severity::Warning,
         Role::Product1},
        {"other level",
         Role::React1,
         {.route = "#p freq m062x/def2tzvp", .zpe = -40.0},
         "level-of-theory",
         Severity::Warning,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunRequest request = syntheticStep();
        // The whole species is replaced, so rows that must keep the reactant's energy repeat
        // -40.0. In the row with 9.2171 the file announces one imaginary frequency, but the value
        // is positive and the finding is still expected.
        request[c.role] = job(c.lines, "odd.log");
        const auto findings = computeRun(request).findings;
        // A spoiled job may cause further findings, so the expected one is looked up by its code.
        const auto found = std::find_if(findings.begin(), findings.end(),
                                        [&](const Finding& f) { return f.code == c.code; });
        // Fatal, because the iterator is dereferenced next.
        ASSERT_NE(found, findings.end()) << ::testing::PrintToString(codes(findings));
        EXPECT_EQ(found->severity, c.severity);
        EXPECT_EQ(found->role, c.findingRole);
        // A finding is shown as one line, so its message must not contain a line break.
        EXPECT_EQ(found->message.find('\n'), std::string::npos);
    }
}

TEST(Diagnostics, openAndClosedShellsOfOneMethodAreOneLevel) {
    RunRequest request = syntheticStep();
    // The route differs in letter case, print level and the open-shell prefix u; the product's
    // adds ro and an iop option. None of these makes another level of theory.
    request[Role::React2] = job({.route = "#P freq ub3lyp/6-31g(d)", .zpe = -1.0}, "r2.log");
    request[Role::Product1] = job({.route = "#N freq rob3lyp/6-31g(d) iop(7/33=1)"}, "p.log");
    // checkRequest looks at the input without computing a run, so the energies of these jobs need
    // not fit together.
    EXPECT_FALSE(has(checkRequest(request), "level-of-theory", Severity::Warning));
}

TEST(Diagnostics, missingValueNamesTheLineAndAsksForAFrequencyJob) {
    RunRequest request = syntheticStep();
    request[Role::React2] = realFile("s8_h_atom_single_point.log");  // no thermochemistry at all
    const RunOutcome outcome = computeRun(request);
    EXPECT_FALSE(outcome.produced());
    // The missing value has to come first in the list, ahead of anything that follows from it.
    const auto& f = outcome.findings.front();
    EXPECT_EQ(f.code, "missing-value");
    EXPECT_EQ(f.role, Role::React2);
    // The message quotes the label as Gaussian prints it, so the user can search the output for
    // it.
    EXPECT_NE(f.message.find("Sum of electronic and thermal Free Energies="), std::string::npos);
    EXPECT_NE(f.message.find("was it a frequency job?"), std::string::npos);
    EXPECT_EQ(f.file, dataPath("s8_h_atom_single_point.log"));
}

TEST(Diagnostics, rolesAndOptionsThatCannotGiveAResult) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one changes
        // the fresh request of its own row.
        void (*spoil)(RunRequest&);
        const char* code;
    } cases[] = {
        {"no transition state", [](RunRequest& r) { r[Role::TransitionState].reset(); },
         "no-transition-state"},
        {"single product in the second row",
         [](RunRequest& r) { std::swap(r[Role::Product1], r[Role::Product2]); },
         "product-2-without-product-1"},
        {"no product", [](RunRequest& r) { r[Role::Product1].reset(); }, "no-product"},
        {"solvent in lower case",
         [](RunRequest& r) {
             // The other diffusion inputs are filled with usable values, so the spelling of the
             // solvent is the one thing wrong. The table knows "Water", and the lookup respects
             // case.
             r.settings.diffusion = true;
             r.settings.solvent = "water";
             r.settings.radius1 = r.settings.radius2 = 2.0;
             r.settings.distance = 4.0;
         },
         "unknown-solvent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunRequest request = syntheticStep();
        c.spoil(request);
        const RunOutcome outcome = computeRun(request);
        // Unlike the warnings above, these errors leave no result.
        EXPECT_FALSE(outcome.produced());
        EXPECT_TRUE(has(outcome.findings, c.code, Severity::Error))
            << ::testing::PrintToString(codes(outcome.findings));
    }
}

TEST(Diagnostics, eckartFailureSaysWhichBarrierIsNotPositive) {
    // Products 12 kcal/mol above the reactants, the transition state at 10: no reverse barrier.
    RunRequest request = syntheticStep();
    // The reverse barrier is 10 - 12 = -2 kcal/mol while the forward one stays at 10, so the
    // message must pick out the reverse.
    request[Role::Product1] = job({.zpe = -40.0 + 12 / 627.5095}, "p.log");
    const RunOutcome outcome = computeRun(request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.errorMessage, "Energy barrier or imaginary frequency exceeded. Check it!");
    ASSERT_TRUE(has(outcome.findings, "eckart-barrier", Severity::Error));
    // The finding for a failed calculation is expected last, after those about the input.
    const Finding& f = outcome.findings.back();
    EXPECT_NE(f.message.find("reverse barrier is not positive"), std::string::npos);
    // Both energies are given relative to the reactants, which sit at zero.
    EXPECT_NE(f.message.find("transition state 10.00 kcal/mol, products 12.00 kcal/mol"),
              std::string::npos)
        << f.message;
    // The forward barrier below the reactants.
    request = syntheticStep();
    // The forward barrier becomes -1. The reverse one is -1 + 5 = 4 kcal/mol and still positive,
    // so the forward one alone is to blame.
    request[Role::TransitionState] = job(
        {.imaginaryCount = 1, .firstFrequency = -1500.0, .zpe = -40.0 - 1 / 627.5095}, "ts.log");
    EXPECT_NE(computeRun(request).findings.back().message.find("forward barrier is not positive"),
              std::string::npos);
}

TEST(Diagnostics, numericFaultsNameTheInput) {
    RunRequest request = syntheticStep();
    request.settings.diffusion = true;
    request.settings.solvent = "Water";
    request.settings.radius2 = 3.0;
    request.settings.distance = 5.0;  // radius 1 left empty: 0
    const RunOutcome outcome = computeRun(request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.errorMessage, "division by zero");
    // The error message does not say which input caused it; the finding adds the role and the
    // quantity.
    EXPECT_NE(outcome.findings.back().message.find("the radius of React-1 is 0"),
              std::string::npos);
}

TEST(Diagnostics, aTemperatureTooLowForTheQuadratureIsNamedAsRead) {
    // 0.001 K overflows an exponential inside the Eckart quadrature.
    RunRequest request = syntheticStep();
    // Set on Product-1 because the run reads its temperature there. The energies stay those of the
    // sound step, so the barriers are not the cause.
    request[Role::Product1] = job({.temperature = 0.001, .zpe = -40.0 - 5 / 627.5095}, "p.log");
    const RunOutcome outcome = computeRun(request);
    ASSERT_TRUE(outcome.error);
    const Finding& f = outcome.findings.back();
    EXPECT_EQ(f.code, "eckart-barrier");
    // The frequency is shown without its sign. The temperature keeps its digits, since two
    // decimals would turn 0.001 into 0.00.
    EXPECT_NE(f.message.find("1500.00 cm^-1 and 0.001 K"), std::string::npos) << f.message;
}

TEST(Diagnostics, findingLineStartsWithSeverityAndRole) {
    // The file name is part of the finding but not of the line.
    EXPECT_EQ(findingLine({Severity::Warning, "abnormal-termination", Role::Product2, "p.log",
                           "it stopped"}),
              "warning: Product-2: it stopped [abnormal-termination]");
    // Without a role, the label and its colon are left out.
    EXPECT_EQ(findingLine({Severity::Error, "unknown-solvent", std::nullopt, "", "no such"}),
              "error: no such [unknown-solvent]");
}

}  // namespace
}  // namespace kinetra
