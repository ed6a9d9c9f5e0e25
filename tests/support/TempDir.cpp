/*
 * Creates a uniquely named folder under the system temp directory with mkdtemp, writes and reads
 * files inside it, and removes the whole tree when the object is destroyed.
 */
#include "support/TempDir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

namespace varave::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varave-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable string passed
    // through data().
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors go into ec instead of being thrown, because a destructor must not throw; a failure
    // only leaves files behind.
    std::error_code ec;
    // Give back write permission first so read-only fixtures can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string &relative, const std::string &bytes) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // trunc drops any earlier contents, so writing the same name twice keeps only the second
    // bytes.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    return p;
}

std::filesystem::path TempDir::mkdir(const std::string &relative) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p);
    return p;
}

std::string ReadFileBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace varave::test
