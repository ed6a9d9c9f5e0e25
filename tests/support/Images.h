// Small pictures made in code for tests.
#pragma once

#include <string>

namespace varave::test {

// Writes a flat-coloured JPG (or GIF, by the path's suffix) of the given size.
void WritePicture(const std::string &path, int width, int height);

} // namespace varave::test
