// SPDX-License-Identifier: MIT
#include "read_psi4/ReadPsi4.h"

namespace kinetra {

std::vector<EstructuraPtr> readPsi4(const std::string& path, ReadLimits /*limits*/) {
    throw ReadError(path + ": Psi4 outputs are not read yet");
}

std::vector<EstructuraPtr> readPsi4(std::istream& /*input*/, const std::string& name,
                                    ReadLimits /*limits*/) {
    throw ReadError(name + ": Psi4 outputs are not read yet");
}

}  // namespace kinetra
