/*
 * The writer collects lines ending in CR LF in memory and hands them to a ReplacingFile in blocks,
 * committing at Close. The reader takes bytes up to each LF and drops one CR before it.
 */
#include "core/WorkList.h"

namespace varave {

namespace {
constexpr std::size_t kFlushSize = 1 << 16;
}

WorkListWriter::WorkListWriter(const std::string &path) : file_(path) {}

WorkListWriter::~WorkListWriter() {
    Close();
}

void WorkListWriter::WriteLine(const std::string &line) {
    if (closed_)
        return;
    pending_ += line;
    pending_ += "\r\n";
    if (pending_.size() >= kFlushSize)
        Flush();
}

bool WorkListWriter::Flush() {
    const bool flushed = file_.Write(pending_);
    pending_.clear();
    return flushed;
}

bool WorkListWriter::Close() {
    if (!closed_) {
        closed_ = true;
        // Commit only follows a successful flush; a failed earlier flush already removed the
        // temporary, so this final write fails too.
        written_ = Flush() && file_.Commit();
    }
    return written_;
}

WorkListReader::WorkListReader(const std::string &path) : file_(std::fopen(path.c_str(), "rb")) {}

WorkListReader::~WorkListReader() {
    if (file_)
        std::fclose(file_);
}

std::optional<std::string> WorkListReader::ReadLine() {
    if (!file_)
        return std::nullopt;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(file_)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    if (!any)
        return std::nullopt;
    // Only one CR is dropped, and a last line without LF is still returned.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool FitsOnOneLine(const std::string &name) {
    return name.find_first_of("\r\n") == std::string::npos;
}

} // namespace varave
