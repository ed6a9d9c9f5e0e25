// The four template files of a gallery, by the number the main window's template
// tool bars use (0 header, 1 footer, 2 image page links, 3 table header code).
#pragma once

#include "core/Options.h"

namespace varave {

enum class TemplateKind : int { Header = 0, Footer = 1, PageLinks = 2, TableCode = 3 };

inline constexpr int kTemplateKindCount = 4;

// The option field that holds the kind's path.
inline TextField TemplateField(TemplateKind kind) {
    constexpr TextField fields[] = {TextField::Header, TextField::Footer, TextField::PageLinks,
                                    TextField::TableCode};
    return fields[static_cast<int>(kind)];
}

} // namespace varave
