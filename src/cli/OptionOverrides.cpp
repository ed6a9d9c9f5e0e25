/*
 * Applies one --set KEY=VALUE through GalleryOptions::SetByKey. It then reports, for numeric
 * fields given a non-number, what the options now hold.
 */
#include "cli/OptionOverrides.h"

#include "core/Numbers.h"

namespace varave {

namespace {

std::string NotANumber(const std::string &key, const std::string &value) {
    return "warning: --set " + key + "=" + value + " is not a number; ";
}

} // namespace

std::optional<std::string> ApplyOverride(GalleryOptions &options, const std::string &key,
                                         const std::string &value) {
    // The value is applied first, so the warning below reads back whatever the option handling
    // left in the field.
    options.SetByKey(key, value);
    if (IsNumeric(value))
        return std::nullopt;
    if (key == "TPerpage")
        return NotANumber(key, value) + "TPerpage is " + options.text(TextField::TPerpage) +
               " (Row " + options.text(TextField::Row) + ", Col " + options.text(TextField::Col) +
               ")";
    if (key == "Row" || key == "Col")
        return NotANumber(key, value) + key + " is " +
               options.text(key == "Row" ? TextField::Row : TextField::Col);
    // Width and Height are not corrected: the thumbnails keep the last numeric size.
    if (key == "Width")
        return NotANumber(key, value) + "thumbnails stay at most " +
               std::to_string(options.boxWidth()) + " pixels wide";
    if (key == "Height")
        return NotANumber(key, value) + "thumbnails stay at most " +
               std::to_string(options.boxHeight()) + " pixels high";
    // Other keys give no warning, even when their value is not a number.
    return std::nullopt;
}

} // namespace varave
