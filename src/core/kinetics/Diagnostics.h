// SPDX-License-Identifier: MIT
#pragma once
// What is wrong with a run's inputs or results, in words a chemist can act on. A finding never
// changes a number or a text of the run; it only says what the numbers cannot be trusted for.

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "kinetics/RunRequest.h"

namespace kinetra {

/// Each role's label with the program that wrote its job ("React-1 Gaussian"), in role order,
/// when Gaussian and ORCA both wrote some of the jobs; empty when one program wrote them all.
std::vector<std::string> mixedPrograms(const std::array<EstructuraPtr, 5>& jobs);

/// The route's words, lower case, without the leading "#", "#p", "#n" or "#t".
std::vector<std::string> routeWords(const Estructura& job);
/// The composite method the route names ("cbs-qb3", "g4" ...), lower case; empty for none.
std::string compositeMethod(const Estructura& job);

/// What a job shows whatever its role: an unfinished job, a composite method's low-level lines.
std::vector<Finding> checkJob(std::optional<Role> role, const Species& species);

/// The thermochemistry computations take a composite job's own energies (jobThermo): there its
/// `composite-method` warning, which is about the classic run's printed lines, is left out.
void dropAnsweredCompositeWarning(std::vector<Finding>& findings, const Estructura& job);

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

}  // namespace kinetra
