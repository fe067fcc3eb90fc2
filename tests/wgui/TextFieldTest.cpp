/*
 * Checks text fields through keys, clicks and drawings: editing, selection, limits, scrolling and
 * the mapping of virtual keys. Fields replace an Edit child of a template host, and the styles of
 * that child decide their flags. Keys have an effect only while a field is editing, so tests start
 * with a click or StartEditing(), both of which select the whole text. Some results appear only at
 * the next drawing, namely the caret after a click and the position of a log that gained lines.
 * The recording container receives the notifications and the focus.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGScrollBarControl.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <string>

namespace {

class TextFieldTest : public WGTest {
protected:
    // The default is an editable single-line field with a client edge; other styles are passed in
    // by the test.
    WGTextFieldControl* Field(const char* text, DWORD style = 0, DWORD exStyle = WS_EX_CLIENTEDGE,
                              CRect rect = CRect(0, 0, 120, 22)) {
        auto* field = new WGTextFieldControl;
        field->ReplaceControl(&root, host.Add("Edit", text, WS_VISIBLE | style, rect, 30, exStyle));
        return field;
    }
    // Puts the caret at a position: Home, then Right steps.
    void Caret(WGTextFieldControl* field, int position) {
        // The field must already be editing, since keys are dropped otherwise. Home also removes
        // the selection. The reports of these keys are thrown away, so a test sees only its own.
        field->OnKey(kWGKeyHome);
        for (int step = 0; step < position; ++step)
            field->OnKey(kWGKeyRight);
        root.Take();
    }
    static std::string Text(const WGTextFieldControl* field) { return field->GetControlText().Str(); }

    // Declared before the container, so it is destroyed after it.
    TemplateHost host;
    RecordingContainer root{CRect(0, 0, 300, 200)};
    ControlPicture picture{300, 200};
};

TEST_F(TextFieldTest, TypingOverTheWholeSelectionReplacesTheText) {
    WGTextFieldControl* field = Field("Panzer");
    // A click on a field that isn't editing yet gives it the focus and selects everything; only a
    // later click places the caret.
    field->OnLButtonDown(CPoint(5, 5));
    EXPECT_EQ(root.focus, field);
    EXPECT_EQ(field->GetSelectionStart(), 0);
    EXPECT_EQ(field->GetSelectionEnd(), 6);
    field->OnKey('x');
    EXPECT_EQ(Text(field), "x");
    EXPECT_EQ(field->GetSelectionStart(), 1);
    EXPECT_FALSE(field->HasSelection());
    EXPECT_EQ(root.Codes(), (std::vector<int>{kWGNotify_TextFieldKey}));
}

TEST_F(TextFieldTest, EditingKeysChangeTextAndCaretAndEveryKeyButEnterReports) {
    const struct {
        const char* text;
        int caret;
        int key;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"abcd", 0, kWGKeyBackspace, "abcd", 0},
        {"abcd", 4, kWGKeyDelete, "abcd", 4},
        {"abcd", 2, kWGKeyDelete, "abd", 2},
        {"abcd", 2, kWGKeyBackspace, "acd", 1},
        {"abcd", 0, kWGKeyLeft, "abcd", 0},
        {"abcd", 4, kWGKeyRight, "abcd", 4},
        {"abcd", 2, kWGKeyHome, "abcd", 0},
        {"abcd", 1, kWGKeyEnd, "abcd", 4},
        {"abcd", 2, 'Z', "abZcd", 3},
        {"abcd", 2, 200, "abcd", 2},
        {"abcd", 2, 9, "abcd", 2},
        {"abcd", 2, kWGKeyNone, "abcd", 2},
    };
    for (const auto& sample : cases) {
        WGTextFieldControl* field = Field(sample.text);
        field->StartEditing();
        Caret(field, sample.caret);
        // Keys that can do nothing, such as Backspace at 0, Delete at the end, or the codes 200
        // and 9, leave the text alone but still send one report.
        field->OnKey(sample.key);
        EXPECT_EQ(Text(field), sample.after)
            << sample.text << " at " << sample.caret << ", key " << sample.key;
        EXPECT_EQ(field->GetSelectionStart(), sample.caretAfter) << "key " << sample.key;
        EXPECT_EQ(field->GetSelectionEnd(), sample.caretAfter);
        EXPECT_EQ(root.Take(), (std::vector<Notification>{{kWGNotify_TextFieldKey, field}}))
            << "key " << sample.key;
        field->Destroy();
    }
}

TEST_F(TextFieldTest, ArrowsCollapseASelectionToItsEnds) {
    WGTextFieldControl* field = Field("Recce");
    field->StartEditing();
    field->OnKey(kWGKeyLeft);
    EXPECT_EQ(field->GetSelectionStart(), 0);
    EXPECT_EQ(field->GetSelectionEnd(), 0);
    // Starting again while already editing selects the whole text once more, so each key below
    // meets a full selection.
    field->StartEditing();
    field->OnKey(kWGKeyRight);
    EXPECT_EQ(field->GetSelectionStart(), 5);
    EXPECT_EQ(field->GetSelectionEnd(), 5);
    field->StartEditing();
    field->OnKey(kWGKeyDelete);
    EXPECT_EQ(Text(field), "");
}

TEST_F(TextFieldTest, TypingStopsAtTheLimitButASelectionCanStillBeTypedOver) {
    WGTextFieldControl* field = Field("abc");
    field->SetTextLimit(4);
    field->StartEditing();
    Caret(field, 3);
    // The braces make the characters int, because the list's type can't be deduced from a mix of
    // char and int. After 'd' the text is full, so 'e' is refused; 'f' is refused as well,
    // although the caret has moved back inside the text.
    for (const int key : {int{'d'}, int{'e'}, kWGKeyLeft, int{'f'}})
        field->OnKey(key);
    EXPECT_EQ(Text(field), "abcd");
    // The caret stands at 3 after the Left key, so this removes 'c' and leaves room for one
    // character at 2.
    field->OnKey(kWGKeyBackspace);
    field->OnKey('g');
    EXPECT_EQ(Text(field), "abgd");
    field->StartEditing();
    // The length counts after the selection is removed, so typing works even on a full text.
    field->OnKey('h');
    EXPECT_EQ(Text(field), "h");
    // The limit applies to typing only; the program can set a longer text.
    field->SetControlText("longer than four");
    EXPECT_EQ(Text(field), "longer than four");
}

TEST_F(TextFieldTest, EnterReportsOnlyItselfAndKeysWhileNotEditingAreDropped) {
    WGTextFieldControl* field = Field("Go");
    // Without editing, a key is neither used nor reported.
    field->OnKey('a');
    EXPECT_TRUE(root.notifications.empty());
    field->StartEditing();
    field->OnKey(kWGKeyEnter);
    EXPECT_EQ(root.Codes(), (std::vector<int>{kWGNotify_TextFieldEnter}));
    EXPECT_EQ(Text(field), "Go");
}

TEST_F(TextFieldTest, AClickPlacesTheCaretAtTheNearestCharacterBoundary) {
    WGTextFieldControl* field = Field("0000");
    // The positions below depend on this width: boundaries lie at 0, 7, 14, 21 and 28. An x of 10
    // is nearer to 7 and gives 1, while 11 is nearer to 14 and gives 2.
    ASSERT_EQ(picture.Dc()->GetTextExtent("0").cx, 7) << "digits 7 pixels wide";
    field->StartEditing();
    // The text starts 3 pixels in: the frame and a 2-pixel margin.
    for (const auto& [x, position] : {std::pair{10, 1}, {11, 2}, {0, 0}, {27, 4}, {200, 4}}) {
        field->OnLButtonDown(CPoint(3 + x, 8));
        EXPECT_EQ(field->GetSelectionStart(), 0) << "placed at the next drawing";
        picture.DrawControl(*field);
        EXPECT_EQ(field->GetSelectionStart(), position) << "x " << x;
        EXPECT_FALSE(field->HasSelection());
        // Puts the caret back to 0, so that the check before the next drawing can tell a waiting
        // click from one already placed.
        Caret(field, 0);
    }
}

TEST_F(TextFieldTest, AReadOnlyFieldIgnoresClicksButTheProgramMayStartEditing) {
    WGTextFieldControl* field = Field("Log", ES_READONLY);
    // With a client edge and read only, no flag is left: being editable is the flag, and read only
    // is its absence.
    EXPECT_EQ(field->GetFlags(), 0);
    field->OnLButtonDown(CPoint(5, 5));
    EXPECT_FALSE(field->IsEditing());
    field->StartEditing();
    EXPECT_TRUE(field->IsEditing());
}

TEST_F(TextFieldTest, LosingTheFocusOrANewTextEndsEditing) {
    WGTextFieldControl* first = Field("One");
    WGTextFieldControl* second = Field("Two");
    first->StartEditing();
    // The second field takes the focus, and that ends editing in the first.
    second->StartEditing();
    EXPECT_FALSE(first->IsEditing());
    second->SetControlText("Three");
    EXPECT_FALSE(second->IsEditing());
}

TEST_F(TextFieldTest, StylesOfTheTemplateBecomeFlagsAndAMultiLineFieldGetsAScrollBar) {
    const struct {
        DWORD style;
        DWORD exStyle;
        int flags;
    } cases[] = {{0, WS_EX_CLIENTEDGE, kWGTextFieldEditable},
                 {ES_READONLY, 0, kWGTextFieldNoClientEdge},
                 {ES_MULTILINE | ES_RIGHT, WS_EX_CLIENTEDGE,
                  kWGTextFieldMultiLine | kWGTextFieldRight | kWGTextFieldEditable}};
    for (const auto& sample : cases) {
        WGTextFieldControl* field = Field("", sample.style, sample.exStyle, CRect(0, 0, 100, 60));
        EXPECT_EQ(field->GetFlags(), sample.flags);
        // Walks the field's children from the front; in a multi-line field the first one must be
        // the scroll bar.
        DWORD position = field->GetFrontPosition();
        auto* scrollBar = dynamic_cast<WGScrollBarControl*>(field->GetNextControl(position));
        EXPECT_EQ(scrollBar != nullptr, (sample.flags & kWGTextFieldMultiLine) != 0);
        if (scrollBar) {
            // 14 pixels wide and 1 pixel in from the field's top, right and bottom edges.
            EXPECT_EQ(scrollBar->GetControlRect(), CRect(85, 1, 99, 59));
        }
    }
    WGControl* made = nullptr;
    // The class name is compared with its case, so "EDIT" is refused.
    EXPECT_FALSE(WGTextFieldControl::CreateReplacementControl(nullptr, "EDIT", "", &made));
    ASSERT_TRUE(WGTextFieldControl::CreateReplacementControl(nullptr, "Edit", "", &made));
    delete made;
}

class LogTest : public TextFieldTest {
protected:
    // The base fixture is complete by now, so Field() can use its host and container.
    LogTest() : log(Field("", ES_MULTILINE | ES_READONLY, WS_EX_CLIENTEDGE, CRect(0, 0, 200, 60))) {
        // Shown before the lines arrive, as a dialog shows its log.
        picture.DrawControl(*log);
        for (int line = 0; line < 8; ++line)
            log->AppendTextAndScroll(("Line " + std::to_string(line) + "\r\n").c_str());
        // The field works out its lines and its end position here, after the text has arrived.
        picture.DrawControl(*log);
    }

    WGTextFieldControl* log;
};

TEST_F(LogTest, ALogAtItsEndStaysThereAndOneScrolledBackKeepsItsPlace) {
    const int bottom = log->GetScrollPosition();
    EXPECT_GT(bottom, 0);
    // A position beyond the end is cut to the bottom, so the log counts as being at its end when
    // the next line comes.
    log->SetScrollPosition(1000);
    EXPECT_EQ(log->GetScrollPosition(), bottom) << "at the end";
    log->AppendTextAndScroll("Line 8\r\n");
    picture.DrawControl(*log);
    EXPECT_GT(log->GetScrollPosition(), bottom) << "followed the new line";
    // Position 5 is above the end, so the next line must not move the view.
    log->SetScrollPosition(5);
    log->AppendTextAndScroll("Line 9\r\n");
    picture.DrawControl(*log);
    EXPECT_EQ(log->GetScrollPosition(), 5);
}

TEST_F(LogTest, TheFieldKeepsItsScrollBarsPressesToItself) {
    DWORD position = log->GetFrontPosition();
    WGControl* scrollBar = log->GetNextControl(position);
    // The bar reports each press to its parent, which is the field, and the field doesn't pass it
    // on to the container.
    scrollBar->OnLButtonDown(CPoint(5, 50));
    EXPECT_TRUE(root.notifications.empty());
    log->OnMouseWheel(CPoint(5, 5), MouseWheelAwayFromUser);
    EXPECT_EQ(log->GetControlFromPoint(CPoint(50, 30)), log) << "the field answers for its empty area";
}

TEST_F(TextFieldTest, AFieldWithoutScrollBarJustTakesAppendedText) {
    WGTextFieldControl* field = Field("One");
    field->AppendTextAndScroll(", two");
    EXPECT_EQ(Text(field), "One, two");
    EXPECT_EQ(field->GetScrollPosition(), 0);
    // Without a scroll bar there is nothing to move, and the position stays 0.
    field->SetScrollPosition(30);
    EXPECT_EQ(field->GetScrollPosition(), 0);
}

TEST_F(TextFieldTest, VirtualKeysMapToTheEditingKeys) {
    const std::pair<int, int> cases[] = {
        {VK_LEFT, kWGKeyLeft}, {VK_RIGHT, kWGKeyRight}, {VK_BACK, kWGKeyBackspace}, {VK_DELETE, kWGKeyDelete},
        {VK_HOME, kWGKeyHome}, {VK_END, kWGKeyEnd},     {VK_ESCAPE, kWGKeyNone},    {'A', kWGKeyNone}};
    for (const auto& [virtualKey, code] : cases)
        EXPECT_EQ(WGMapVirtualKeyToEditKey(virtualKey), code) << virtualKey;
    // Pins the numbers themselves: 37 is the left arrow's virtual key, and 256 lies just above the
    // largest byte, so OnKey can tell it from a character.
    EXPECT_EQ(WGMapVirtualKeyToEditKey(37), 256);
}

} // namespace
