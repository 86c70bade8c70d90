// SPDX-License-Identifier: MIT
#pragma once
// `kinetra-cli batch`: every step of a project file, as a table, CSV or JSON, in project order.

#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"

namespace CLI {
class App;
}

namespace kinetra::cli {

enum class BatchOutput { Table, Csv, Json };

struct BatchOptionsLine {
    std::string project;
    bool csv = false;
    bool json = false;
    unsigned jobs = 0;  // 0: one thread per core
    std::vector<std::string> steps;
    std::string shard;  // "I/N" or empty
};

void addBatchOptions(CLI::App& command, BatchOptionsLine& options);

/// Exit 0 when every step produced its result, 1 when one failed (the output still holds every
/// step) or the project has mistakes (nothing run); UsageError for a bad --shard or step name.
CommandResult batchCommand(const BatchOptionsLine& options, std::ostream& err);

}  // namespace kinetra::cli
