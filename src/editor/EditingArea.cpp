/*
 * An HTML editing widget on QScintilla whose look is set through numbered slots. kElements gathers
 * the lexer's styles into twelve elements, one per font-style slot, and kColorSlots maps 31 colour
 * slots onto those elements and onto the paper, margins and markers; setColorSlot and
 * setFontStyleSlot apply one slot at a time. openBytes loads raw bytes, choosing UTF-8 and the
 * line-end mode from their content, and bytes() hands them back unchanged. One line can be
 * highlighted by a background marker together with an arrow in the symbol margin.
 */
#include "editor/EditingArea.h"

#include <QFontDatabase>
#include <QStringDecoder>
#include <Qsci/qscilexerhtml.h>

namespace varave {

namespace {

using Html = QsciLexerHTML;

// The twelve HTML elements of the font-style slots; paired colour slots 4-27 paint the
// same elements, element (slot - 4) / 2, even slot foreground, odd slot background.
struct Element {
    const char *name;
    // Lexer styles that are coloured and given a font together; the list is empty for the line
    // numbers, which only reach the margins.
    std::vector<int> styles;
};

const std::array<Element, 12> kElements = {{
    {"text", {Html::Default, Html::OtherInTag, Html::CDATA}},
    {"numbers and unquoted values", {Html::HTMLNumber, Html::HTMLValue}},
    {"declarations (<!DOCTYPE ...>)",
     {Html::SGMLDefault, Html::SGMLCommand, Html::SGMLParameter, Html::SGMLSpecial,
      Html::SGMLBlockDefault}},
    {"unknown attributes, faulty declarations", {Html::UnknownAttribute, Html::SGMLError}},
    {"quoted strings",
     {Html::HTMLDoubleQuotedString, Html::HTMLSingleQuotedString, Html::SGMLDoubleQuotedString,
      Html::SGMLSingleQuotedString}},
    {"comments",
     {Html::HTMLComment, Html::SGMLComment, Html::SGMLParameterComment, Html::ASPXCComment}},
    {"entities (&amp;)", {Html::Entity, Html::SGMLEntity}},
    {"script and server-side delimiters (<?xml, <%, <?php)",
     {Html::XMLStart, Html::XMLEnd, Html::Script, Html::ASPAtStart, Html::ASPStart,
      Html::PHPStart}},
    {"unknown tags", {Html::UnknownTag}},
    {"tags", {Html::Tag, Html::XMLTagEnd}},
    {"attribute names", {Html::Attribute}},
    {"line numbers", {}}, // the line-number margin
}};

// The index of "line numbers" in kElements; its colour slots 26 and 27 and font slot 11 paint the
// margins instead of lexer styles.
constexpr int kLineNumberElement = 11;

// What a colour slot paints.
enum class Target {
    Paper,                // background of the whole area
    SymbolMargin,         // background of the left (symbol) margin
    ArrowForeground,      // the highlighted line's arrow in the left margin: outline
    ArrowBackground,      // and fill
    ElementForeground,    // text of an element
    ElementBackground,    // background of an element
    SelectionForeground,  // selected text (the selection keeps the system's highlight)
    WhiteSpaceBackground, // background of visible white space
    HighlightBackground,  // background of the highlighted line
};

struct SlotUse {
    Target target;
    int element; // for element colours, else -1
};

// Colour slot -> what it paints. This numbering is what the stored colour table is
// written against.
constexpr std::array<SlotUse, 31> kColorSlots = {{
    {Target::Paper, -1},                // 0
    {Target::SymbolMargin, -1},         // 1
    {Target::ArrowForeground, -1},      // 2
    {Target::ArrowBackground, -1},      // 3
    {Target::ElementForeground, 0},     // 4  text
    {Target::ElementBackground, 0},     // 5
    {Target::ElementForeground, 1},     // 6  numbers and unquoted values
    {Target::ElementBackground, 1},     // 7
    {Target::ElementForeground, 2},     // 8  declarations
    {Target::ElementBackground, 2},     // 9
    {Target::ElementForeground, 3},     // 10 unknown attributes
    {Target::ElementBackground, 3},     // 11
    {Target::ElementForeground, 4},     // 12 quoted strings
    {Target::ElementBackground, 4},     // 13
    {Target::ElementForeground, 5},     // 14 comments
    {Target::ElementBackground, 5},     // 15
    {Target::ElementForeground, 6},     // 16 entities
    {Target::ElementBackground, 6},     // 17
    {Target::ElementForeground, 7},     // 18 script delimiters
    {Target::ElementBackground, 7},     // 19
    {Target::ElementForeground, 8},     // 20 unknown tags
    {Target::ElementBackground, 8},     // 21
    {Target::ElementForeground, 9},     // 22 tags
    {Target::ElementBackground, 9},     // 23
    {Target::ElementForeground, 10},    // 24 attribute names
    {Target::ElementBackground, 10},    // 25
    {Target::ElementForeground, 11},    // 26 line numbers
    {Target::ElementBackground, 11},    // 27
    {Target::SelectionForeground, -1},  // 28
    {Target::WhiteSpaceBackground, -1}, // 29
    {Target::HighlightBackground, -1},  // 30
}};

// Margin numbers as QScintilla counts them; the fold margin is given zero width in the
// constructor.
constexpr int kLineNumberMargin = 0;
constexpr int kSymbolMargin = 1;
constexpr int kFoldMargin = 2;
constexpr int kHighlightMarker = 0; // background of the highlighted line
constexpr int kArrowMarker = 1;     // arrow in the left margin

// Style codes: 1 bold, 2 italic, 3 underline, 4 bold italic; 0 and any other value give the plain
// font.
QFont StyledFont(const QFont &base, int style) {
    QFont font = base;
    font.setBold(style == 1 || style == 4);
    font.setItalic(style == 2 || style == 4);
    font.setUnderline(style == 3);
    font.setStrikeOut(false);
    return font;
}

// Empty or plain ASCII bytes pass, so such a file opens as UTF-8; fromRawData shares the bytes,
// which outlive it here.
bool IsValidUtf8(const std::string &bytes) {
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(raw); // decoding happens on conversion
    return !decoder.hasError();
}

// The first line break decides: "a\nb\r\n" gives Unix, "\r\n" gives Windows, a lone CR (also as
// the last byte) gives Mac, and no break at all gives Windows.
QsciScintilla::EolMode FirstLineEnd(const std::string &bytes) {
    const auto at = bytes.find_first_of("\r\n");
    if (at == std::string::npos)
        return QsciScintilla::EolWindows;
    if (bytes[at] == '\n')
        return QsciScintilla::EolUnix;
    if (at + 1 < bytes.size() && bytes[at + 1] == '\n')
        return QsciScintilla::EolWindows;
    return QsciScintilla::EolMac;
}

} // namespace

// Stored colours keep red in the low byte, so 0x0000FF is red and 0xFF0000 is blue; the top byte
// is ignored.
QColor ColorFromBgr(std::int32_t bgr) {
    const auto value = std::uint32_t(bgr);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont EditorFont() {
    QFont font = QFontDatabase::hasFamily("Courier New")
                     ? QFont("Courier New")
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Cleared so the default font and styles outside any element are plain; StyledFont adds the
    // flags per slot.
    font.setPointSizeF(11.25);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

std::vector<int> EditingArea::StylesOfElement(int slot) {
    return kElements.at(slot).styles;
}

EditingArea::EditingArea(QWidget *parent)
    : QsciScintilla(parent), lexer_(new QsciLexerHTML(this)), font_(EditorFont()) {
    setLexer(lexer_);
    // Folding is off and its margin hidden; the line-number margin shows no markers.
    setFolding(NoFoldStyle);
    setMarginWidth(kFoldMargin, 0);
    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginMarkerMask(kLineNumberMargin, 0);
    setMarginType(kSymbolMargin, SymbolMarginColor);
    // Only the arrow shows in the symbol margin; the highlight marker is a Background marker and
    // paints the line itself. The margin stays hidden until setLeftMarginShown.
    setMarginMarkerMask(kSymbolMargin, 1 << kArrowMarker);
    setMarginWidth(kSymbolMargin, 0);
    markerDefine(Background, kHighlightMarker);
    markerDefine(RightArrow, kArrowMarker);
    setMarginLineNumbers(kLineNumberMargin, true);
    setLineNumbersShown(true);
    // Empty text is valid UTF-8 with no line break, so a new area starts as UTF-8 with CR LF.
    openBytes("");
}

void EditingArea::applyEncodingAndLineEnd(bool utf8, EolMode mode) {
    // Kept so that clearBuffer can restore the encoding.
    utf8_ = utf8;
    setUtf8(utf8);
    setEolMode(mode);
}

void EditingArea::openBytes(const std::string &bytes) {
    applyEncodingAndLineEnd(IsValidUtf8(bytes), FirstLineEnd(bytes));
    SendScintilla(SCI_CLEARALL);
    // Appended with its length, so that every byte (a NUL too) arrives as it is.
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
    // With the undo history emptied and the modified flag reset, undo cannot reach the previous
    // document and the loaded text counts as unchanged.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setCursorPosition(0, 0);
    setModified(false);
}

// Keeps the open document's encoding and line-end mode, where openBytes would choose them anew
// from empty text (UTF-8, CR LF).
void EditingArea::clearBuffer() {
    const bool utf8 = utf8_;
    const EolMode mode = eolMode();
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    applyEncodingAndLineEnd(utf8, mode);
    setModified(false);
}

std::string EditingArea::bytes() const {
    // The length and the character pointer are read together, so the copy includes any NUL bytes.
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return data ? std::string(data, std::size_t(length)) : std::string();
}

void EditingArea::setColorSlot(int slot, std::int32_t color) {
    // at() rejects a slot outside 0 to 30 before the stored value changes.
    const SlotUse use = kColorSlots.at(slot);
    colorSlots_[slot] = color;
    const QColor c = ColorFromBgr(color);
    switch (use.target) {
    case Target::Paper:
        lexer_->setDefaultPaper(c);
        SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), c);
        break;
    case Target::SymbolMargin:
        setMarginBackgroundColor(kSymbolMargin, c);
        break;
    case Target::ArrowForeground:
        setMarkerForegroundColor(c, kArrowMarker);
        break;
    case Target::ArrowBackground:
        setMarkerBackgroundColor(c, kArrowMarker);
        break;
    case Target::ElementForeground:
        // Slots 26 and 27 colour all margins; that element has no styles, so the loop then does
        // nothing. Example: slot 22 is element 9, tags, so Tag and XMLTagEnd take the foreground.
        if (use.element == kLineNumberElement)
            setMarginsForegroundColor(c);
        for (int style : kElements[use.element].styles)
            lexer_->setColor(c, style);
        break;
    case Target::ElementBackground:
        if (use.element == kLineNumberElement)
            setMarginsBackgroundColor(c);
        for (int style : kElements[use.element].styles)
            lexer_->setPaper(c, style);
        break;
    case Target::SelectionForeground:
        setSelectionForegroundColor(c);
        break;
    case Target::WhiteSpaceBackground:
        setWhitespaceBackgroundColor(c);
        break;
    case Target::HighlightBackground:
        setMarkerBackgroundColor(c, kHighlightMarker);
        break;
    }
}

void EditingArea::setFontStyleSlot(int slot, int style) {
    // A style outside 0 to 4 is stored as 0, plain; all fonts are then rebuilt, not only this
    // slot's.
    fontStyleSlots_.at(slot) = style >= 0 && style <= 4 ? style : 0;
    applyFonts();
}

void EditingArea::setEditorFont(const QFont &font) {
    font_ = font;
    applyFonts();
}

void EditingArea::applyFonts() {
    // The plain font goes to every style first (-1), then each element's styled font overrides its
    // own styles, so styles in no element stay plain.
    lexer_->setDefaultFont(font_);
    lexer_->setFont(font_, -1);
    for (int element = 0; element < int(kElements.size()); ++element) {
        const QFont styled = StyledFont(font_, fontStyleSlots_[element]);
        if (element == kLineNumberElement)
            setMarginsFont(styled);
        for (int style : kElements[element].styles)
            lexer_->setFont(styled, style);
    }
    // The margin width is measured in the font, so a visible line-number margin is sized again.
    if (marginWidth(kLineNumberMargin) > 0)
        setLineNumbersShown(true); // the width follows the font
}

void EditingArea::setHighlightedLine(int line) {
    // Both markers are cleared first, so at most one line is highlighted; a line out of range,
    // such as -1, only clears them.
    markerDeleteAll(kHighlightMarker);
    markerDeleteAll(kArrowMarker);
    if (line < 0 || line >= lines())
        return;
    markerAdd(line, kHighlightMarker);
    markerAdd(line, kArrowMarker);
}

int EditingArea::highlightedLine() const {
    return markerFindNext(0, 1u << kHighlightMarker);
}

// Returns the cursor's line, whatever the selection's anchor.
int EditingArea::selectionLine() const {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line;
}

void EditingArea::setLineNumbersShown(bool shown) {
    // Sized to fit five digits in the margin font, so line numbers up to 99999 fit; hiding then
    // sets the width to zero.
    setMarginWidth(kLineNumberMargin, shown ? QStringLiteral("00000") : QString());
    if (!shown)
        setMarginWidth(kLineNumberMargin, 0);
}

void EditingArea::setLeftMarginShown(bool shown) {
    setMarginWidth(kSymbolMargin, shown ? 16 : 0);
}

void EditingArea::setWhiteSpaceShown(bool shown) {
    setWhitespaceVisibility(shown ? WsVisible : WsInvisible);
}

void EditingArea::setSmoothScrolling(bool smooth) {
    smoothScrolling_ = smooth;
    // Both directions keep the caret evenly placed; without smooth scrolling, CARET_JUMPS makes
    // the view move in larger jumps.
    const unsigned long policy = smooth ? CARET_EVEN : (CARET_EVEN | CARET_JUMPS);
    SendScintilla(SCI_SETXCARETPOLICY, policy, 0L);
    SendScintilla(SCI_SETYCARETPOLICY, policy, 0L);
}

void EditingArea::switchOnAutoIndent() {
    setAutoIndent(true);
}

void EditingArea::switchOnScrollWidthTracking() {
    // The scroll width starts at one pixel and, with tracking, grows to the widest line shown.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL, 0L);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL, 0L);
}

} // namespace varave
