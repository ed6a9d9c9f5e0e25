/*
 * Tests how an opened header editor is styled: the HTML lexer's colours and fonts, raw colour
 * slots, font style numbers, the caret-line highlight, the margin and whitespace switches, and an
 * option that fails to convert. Each test opens the header template through OpenTemplateEditor
 * with the fake host, so the EditingArea reflects both the global EditorColors table and the
 * "EditOptions" values in the host's store. The colour table is shared process state, so SetUp and
 * TearDown both put it back to kDefaultEditorColors, and TearDown also closes every window the
 * test left open.
 */
#include <gtest/gtest.h>

#include <Qsci/qscilexerhtml.h>

#include "EditorTestHost.h"
#include "app/EditorSettings.h"
#include "editor/EditingArea.h"
#include "editor/TemplateEditor.h"
#include "editor/frmEdit.h"
#include "support/TempDir.h"

namespace varave {
namespace {

using Html = QsciLexerHTML;

struct AppearanceTest : ::testing::Test {
    test::TempDir dir;
    test::FakeEditorHost host;

    void SetUp() override {
        EditorColors() = kDefaultEditorColors;
        // CR LF line ends give the file three lines, 0 to 2, which the cursor and highlight tests
        // move between.
        host.paths[0] = dir.write("header.html", "<HTML>\r\n<BODY>\r\n<P>one</P>\r\n").string();
    }
    void TearDown() override {
        test::CloseAllEditors(host);
        EditorColors() = kDefaultEditorColors;
    }
    // Throws instead of using ASSERT because gtest's fatal assertions only work in functions
    // returning void.
    EditingArea &OpenHeader() {
        frmEdit *window = OpenTemplateEditor(TemplateKind::Header, host);
        if (!window)
            throw std::runtime_error("the editor did not open");
        return *window->editingArea();
    }
};

TEST_F(AppearanceTest, DefaultTablePaintsTheHtmlElements) {
    EditingArea &area = OpenHeader();
    Html &lexer = *area.htmlLexer();
    struct Case {
        int style;
        QColor color;
        bool bold, italic;
    };
    // The trailing comments name the colour-table group each lexer style takes its values from.
    const Case cases[] = {
        {Html::Default, QColor(0, 0, 0), false, false},
        {Html::Tag, QColor(128, 0, 0), true, false},                     // group 12
        {Html::UnknownTag, QColor(255, 0, 0), false, false},             // group 13
        {Html::Attribute, QColor(0, 0, 255), false, false},              // group 14
        {Html::HTMLDoubleQuotedString, QColor(0, 0, 255), false, false}, // group 10
        {Html::HTMLComment, QColor(0, 128, 0), false, true},             // group 1
        {Html::Entity, QColor(192, 0, 192), false, false},               // group 11
        {Html::SGMLCommand, QColor(0, 0, 255), true, false},             // group 5
        {Html::XMLStart, QColor(0, 0, 0), true, false},                  // group 15
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lexer.color(c.style), c.color) << c.style;
        EXPECT_EQ(lexer.paper(c.style), QColor(255, 255, 255)) << c.style;
        EXPECT_EQ(lexer.font(c.style).bold(), c.bold) << c.style;
        EXPECT_EQ(lexer.font(c.style).italic(), c.italic) << c.style;
        // Every style must share the editor font family and the same point size; only bold and
        // italic differ between rows.
        EXPECT_EQ(lexer.font(c.style).family(), EditorFont().family()) << c.style;
        EXPECT_DOUBLE_EQ(lexer.font(c.style).pointSizeF(), 11.25) << c.style;
    }
    // Slots hold colours as plain integers; 16777215 equals 0xFFFFFF, the same white as the paper
    // checked for each lexer style above.
    EXPECT_EQ(area.colorSlot(0), 16777215);  // the paper, after group 17's black
    EXPECT_EQ(area.colorSlot(1), 8421504);   // left margin
    EXPECT_EQ(area.colorSlot(26), 16777215); // line numbers, white on grey
    EXPECT_EQ(area.colorSlot(27), 8421504);
    EXPECT_EQ(area.colorSlot(30), 16777152); // highlighted line
}

TEST_F(AppearanceTest, StyleNumbersOutsideTheRangeReachTheControlAsZero) {
    // The c field of a group is its font style number; FontStyleNumber turns anything outside 0..4
    // into 0, so 5 and -1 remove the default bold of tags and italic of comments.
    EditorColors()[12].c = 5; // tags, bold by default
    EditorColors()[1].c = -1; // comments, italic by default
    EditorColors()[10].c = 3; // strings underlined
    EditingArea &area = OpenHeader();
    // Slot indices are not group numbers: slot 4 receives group 10's 3 unchanged, while the two
    // out-of-range values arrive as 0.
    EXPECT_EQ(area.fontStyleSlot(9), 0);
    EXPECT_EQ(area.fontStyleSlot(5), 0);
    EXPECT_EQ(area.fontStyleSlot(4), 3);
    const QFont tag = area.htmlLexer()->font(Html::Tag);
    const QFont comment = area.htmlLexer()->font(Html::HTMLComment);
    EXPECT_FALSE(tag.bold() || tag.italic() || tag.underline());
    EXPECT_FALSE(comment.bold() || comment.italic() || comment.underline());
    // Style number 3 shows up in the lexer as underline.
    EXPECT_TRUE(area.htmlLexer()->font(Html::HTMLDoubleQuotedString).underline());
}

TEST_F(AppearanceTest, HighlightOption) {
    // "1": the caret line from the start and after every move; "0": never a line;
    // "2": whatever the control shows stays.
    {
        // Each block writes Highlight before opening, because the option is read when the window
        // opens.
        host.SetOption("Highlight", "1");
        EditingArea &area = OpenHeader();
        EXPECT_EQ(area.highlightedLine(), 0);
        area.setCursorPosition(2, 1);
        EXPECT_EQ(area.highlightedLine(), 2);
        area.setSelection(1, 0, 2, 3);
        EXPECT_EQ(area.highlightedLine(), 2);
        test::CloseAllEditors(host);
    }
    {
        host.SetOption("Highlight", "0");
        EditingArea &area = OpenHeader();
        EXPECT_EQ(area.highlightedLine(), -1);
        area.setCursorPosition(2, 1);
        area.setSelection(0, 0, 1, 2);
        EXPECT_EQ(area.highlightedLine(), -1);
        test::CloseAllEditors(host);
    }
    {
        host.SetOption("Highlight", "2");
        EditingArea &area = OpenHeader();
        // With "2" no line is set at open, and a line set by hand survives later caret moves; this
        // block has no close because TearDown closes it.
        EXPECT_EQ(area.highlightedLine(), -1);
        area.setHighlightedLine(1);
        area.setCursorPosition(2, 1);
        EXPECT_EQ(area.highlightedLine(), 1);
    }
}

TEST_F(AppearanceTest, DisplaySwitches) {
    struct Case {
        const char *linenumber, *leftmargin, *whitespace, *smoothscroll;
        bool numbers, margin, space, smooth;
    };
    // A null value leaves the key unwritten, so the first case sees the defaults; the store is not
    // cleared between cases, but every later case overwrites all four keys.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, true, false, false, true}, // defaults
        {"0", "1", "True", "False", false, true, true, false},
        {"False", "-1", "0", "5", false, true, false, true},
    };
    for (const Case &c : cases) {
        const std::pair<const char *, const char *> options[] = {{"linenumber", c.linenumber},
                                                                 {"leftmargin", c.leftmargin},
                                                                 {"whitespace", c.whitespace},
                                                                 {"smoothscroll", c.smoothscroll}};
        for (const auto &[key, value] : options)
            if (value)
                host.SetOption(key, value);
        EditingArea &area = OpenHeader();
        // Margin 0 carries line numbers and margin 1 is the left margin; a margin counts as shown
        // when its width is above zero.
        EXPECT_EQ(area.marginWidth(0) > 0, c.numbers) << c.linenumber;
        EXPECT_EQ(area.marginWidth(1) > 0, c.margin) << c.leftmargin;
        EXPECT_EQ(area.whitespaceVisibility() == QsciScintilla::WsVisible, c.space);
        EXPECT_EQ(area.smoothScrolling(), c.smooth);
        // Auto-indent is on whatever the four switches say.
        EXPECT_TRUE(area.autoIndent());
        test::CloseAllEditors(host);
    }
}

TEST_F(AppearanceTest, OptionThatDoesNotConvertStopsTheEditorFromOpening) {
    // "abc" is not a boolean, so opening fails with error 13, reported through showError, and
    // OpenTemplateEditor returns null.
    host.SetOption("linenumber", "abc");
    EXPECT_EQ(OpenTemplateEditor(TemplateKind::Header, host), nullptr);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], (std::pair<int, std::string>{13, "Type mismatch"}));
    // The header's open flag stays clear, so a later open is not refused as already open.
    EXPECT_FALSE(EditorOpenFlags()[0]);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmEdit *>(widget) && widget->isVisible());

    // The colour table was still rewritten by the window's load.
    EXPECT_EQ(host.store.Read("varave", "EditOptions", "Saved"), "1");
    host.SetOption("linenumber", "1");
    // Once the option converts, the same template opens normally.
    EXPECT_NE(OpenTemplateEditor(TemplateKind::Header, host), nullptr);
}

} // namespace
} // namespace varave
