// kinetra-cli: the core's log reader and rate run from the command line, writing the same bytes
// as the desktop program.

#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"

int main(int argc, char** argv) {
    using namespace kinetra::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << usageText();
        return kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << usageText();
        return kExitOk;
    }
    if (command == "structures") return structuresCommand(args, std::cout, std::cerr);
    if (command == "run") return runCommand(args, std::cout, std::cerr);
    if (command == "plot") return plotCommand(args, std::cerr);
    std::cerr << "error: unknown command '" << command << "'\n\n" << usageText();
    return kExitUsage;
}
