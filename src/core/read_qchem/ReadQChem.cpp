// SPDX-License-Identifier: MIT
#include "read_qchem/ReadQChem.h"

namespace kinetra {

std::vector<EstructuraPtr> readQChem(const std::string& path, ReadLimits /*limits*/) {
    throw ReadError(path + ": Q-Chem outputs are not read yet");
}

std::vector<EstructuraPtr> readQChem(std::istream& /*input*/, const std::string& name,
                                     ReadLimits /*limits*/) {
    throw ReadError(name + ": Q-Chem outputs are not read yet");
}

}  // namespace kinetra
