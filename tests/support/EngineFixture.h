// A test engine: a recording host, default options and a program directory of its
// own, with a gallery tree in a temporary folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GalleryOptions.h"
#include "core/Engine.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace varave::test {

// An in-memory settings store that records the order of writes.
class MemoryStore : public SettingsStore {
  public:
    std::vector<std::pair<std::string, std::string>> values; // "section/key", value
    std::vector<std::string> writeOrder;

    std::optional<std::string> Read(const std::string &application, const std::string &section,
                                    const std::string &key) const override;
    bool Write(const std::string &application, const std::string &section, const std::string &key,
               const std::string &value) override;
    void Set(const std::string &key, const std::string &value) {
        Write("varave", "Main", key, value);
    }
};

struct EngineFixture {
    TempDir programDir;
    TempDir tree;
    FakeHost host;
    GalleryOptions options;
    Engine engine;

    EngineFixture();
    // Selects a folder of the tree (relative) as the run's folder.
    void Select(const std::string &relative = "");
    // Lines of a work list in the program directory.
    std::vector<std::string> ListLines(const std::string &name) const;
    // Paths relative to the tree, for readable expectations.
    std::string Rel(const std::string &path) const;
};

} // namespace varave::test
