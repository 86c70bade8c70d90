// SPDX-License-Identifier: MIT
#include "read_molpro/ReadMolpro.h"

namespace kinetra {

std::vector<EstructuraPtr> readMolpro(const std::string& path, ReadLimits /*limits*/) {
    throw ReadError(path + ": Molpro outputs are not read yet");
}

std::vector<EstructuraPtr> readMolpro(std::istream& /*input*/, const std::string& name,
                                      ReadLimits /*limits*/) {
    throw ReadError(name + ": Molpro outputs are not read yet");
}

}  // namespace kinetra
