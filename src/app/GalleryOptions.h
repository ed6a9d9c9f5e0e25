// The gallery options: every field of the main window's option pages, its loading
// from and saving to the settings store, and the corrections of the numeric fields
// that run on every change of their text (typing, --set, or loading).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/SettingsStore.h"
#include "core/Error.h"
#include "core/Options.h"

namespace varave {

class GalleryOptions : public Options {
  public:
    // `programDir` holds the default templates; `homeDir` is the default folder.
    GalleryOptions(std::string programDir, std::string homeDir);

    std::string text(TextField field) const override;
    bool box(int index) const override;
    bool checked(CheckField field) const override;

    // Check states: 0 unticked, 1 ticked, 2 greyed.
    int boxState(int index) const { return boxes_.at(index); }
    int checkState(CheckField field) const;

    // Sets a field's text and, when the text changed, runs its change handling.
    void SetText(TextField field, const std::string &value);
    void SetBoxState(int index, int state);
    void SetCheckState(CheckField field, int state);

    // The thumbnail box: the last numeric Width and Height entered.
    int boxWidth() const override { return boxWidth_; }
    int boxHeight() const override { return boxHeight_; }

    // Loads every option in the window's order; the first error ends loading and is
    // returned (the fields not yet loaded keep their design values).
    std::optional<Error> Load(const SettingsStore &store, const std::string &application);
    // Saves every stored option in the window's order; failing keys are skipped.
    void Save(SettingsStore &store, const std::string &application) const;

    // Applies one setting by its store key ("TPerpage", "opt3", ...) with the same
    // handling as typing. Throws Error 380 for an unknown key or a check value other
    // than "0" or "1".
    void SetByKey(const std::string &key, const std::string &value);

    // Called after every change of a text field (for a window to refresh its widgets).
    std::function<void(TextField)> onTextChanged;

  private:
    void OnChanged(TextField field);
    void UpdatePreview(TextField field);

    std::string programDir_, homeDir_;
    std::array<std::string, static_cast<int>(TextField::LastDir) + 1> texts_;
    std::array<int, kOptionBoxCount> boxes_{};
    int removeOld_ = 1, dirNames_ = 1, includeSubdirs_ = 1;
    int boxWidth_ = 160, boxHeight_ = 160;
};

// The settings key of a text field, or empty for fields that are not stored.
std::string SettingsKey(TextField field);

} // namespace varave
