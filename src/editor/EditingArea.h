// The editing area of the template editor: a QScintilla control in HTML mode that
// holds a template's bytes exactly and offers the numbered colour slots (0-30),
// font-style slots (0-11), highlighted line and display switches that the editor's
// appearance settings are written against.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QFont>
#include <Qsci/qsciscintilla.h>

class QsciLexerHTML;

namespace varave {

class EditingArea : public QsciScintilla {
    Q_OBJECT
  public:
    explicit EditingArea(QWidget *parent = nullptr);

    // Replaces the whole buffer by the bytes, unmodified and with nothing to undo. Valid
    // UTF-8 is shown as UTF-8, anything else byte for byte (Latin-1); new lines take the
    // file's first line end (CR LF when it has none).
    void openBytes(const std::string &bytes);
    // Empties the buffer, keeping its encoding and line end.
    void clearBuffer();
    // The buffer in the form it was opened in.
    std::string bytes() const;
    bool holdsUtf8() const { return utf8_; }

    // Colour slot (0-30) with a colour 0x00BBGGRR.
    void setColorSlot(int slot, std::int32_t color);
    std::int32_t colorSlot(int slot) const { return colorSlots_.at(slot); }
    // Font-style slot (0-11) with a style number: 0 normal, 1 bold, 2 italic,
    // 3 underline, 4 bold italic (others count as 0).
    void setFontStyleSlot(int slot, int style);
    int fontStyleSlot(int slot) const { return fontStyleSlots_.at(slot); }
    void setEditorFont(const QFont &font);
    QFont editorFont() const { return font_; }

    // The highlighted line (0-based), -1 for none.
    void setHighlightedLine(int line);
    int highlightedLine() const;
    // The line of the caret: the selection's line.
    int selectionLine() const;

    // Display switches.
    void setLineNumbersShown(bool shown);
    void setLeftMarginShown(bool shown);
    void setWhiteSpaceShown(bool shown);
    // Smooth: the view follows the caret line by line; otherwise it jumps by pages.
    void setSmoothScrolling(bool smooth);
    bool smoothScrolling() const { return smoothScrolling_; }
    // The two further switches, only ever switched on: new lines keep the indentation
    // of the line before, and the horizontal scroll range follows the longest line.
    void switchOnAutoIndent();
    void switchOnScrollWidthTracking();

    QsciLexerHTML *htmlLexer() const { return lexer_; }

    // The HTML lexer styles that font-style slot `slot` and its colour pair paint.
    static std::vector<int> StylesOfElement(int slot);

  private:
    void applyFonts();
    void applyEncodingAndLineEnd(bool utf8, EolMode mode);

    QsciLexerHTML *lexer_;
    std::array<std::int32_t, 31> colorSlots_{};
    std::array<int, 12> fontStyleSlots_{};
    QFont font_;
    bool utf8_ = true;
    bool smoothScrolling_ = true;
};

// The fixed font of the editing area: "Courier New" 11.25 pt, or the system's
// fixed-width font at that size when the family is not installed.
QFont EditorFont();

// 0x00BBGGRR to a colour.
QColor ColorFromBgr(std::int32_t bgr);

} // namespace varave
