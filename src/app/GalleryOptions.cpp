/*
 * Keeps every gallery option: texts indexed by TextField, integer check states for the option
 * boxes and three check fields, and the thumbnail box size. SetText is the one way text changes:
 * unchanged text is ignored, otherwise it is stored and OnChanged runs. OnChanged notifies
 * onTextChanged and applies per-field corrections that may call SetText again. Load goes through
 * SetText for templates, loaded texts and LastDir, so corrections run as they do for typing.
 * SetByKey maps a store key onto the same setters, and Save writes the stored fields in a fixed
 * order.
 */
#include "app/GalleryOptions.h"

#include <stdexcept>

#include "core/Numbers.h"
#include "core/Paths.h"

namespace varave {

namespace {

// The enum value is the index into texts_, which has LastDir + 1 entries, so every field must be
// at most LastDir.
constexpr int Index(TextField field) {
    return static_cast<int>(field);
}

// `initial` is both the value the constructor sets and the default Load uses when the store lacks
// the key.
struct StoredText {
    TextField field;
    const char *key;
    const char *initial;
};

// The numeric and naming fields with their initial values, in loading order.
constexpr StoredText kLoadedTexts[] = {
    {TextField::Width, "Width", "160"},
    {TextField::Height, "Height", "160"},
    {TextField::Startname, "Startname", "th_"},
    {TextField::Endname, "Endname", ".html"},
    {TextField::TPerpage, "TPerpage", "20"},
    {TextField::MainName, "MainName", "index"},
    {TextField::ImagePage, "ImagePage", "img_"},
    {TextField::VaravePage, "VaravePage", "varave_"},
    {TextField::Row, "Row", "5"},
    {TextField::Col, "Col", "4"},
};

struct TemplateText {
    TextField field;
    const char *key;
    const char *fileName;
};

// These defaults are file names, not texts; Load turns each into programDir_ + "/" + fileName, for
// example ".../header.html".
constexpr TemplateText kTemplates[] = {
    {TextField::Header, "Header", "header.html"},
    {TextField::Footer, "Footer", "footer.html"},
    {TextField::PageLinks, "PageLinks", "pagelinks.html"},
    {TextField::TableCode, "TableCode", "tablecode.html"},
};

// A stored check value: a whole number from 0 to 2.
int ToCheckState(const std::string &text) {
    // A conversion failure from ToInt16 propagates first. A number outside 0-2 then throws
    // kInvalidPropertyValue: "2" gives 2 (greyed), while "3" throws.
    const int value = ToInt16(text);
    if (value < 0 || value > 2)
        throw Error(kInvalidPropertyValue);
    return value;
}

std::string OptKey(int index) {
    return "opt" + std::to_string(index);
}

} // namespace

// Templates are searched before the loaded texts. A field in neither table, such as JpegQuality or
// LastDir, gets an empty key.
std::string SettingsKey(TextField field) {
    for (const auto &t : kTemplates)
        if (t.field == field)
            return t.key;
    for (const auto &t : kLoadedTexts)
        if (t.field == field)
            return t.key;
    return "";
}

// Template texts and LastDir start empty. JpegQuality is not in kLoadedTexts, so it is set on its
// own.
GalleryOptions::GalleryOptions(std::string programDir, std::string homeDir)
    : programDir_(std::move(programDir)), homeDir_(std::move(homeDir)) {
    for (const auto &t : kLoadedTexts)
        texts_[Index(t.field)] = t.initial;
    texts_[Index(TextField::JpegQuality)] = "75";
}

std::string GalleryOptions::text(TextField field) const {
    return texts_[Index(field)];
}

// An index outside 0 to kOptionBoxCount-1 gives false instead of throwing. Only state 1 counts as
// ticked, so greyed (2) reads as false.
bool GalleryOptions::box(int index) const {
    return index >= 0 && index < kOptionBoxCount && boxes_[index] == 1;
}

int GalleryOptions::checkState(CheckField field) const {
    switch (field) {
    case CheckField::RemoveOld:
        return removeOld_;
    case CheckField::DirNames:
        return dirNames_;
    // Any other CheckField maps to includeSubdirs_.
    default:
        return includeSubdirs_;
    }
}

bool GalleryOptions::checked(CheckField field) const {
    return checkState(field) == 1;
}

void GalleryOptions::SetText(TextField field, const std::string &value) {
    // The equality check stops the recursion from OnChanged's own SetText calls: a correction that
    // writes the value already there does nothing.
    if (texts_[Index(field)] == value)
        return;
    texts_[Index(field)] = value;
    OnChanged(field);
}

void GalleryOptions::SetBoxState(int index, int state) {
    // at() throws std::out_of_range for a bad index. The state itself is stored without a range
    // check.
    boxes_.at(index) = state;
}

void GalleryOptions::SetCheckState(CheckField field, int state) {
    switch (field) {
    case CheckField::RemoveOld:
        removeOld_ = state;
        break;
    case CheckField::DirNames:
        dirNames_ = state;
        break;
    default:
        includeSubdirs_ = state;
        break;
    }
}

// The callback runs before the corrections, so a correction that changes text triggers a second
// callback for the corrected field.
void GalleryOptions::OnChanged(TextField field) {
    if (onTextChanged)
        onTextChanged(field);
    // The value is copied because the SetText calls below can replace texts_[field].
    const std::string value = text(field);
    switch (field) {
    // Trace: TPerpage "30" sets Row "5" and Col "6" (30 / 5). For "abc", TPerpage is reset to
    // "20", whose own OnChanged sets Row "5" and Col "4"; back here, Row and Col are already "5"
    // and "4", so both calls do nothing.
    case TextField::TPerpage:
        if (!IsNumeric(value))
            SetText(TextField::TPerpage, "20");
        SetText(TextField::Row, "5");
        try {
            SetText(TextField::Col, std::to_string(ToInt16(text(TextField::TPerpage)) / 5));
        } catch (const Error &) {
            // Too large for a whole number: Col stays as it was.
        }
        break;
    case TextField::Row:
        if (!IsNumeric(value))
            SetText(TextField::Row, "5");
        break;
    case TextField::Col:
        if (!IsNumeric(value))
            SetText(TextField::Col, "4");
        break;
    case TextField::Width:
    case TextField::Height:
        // Only Width and Height feed the thumbnail box.
        UpdatePreview(field);
        break;
    default:
        break;
    }
}

void GalleryOptions::UpdatePreview(TextField field) {
    try {
        // The conditional picks which member receives the value. If ToInt32 throws, neither member
        // changes.
        const int value = ToInt32(text(field));
        (field == TextField::Width ? boxWidth_ : boxHeight_) = value;
    } catch (const Error &) {
        // Not numeric (or too large): the preview keeps the last numeric size.
    }
}

std::optional<Error> GalleryOptions::Load(const SettingsStore &store,
                                          const std::string &application) {
    try {
        // JpegQuality is written directly, bypassing OnChanged and the callback.
        texts_[Index(TextField::JpegQuality)] = "75";
        for (const auto &t : kTemplates)
            SetText(t.field, ReadSetting(store, application, kMainSection, t.key,
                                         programDir_ + "/" + t.fileName));
        for (const auto &t : kLoadedTexts)
            SetText(t.field, ReadSetting(store, application, kMainSection, t.key, t.initial));
        // A ToCheckState failure here jumps to the catch. The texts already loaded stay set, and
        // later fields keep their earlier values.
        removeOld_ = ToCheckState(ReadSetting(store, application, kMainSection, "RemoveOld", "1"));
        dirNames_ = ToCheckState(ReadSetting(store, application, kMainSection, "DirNames", "1"));
        for (int i = 0; i < kOptionBoxCount; ++i)
            boxes_[i] = ToCheckState(ReadSetting(store, application, kMainSection, OptKey(i), "1"));
        // A stored folder that no longer exists falls back to the home directory, as does a
        // missing key.
        std::string lastDir = ReadSetting(store, application, kMainSection, "LastDir", homeDir_);
        if (!DirectoryExists(lastDir))
            lastDir = homeDir_;
        SetText(TextField::LastDir, lastDir);
        return std::nullopt;
    } catch (const Error &error) {
        // The Error is returned rather than rethrown, so the caller decides how to report it.
        return error;
    }
}

// LastDir, JpegQuality and the include-subfolders state are not written here. Each Write result is
// ignored, so a failing key does not stop the later ones.
void GalleryOptions::Save(SettingsStore &store, const std::string &application) const {
    auto write = [&](const std::string &key, const std::string &value) {
        store.Write(application, kMainSection, key, value);
    };
    auto writeText = [&](TextField field) { write(SettingsKey(field), text(field)); };
    writeText(TextField::Header);
    writeText(TextField::Footer);
    writeText(TextField::Width);
    writeText(TextField::Height);
    writeText(TextField::Startname);
    writeText(TextField::Endname);
    writeText(TextField::TPerpage);
    writeText(TextField::MainName);
    writeText(TextField::PageLinks);
    writeText(TextField::ImagePage);
    writeText(TextField::VaravePage);
    write("RemoveOld", std::to_string(removeOld_));
    writeText(TextField::Row);
    writeText(TextField::Col);
    writeText(TextField::TableCode);
    write("DirNames", std::to_string(dirNames_));
    for (int i = 0; i < kOptionBoxCount; ++i)
        write(OptKey(i), std::to_string(boxes_[i]));
}

// Text keys are tried first, through SetText, so typed-style corrections apply:
// SetByKey("TPerpage", "30") also sets Row "5" and Col "6".
void GalleryOptions::SetByKey(const std::string &key, const std::string &value) {
    for (const auto &t : kTemplates)
        if (key == t.key)
            return SetText(t.field, value);
    for (const auto &t : kLoadedTexts)
        if (key == t.key)
            return SetText(t.field, value);

    // Stricter than loading: only exactly "0" or "1" is accepted here, so the greyed state 2
    // cannot be set by key.
    auto checkValue = [&]() {
        if (value != "0" && value != "1")
            throw Error(kInvalidPropertyValue,
                        "Invalid property value: " + key + " takes 0 or 1, not \"" + value + "\"");
        return value == "1" ? 1 : 0;
    };
    if (key == "RemoveOld")
        return SetCheckState(CheckField::RemoveOld, checkValue());
    if (key == "DirNames")
        return SetCheckState(CheckField::DirNames, checkValue());
    for (int i = 0; i < kOptionBoxCount; ++i)
        if (key == OptKey(i))
            return SetBoxState(i, checkValue());
    // A key matching no table, check field or "opt<i>" throws std::invalid_argument.
    throw std::invalid_argument("unknown option key \"" + key + "\"");
}

} // namespace varave
