// SPDX-License-Identifier: MIT
#pragma once
// Helpers shared by the reader's tests: fixture paths, reading from bytes, temporary files.

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra::testing {

inline std::string dataPath(const std::string& name) {
    return std::string(KINETRA_TEST_DATA) + "/" + name;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) ADD_FAILURE() << "missing fixture " << path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// Reads `bytes` as the content of a file named `name`.
inline read_log_gaussian readBytes(const std::string& bytes, const std::string& name = "test.log") {
    std::istringstream in(bytes);
    return read_log_gaussian(in, name);
}

/// The message of the ReadError that reading `bytes` throws; fails the test when none is thrown.
inline std::string readError(const std::string& bytes, const std::string& name = "test.log") {
    try {
        readBytes(bytes, name);
    } catch (const ReadError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no ReadError for " << name;
    return {};
}

/// Offers the lines to one recogniser under the scan contract, numbering them from 1.
inline void offer(AtributoGeneric& atributo, std::initializer_list<std::string_view> lines) {
    const Estructura actual;
    long long number = 0;
    for (const std::string_view line : lines) {
        ++number;
        if (!atributo.active()) continue;
        if (atributo.revision_condition(line, actual)) {
            atributo.Definir(line);
            atributo.set_line_num(number);
        }
    }
}

// Reads the lines as the reader should see them and offers each to every active recogniser,
// without the byte prefilter, and finishes each job as the reader does.
inline std::vector<std::unique_ptr<Estructura>> plainScan(const std::string& bytes) {
    std::vector<std::unique_ptr<Estructura>> jobs;
    bool initialCommandSeen = false;
    std::size_t begin = 0;
    long long number = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", begin);
        std::string line = bytes.substr(begin, end == std::string::npos ? end : end - begin);
        if (end != std::string::npos) line += '\n';
        begin = end == std::string::npos             ? bytes.size()
                : bytes.compare(end, 2, "\r\n") == 0 ? end + 2
                                                     : end + 1;
        ++number;
        const bool initial = line.find("Initial command:") != std::string::npos;
        const bool link1 = line.find(" Entering Link 1 = ") != std::string::npos;
        if (initial || (!initialCommandSeen && link1)) {
            initialCommandSeen = initialCommandSeen || initial;
            if (!jobs.empty()) jobs.back()->finish();
            jobs.push_back(std::make_unique<Estructura>());
        }
        if (jobs.empty()) continue;
        for (auto* recognisers : {&jobs.back()->Atributos, &jobs.back()->sideRecognisers}) {
            for (AtributoGeneric* atributo : *recognisers) {
                if (atributo->active() && atributo->revision_condition(line, *jobs.back())) {
                    atributo->Definir(line);
                    atributo->set_line_num(number);
                }
            }
        }
    }
    if (!jobs.empty()) jobs.back()->finish();
    return jobs;
}

/// Each job's text form with every recogniser's line number and whether it is active, the
/// side recognisers' included, then the last geometry's atoms.
inline std::string describe(const Estructura& job) {
    std::string out = job.text();
    for (const auto* recognisers : {&job.Atributos, &job.sideRecognisers})
        for (const AtributoGeneric* atributo : *recognisers)
            out += (atributo->_LineNum ? std::to_string(*atributo->_LineNum) : "-") +
                   (atributo->_Active ? "a " : "i ");
    for (const Atom& atom : job.geometry.atoms) {
        out += '\n' + std::to_string(atom.atomicNumber);
        for (const double coordinate : {atom.x, atom.y, atom.z}) {
            char buffer[32];
            out += ' ';
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, coordinate).ptr);
        }
    }
    return out;
}

/// A file in the temporary folder, removed when the object goes.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("kinetra-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(counter++) + ".log");
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace kinetra::testing
