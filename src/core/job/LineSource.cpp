// SPDX-License-Identifier: MIT
#include "job/LineSource.h"

#include <cerrno>
#include <istream>
#include <system_error>

#include "job/FileKind.h"
#include "job/ReadError.h"
#include "text/NumberText.h"

namespace kinetra {

// Supplies LineSource with bytes and words its failures. A file or a stream becomes a ChunkReader,
// which LineSource calls from refill(); when one unfinished line fills the buffer, grow() runs
// first. The ChunkReader only borrows its file or stream, so that must outlive it.
std::string errnoText(int error) { return std::generic_category().message(error); }

std::string tooManyJobs(std::size_t limit, SourceProgram program) {
    // Grouped by thousands, as the limit is written in prose: "100,000".
    std::string digits = wholeNumberText(static_cast<long long>(limit));
    // Works from the right, so the places still to come do not shift: 1234567 gets a comma at 4,
    // then at 1, and reads 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return "more than " + digits + " jobs: no " + std::string(programName(program)) +
           " output holds so many";
}

InputFile::InputFile(const std::string& path, SourceProgram program)
    : file_(nullptr, &std::fclose) {
    // Opening a FIFO blocks until a writer comes, and a device may never end: refused first.
    if (const std::string refusal = notRegularFile(path, anOutputOf(program)); !refusal.empty())
        throw ReadError(refusal);
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) throw ReadError(path + ": cannot open: " + errnoText(errno));
}

ChunkReader InputFile::chunks() const {
    return [file = file_.get()](char* buffer, std::size_t size) {
        const std::size_t got = std::fread(buffer, 1, size, file);
        // A short read is also how the end of the file looks; ferror tells a failure from it.
        if (got < size && std::ferror(file)) throw InputFailure("cannot read: " + errnoText(errno));
        return got;
    };
}

ChunkReader streamChunks(std::istream& input) {
    return [&input](char* buffer, std::size_t size) {
        input.read(buffer, static_cast<std::streamsize>(size));
        // Reaching the end sets eofbit and failbit but not badbit, so a short last chunk is still
        // handed on.
        if (input.bad()) throw InputFailure("cannot read: the input stream failed");
        return static_cast<std::size_t>(input.gcount());
    };
}

std::string LineSource::where(long long line) const {
    return name_ + ": line " + wholeNumberText(line) + ": ";
}

void LineSource::grow() {
    // The buffer doubles from 64 KiB, so eight calls bring it to 16 MiB and the ninth throws.
    if (capacity_ >= kMaxLineBytes)
        throw InputFailure("a line longer than 16 MiB: this is not " +
                           std::string(anOutputOf(program_)));
    auto larger = std::make_unique<char[]>(capacity_ * 2 + kSlack);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
}

}  // namespace kinetra
