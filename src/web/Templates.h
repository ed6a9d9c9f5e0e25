// Page composition: whole-file reading and writing, the directory heading, the
// navigation placeholders of the image-page links template, and the page frame.
#pragma once

#include <string>

#include "core/Engine.h"

namespace varave {

// The file's bytes; whatever could be read (at worst "") when reading fails. Only a
// regular file is read (a named pipe gives "" at once).
std::string ReadWholeFile(const std::string &path);

// Writes the text and one CR LF as the file's new content, replacing whatever stood at
// the name (never written through a link, never half a file). Errors are swallowed.
void WriteWholeFile(const std::string &path, const std::string &text);

// A template's text, or "" when its path is empty or names no regular file. Any name
// is read, hidden ones included.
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
