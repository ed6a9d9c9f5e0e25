// The --set overrides of the command line: each goes through the options' own
// change handling, as typing into the window's field would.
#pragma once

#include <optional>
#include <string>

#include "app/GalleryOptions.h"

namespace varave {

// Applies KEY=VALUE. When the value of a numeric field (TPerpage, Row, Col, Width,
// Height) is not a number, gives a one-line warning that names the value the option
// handling put in its place. Throws what GalleryOptions::SetByKey throws.
std::optional<std::string> ApplyOverride(GalleryOptions &options, const std::string &key,
                                         const std::string &value);

} // namespace varave
