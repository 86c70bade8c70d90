// SPDX-License-Identifier: MIT
#pragma once
// What is wrong with a run's inputs or results, in words a chemist can act on. A finding never
// changes a number or a text of the run; it only says what the numbers cannot be trusted for.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kinetics/RunRequest.h"

namespace kinetra {

enum class Severity { Error, Warning };

/// One finding. `code` is stable (scripts and tests match it); `message` says what is wrong and
/// what to do, on one line.
struct Finding {
    Severity severity = Severity::Error;
    std::string code;
    std::optional<Role> role;  // the row it concerns, if one
    std::string file;          // the species' file, empty when none
    std::string message;
};

/// "error" or "warning".
std::string_view severityName(Severity severity);
/// "error: Product-1: message [code]", as standard error and the window's list show it.
std::string findingLine(const Finding& finding);
bool hasErrors(const std::vector<Finding>& findings);
bool hasWarnings(const std::vector<Finding>& findings);

/// Each role's label with the program that wrote its job ("React-1 Gaussian"), in role order,
/// when Gaussian and ORCA both wrote some of the jobs; empty when one program wrote them all.
std::vector<std::string> mixedPrograms(const std::array<EstructuraPtr, 5>& jobs);

/// The route's words, lower case, without the leading "#", "#p", "#n" or "#t".
std::vector<std::string> routeWords(const Estructura& job);
/// The composite method the route names ("cbs-qb3", "g4" ...), lower case; empty for none.
std::string compositeMethod(const Estructura& job);

/// What a job shows whatever its role: an unfinished job, a composite method's low-level lines.
std::vector<Finding> checkJob(std::optional<Role> role, const Species& species);

/// What one structure shows on its own, in the role it is loaded for: missing values, the count
/// of imaginary frequencies, an unfinished job, a composite method's low-level lines.
std::vector<Finding> checkSpecies(Role role, const Species& species);

/// Every input finding of a run request: each species, the products and temperatures the run
/// takes, what the species say together (checkStep) and the options (solvent, degeneracy).
std::vector<Finding> checkRequest(const RunRequest& request);

/// The results of a run that completed: any that is not a finite number, with its cause.
std::vector<Finding> checkResults(const RunRequest& request, const Ejecucion& run);

/// Why the run failed: the Eckart barrier that is not positive, the input behind a division by
/// zero or an overflow. `run` is null when construction failed.
std::vector<Finding> explainFailure(const RunRequest& request, const Ejecucion* run,
                                    const std::exception& error);

/// A request run from start to end, with every finding.
struct RunOutcome {
    std::unique_ptr<Ejecucion> run;  // null when construction failed
    std::vector<Finding> findings;
    std::exception_ptr error;  // what construction or `run` threw
    std::string errorMessage;  // its message, as the run's own error words it

    /// True when the run completed and no finding is an error: the result can be shown.
    bool produced() const { return run && !error && !hasErrors(findings); }
};

/// Checks the request, builds and runs it, checks the results or explains the failure. Never
/// throws for what the run throws; the error is kept in the outcome.
RunOutcome computeRun(const RunRequest& request);

}  // namespace kinetra
