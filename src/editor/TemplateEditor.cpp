/*
 * Opens and tracks template editor windows, one per template kind. OpenTemplateEditor consults the
 * shared open-flags array: when the kind is flagged it shows the kind's message and raises the
 * matching frmEdit found among the top-level widgets. Otherwise it builds a new frmEdit and runs
 * Load, OpenTemplate and show in that order. Errors thrown on the way go to the host's error box.
 * CloseTemplateEditors asks each visible editor to close and stops at the first one that refuses.
 */
#include "editor/TemplateEditor.h"

#include <memory>
#include <new>

#include <QApplication>

#include "core/Error.h"
#include "editor/frmEdit.h"

namespace varave {

namespace {

struct KindTexts {
    const char *title;
    const char *alreadyOpen;
};

constexpr KindTexts kKindTexts[kTemplateKindCount] = {
    {"Editing - Header", "Page Header file already open!"},
    {"Editing - Footer", "Page Footer file already open!"},
    {"Editing - Image Page Links", "Image Page Links already open!"},
    {"Editing - Table Header Code", "Table Header Code already open!"},
};

// Guards both text lookups: a kind cast from any int outside 0-3 throws kInvalidCall instead of
// reading past the four table entries.
int Index(TemplateKind kind) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kTemplateKindCount)
        throw Error(kInvalidCall);
    return index;
}

// Only an editor whose holdsOpenFlag() is true counts, so another window of the same kind without
// the flag is never raised.
frmEdit *OpenEditorOf(TemplateKind kind) {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<frmEdit *>(widget);
            editor && editor->holdsOpenFlag() && editor->kind() == kind)
            return editor;
    return nullptr;
}

} // namespace

// A function-local static, so the array exists on first use with all four entries false.
std::array<bool, kTemplateKindCount> &EditorOpenFlags() {
    static std::array<bool, kTemplateKindCount> flags{};
    return flags;
}

std::string EditorTitle(TemplateKind kind) {
    return kKindTexts[Index(kind)].title;
}

std::string AlreadyOpenMessage(TemplateKind kind) {
    return kKindTexts[Index(kind)].alreadyOpen;
}

frmEdit *OpenTemplateEditor(TemplateKind kind, TemplateEditorHost &host, QWidget *parent) {
    try {
        // A flagged kind shows the message even when no matching window is found to raise.
        if (EditorOpenFlags().at(Index(kind))) {
            host.showInfo(AlreadyOpenMessage(kind));
            if (frmEdit *open = OpenEditorOf(kind)) {
                open->raise();
                open->activateWindow();
            }
            return nullptr;
        }
        // Held in a unique_ptr so that if Load or OpenTemplate throws, the half-built window is
        // deleted before the error box appears.
        auto window = std::make_unique<frmEdit>(kind, host, parent);
        window->Load();
        window->OpenTemplate();
        window->show();
        return window.release(); // deletes itself when closed
    } catch (const Error &error) {
        host.showError(error.number(), error.description());
    } catch (const std::bad_alloc &) {
        // A failed allocation is reported under kOutOfMemory like any other error.
        host.showError(kOutOfMemory, ErrorDescription(kOutOfMemory));
    }
    return nullptr;
}

bool CloseTemplateEditors() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<frmEdit *>(widget); editor && editor->isVisible())
            if (!editor->close())
                return false;
    return true;
}

} // namespace varave
