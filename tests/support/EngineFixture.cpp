/*
 * Supplies the engine's test surroundings: a settings store kept as an ordered list of
 * "section/key" pairs, and a fixture whose options are the defaults loaded from an empty store,
 * with the temporary tree selected as the run's folder.
 */
#include "support/EngineFixture.h"

#include "core/WorkList.h"

namespace varave::test {

// A linear scan over the joined "section/key" text; the application argument is ignored, so every
// application shares one set of keys.
std::optional<std::string> MemoryStore::Read(const std::string &, const std::string &section,
                                             const std::string &key) const {
    for (const auto &[k, v] : values)
        if (k == section + "/" + key)
            return v;
    return std::nullopt;
}

bool MemoryStore::Write(const std::string &, const std::string &section, const std::string &key,
                        const std::string &value) {
    // Rewrites of an existing key are recorded too, so writeOrder can hold the same key more than
    // once.
    writeOrder.push_back(key);
    for (auto &[k, v] : values)
        if (k == section + "/" + key) {
            v = value;
            return true;
        }
    values.emplace_back(section + "/" + key, value);
    return true;
}

namespace {
GalleryOptions LoadedDefaults(const std::string &programDir, const std::string &home) {
    GalleryOptions options(programDir, home);
    MemoryStore empty;
    options.Load(empty, "varave");
    return options;
}
} // namespace

EngineFixture::EngineFixture()
    : options(LoadedDefaults(programDir.str(), tree.str())),
      engine(host, options, programDir.str()) {
    Select();
}

void EngineFixture::Select(const std::string &relative) {
    options.SetText(TextField::LastDir,
                    relative.empty() ? tree.str() : tree.str() + "/" + relative);
}

std::vector<std::string> EngineFixture::ListLines(const std::string &name) const {
    std::vector<std::string> lines;
    WorkListReader reader(programDir.str() + "/" + name);
    while (auto line = reader.ReadLine())
        lines.push_back(Rel(*line));
    return lines;
}

// Turns a path under the tree into one relative to it; the tree itself becomes "." and a sibling
// such as the tree's path plus "x" is returned unchanged.
std::string EngineFixture::Rel(const std::string &path) const {
    const std::string root = tree.str();
    if (path == root)
        return ".";
    if (path.rfind(root + "/", 0) == 0)
        return path.substr(root.size() + 1);
    return path;
}

} // namespace varave::test
