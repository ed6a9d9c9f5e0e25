// How the files a gallery run generates are named, and how they are recognised later:
// thumbnails are Startname + base name + ".jpg"; image pages, further thumbnail pages
// and main pages are ImagePage, VaravePage or MainName + ... + Endname.
#pragma once

#include <string>
#include <vector>

#include "core/Options.h"

namespace varave {

enum class GeneratedKind { Thumbnail, ImagePage, VaravePage, MainPage };

// The kinds in the order the removal tests them.
inline constexpr GeneratedKind kGeneratedKinds[] = {
    GeneratedKind::Thumbnail, GeneratedKind::ImagePage, GeneratedKind::VaravePage,
    GeneratedKind::MainPage};

// The extension every thumbnail is written with.
inline constexpr const char *kThumbnailExtension = ".jpg";

// True when a file name is one of that kind: it begins with the kind's prefix and ends
// with the extension the kind is written with, both ignoring case, the two not
// overlapping. A kind whose prefix or extension is empty matches nothing, so an empty
// option never makes every name look generated. The options are read now.
bool IsGeneratedName(const Options &options, GeneratedKind kind, const std::string &name);

// True when the name is of any generated kind.
bool IsAnyGeneratedName(const Options &options, const std::string &name);

// One example name per kind that can match anything, in the order main page,
// thumbnail, image page, further thumbnail page ("index.html", "th_name.jpg",
// "img_name.html", "varave_name.html" with the initial options): the lines the removal
// confirmation shows.
std::vector<std::string> GeneratedNameExamples(const Options &options);

} // namespace varave
