/*
 * Strips the root's text from the start of a path to give a link relative to that root.
 */
#include "tools/SiteLinks.h"

namespace varave {

std::string WithoutLeadingRoot(const std::string &path, const std::string &root) {
    if (!root.empty() && path.compare(0, root.size(), root) == 0)
        return path.substr(root.size());
    return path;
}

} // namespace varave
