// Icons of the editor's tool bars: the desktop theme's icon where there is one, else
// a small drawn picture of the same thing.
#pragma once

#include <QIcon>

namespace varave {

// `name` is a freedesktop icon name ("document-save", "edit-copy", "go-next", ...).
QIcon ToolbarIcon(const QString &name);

} // namespace varave
