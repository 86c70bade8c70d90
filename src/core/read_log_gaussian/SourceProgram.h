// SPDX-License-Identifier: MIT
#pragma once
// Which program wrote a job's output file.

namespace kinetra {

enum class SourceProgram { Gaussian, Orca };

}  // namespace kinetra
