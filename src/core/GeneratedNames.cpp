/*
 * Recognises the names the program generates by a prefix and an extension from the options, for
 * thumbnails, image pages, further thumbnail pages and main pages. RuleFor picks the pair for a
 * kind, IsGeneratedName compares both ends without regard to case, and IsAnyGeneratedName tries
 * every kind. GeneratedNameExamples turns the same rules into sample names for display, skipping
 * any kind whose rule has an empty part.
 */
#include "core/GeneratedNames.h"

#include <algorithm>

#include "core/Paths.h"

namespace varave {

namespace {

struct NameRule {
    std::string prefix, extension;
    // An empty prefix or extension would let every name match, so such a rule recognises nothing.
    bool usable() const { return !prefix.empty() && !extension.empty(); }
};

NameRule RuleFor(const Options &options, GeneratedKind kind) {
    switch (kind) {
    case GeneratedKind::Thumbnail:
        return {options.text(TextField::Startname), kThumbnailExtension};
    case GeneratedKind::ImagePage:
        return {options.text(TextField::ImagePage), options.text(TextField::Endname)};
    case GeneratedKind::VaravePage:
        return {options.text(TextField::VaravePage), options.text(TextField::Endname)};
    case GeneratedKind::MainPage:
        break;
    }
    // The main page's prefix is the whole main name, reached by leaving the switch.
    return {options.text(TextField::MainName), options.text(TextField::Endname)};
}

std::string Example(const Options &options, GeneratedKind kind) {
    const NameRule rule = RuleFor(options, kind);
    if (!rule.usable())
        return "";
    // A main page shows just its full name, for example "index.html". Other kinds insert "name",
    // for example "img_name.html".
    return kind == GeneratedKind::MainPage ? rule.prefix + rule.extension
                                           : rule.prefix + "name" + rule.extension;
}

} // namespace

bool IsGeneratedName(const Options &options, GeneratedKind kind, const std::string &name) {
    const NameRule rule = RuleFor(options, kind);
    // A name shorter than prefix plus extension is refused, so the two ends never overlap.
    if (!rule.usable() || name.size() < rule.prefix.size() + rule.extension.size())
        return false;
    // For example, with Startname "th_" the name "TH_Photo" matches the prefix regardless of case.
    return ToLower(name.substr(0, rule.prefix.size())) == ToLower(rule.prefix) &&
           ToLower(name.substr(name.size() - rule.extension.size())) == ToLower(rule.extension);
}

bool IsAnyGeneratedName(const Options &options, const std::string &name) {
    return std::any_of(std::begin(kGeneratedKinds), std::end(kGeneratedKinds),
                       [&](GeneratedKind kind) { return IsGeneratedName(options, kind, name); });
}

std::vector<std::string> GeneratedNameExamples(const Options &options) {
    std::vector<std::string> lines;
    // Fixed order for display: main page, thumbnail, image page, then further pages.
    for (GeneratedKind kind : {GeneratedKind::MainPage, GeneratedKind::Thumbnail,
                               GeneratedKind::ImagePage, GeneratedKind::VaravePage}) {
        std::string line = Example(options, kind);
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace varave
