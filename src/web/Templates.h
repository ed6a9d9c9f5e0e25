// Page composition: whole-file reading and writing, the directory heading, the
// navigation placeholders of the image-page links template, and the page frame.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

// The file's bytes; whatever could be read (at worst "") when reading fails.
std::string ReadWholeFile(const std::string &path);

// Creates or truncates the file and writes the text and one CR LF. Errors are swallowed.
void WriteWholeFile(const std::string &path, const std::string &text);

// A template's text, or "" when its path is empty or names no file.
std::string ReadTemplate(const Engine &engine, TextField field);

// The centred directory name a page carries when DirNames is on.
std::string DirectoryHeading(const Engine &engine, const std::string &pagePath, int size);

// Replaces every #MAINPAGE#, #BACKPAGE#, #NEXTPAGE# (in this order, exact case).
std::string ReplacePlaceholders(const Engine &engine, const std::string &text,
                                const std::string &imagePath, const std::string &previous,
                                const std::string &next);

// Heading when DirNames is on, else "".
std::string PageHeading(const Engine &engine, const std::string &pagePath);

// Writes header + heading + navigation + body + footer, the templates read now.
void WritePage(const Engine &engine, const std::string &pagePath, const std::string &heading,
               const std::string &navigation, const std::string &body);

} // namespace varave
