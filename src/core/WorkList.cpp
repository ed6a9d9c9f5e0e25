#include "core/WorkList.h"

namespace varave {

WorkListWriter::WorkListWriter(const std::string &path) : file_(std::fopen(path.c_str(), "wb")) {}

WorkListWriter::~WorkListWriter() {
    Close();
}

void WorkListWriter::WriteLine(const std::string &line) {
    if (!file_)
        return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fwrite("\r\n", 1, 2, file_);
}

void WorkListWriter::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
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
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool FitsOnOneLine(const std::string &name) {
    return name.find_first_of("\r\n") == std::string::npos;
}

} // namespace varave
