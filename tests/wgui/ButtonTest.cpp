/*
 * Drives the push, left-right, check box and link buttons with hand-made mouse calls and checks
 * their look, their state and what they report. Controls are made inside the fixture's root
 * container, which records the notifications that reach it, so a test acts on a control and then
 * compares root's record. Drawing tests paint one control into a picture and search its pixels for
 * a caption colour. Link tests swap the process-wide shell opener for one that records addresses,
 * and put the earlier one back at the end.
 */
#include "WGTestSupport.h"

#include "platform/base/Shell.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/ResourceTable.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGLeftRightClickButtonControl.h"
#include "wgui/controls/WGLinkButtonControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/skin/WGCursor.h"
#include "wgui/skin/WGSkin.h"

#include <cstdlib>
#include <optional>

namespace {

// A button that tells whether it looked pressed after each event.
class WatchedButton : public WGButtonControl {
public:
    bool Down() const { return IsButtonDown(); }
};

class ButtonTest : public WGTest {
protected:
    // As a fixture member, root outlives the test body. The controls parented to it are deleted
    // with it, so most tests create buttons with new and do not delete them.
    RecordingContainer root{CRect(0, 0, 200, 100)};
};

// Each case replays a series of mouse events. The pressed look must be right after each event, and
// the number of triggers right at the end of the case. A double click counts as a press, so with
// the click before it the button triggers twice.
TEST_F(ButtonTest, TheLookFollowsThePointerAndOnlyAReleaseInsideTriggers) {
    struct Step {
        char event; // d down, m move, u up, l capture lost, c double click
        CPoint point;
        bool pressed;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int triggers;
    } cases[] = {
        {"off and back on",
         {{'d', {5, 5}, true}, {'m', {60, 5}, false}, {'m', {10, 10}, true}, {'u', {10, 10}, false}},
         1},
        {"released off", {{'d', {5, 5}, true}, {'m', {60, 5}, false}, {'u', {60, 5}, false}}, 0},
        {"capture lost", {{'d', {5, 5}, true}, {'l', {}, false}}, 0},
        {"double click",
         {{'d', {5, 5}, true}, {'u', {5, 5}, false}, {'c', {5, 5}, true}, {'u', {5, 5}, false}},
         2},
        {"release without press", {{'u', {5, 5}, false}}, 0},
    };
    // Points are in the button's own coordinates. The button is 50 by 20, so (60, 5) is off it and
    // (10, 10) is on it, although its rectangle starts at (10, 10) in root.
    for (const auto& sample : cases) {
        auto* button = Make<WatchedButton>(CRect(10, 10, 60, 30), &root);
        for (const Step& step : sample.steps) {
            switch (step.event) {
            case 'd':
                button->OnLButtonDown(step.point);
                break;
            case 'm':
                button->OnLButtonMove(step.point);
                break;
            case 'u':
                button->OnLButtonUp(step.point);
                break;
            case 'l':
                button->OnLButtonCaptureLost();
                break;
            case 'c':
                button->OnLButtonDblClick(step.point);
                break;
            }
            EXPECT_EQ(button->Down(), step.pressed) << sample.name << ", after " << step.event;
        }
        // The expected list repeats one notification as many times as the case triggers, so zero
        // triggers means an empty list. Take must also empty the record, or the second case, which
        // expects nothing, would still see the first case's entry.
        EXPECT_EQ(root.Take(), std::vector<Notification>(static_cast<size_t>(sample.triggers),
                                                         Notification{kWGNotify_ButtonTriggered, button}))
            << sample.name;
        // Destroy deletes the button and takes it out of root, so the next case starts without it.
        // The pointer must not be used after this.
        button->Destroy();
    }
}

TEST_F(ButtonTest, TheLeftRightButtonTellsWhichButtonClicked) {
    auto* button = Make<WGLeftRightClickButtonControl>(CRect(0, 0, 50, 20), &root);
    button->OnRButtonDown(CPoint(5, 5));
    button->OnRButtonUp(CPoint(5, 5));
    button->OnLButtonDown(CPoint(5, 5));
    button->OnLButtonUp(CPoint(5, 5));
    // This right press begins inside, but the move and the release at x 80 lie beyond the width of
    // 50. The list below therefore holds just the first right click, 6001, and the left click,
    // 6000.
    button->OnRButtonDown(CPoint(5, 5));
    button->OnRButtonMove(CPoint(80, 5));
    button->OnRButtonUp(CPoint(80, 5));
    EXPECT_EQ(root.Codes(), (std::vector<int>{6001, 6000})) << "a right release outside sends nothing";
}

TEST_F(ButtonTest, ACheckBoxTogglesOnClicksAndStaysQuietWhenSetByTheProgram) {
    auto* box = Make<WGCheckBoxControl>(CRect(0, 0, 80, 16), &root);
    for (int click = 0; click < 2; ++click) {
        box->OnLButtonDown(CPoint(2, 2));
        box->OnLButtonUp(CPoint(2, 2));
        // The first click checks the box and the second clears it, so the program's calls below
        // start from an unchecked box.
        EXPECT_EQ(box->IsChecked(), click == 0);
    }
    // Both calls change the state, yet the list below still holds just the two entries from the
    // clicks. Code that sets the box will therefore get no notification back.
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(root.Codes(), (std::vector<int>{kWGNotify_CheckBoxToggled, kWGNotify_CheckBoxToggled}));
}

// The first argument holds the bits to set and the second the bits to clear. With (1, 1) the bit
// is set and then cleared, which leaves 0. The containers' ModifyNonClientFlags works in the
// opposite order.
TEST_F(ButtonTest, ModifyStyleClearsAfterItSets) {
    auto* button = WGButtonControl::New(CRect(0, 0, 50, 20), &root, "OK", 1);
    button->ModifyStyle(1, 1);
    EXPECT_EQ(button->GetStyle(), 0);
    button->ModifyStyle(1, 0);
    EXPECT_EQ(button->GetStyle(), 1);
}

TEST_F(ButtonTest, ATemplateButtonWithAModalFrameDrawsFlatWhenDisabled) {
    TemplateHost host;
    auto* flat = new WGButtonControl;
    // The takeover copies the caption and turns the WS_EX_DLGMODALFRAME extended style into style
    // bit 1. It also makes root the parent.
    flat->ReplaceControl(&root,
                         host.Add("Button", "Fire", WS_VISIBLE, CRect(0, 0, 60, 20), 5, WS_EX_DLGMODALFRAME));
    auto* plain = new WGButtonControl;
    // This bit is set before the takeover and is gone afterwards, so styles that must last have to
    // be set after ReplaceControl.
    plain->ModifyStyle(1, 0);
    plain->ReplaceControl(&root, host.Add("Button", "Hold", WS_VISIBLE, CRect(0, 30, 60, 50), 6));
    EXPECT_EQ(flat->GetStyle(), 1);
    EXPECT_EQ(plain->GetStyle(), 0) << "the takeover sets the style afresh";
    EXPECT_EQ(flat->GetControlText(), "Fire");
}

// Where the picture holds pixels of the colour: exactly, or, with a tolerance, the glyphs' strongly
// covered pixels too.
std::optional<CRect> CaptionBounds(const ControlPicture& picture, COLORREF colour, int tolerance = 0) {
    // Each colour channel is compared separately. For RGB(255, 255, 224) and a tolerance of 40, a
    // pixel needs red and green of at least 215 and blue of at least 184.
    const auto near = [colour, tolerance](COLORREF pixel) {
        return std::abs(GetRValue(pixel) - GetRValue(colour)) <= tolerance &&
               std::abs(GetGValue(pixel) - GetGValue(colour)) <= tolerance &&
               std::abs(GetBValue(pixel) - GetBValue(colour)) <= tolerance;
    };
    // Stays empty when no pixel matches, which lets callers test for the mere presence of a
    // colour.
    std::optional<CRect> bounds;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (near(picture.Pixel(x, y))) {
                // Right and bottom lie one past the pixel, as usual for a CRect. Matches at (3, 4)
                // and (7, 6) therefore give the bounds (3, 4, 8, 7).
                const CRect pixel(x, y, x + 1, y + 1);
                bounds = bounds ? CRect(std::min(bounds->left, pixel.left), std::min(bounds->top, pixel.top),
                                        std::max(bounds->right, pixel.right),
                                        std::max(bounds->bottom, pixel.bottom))
                                : pixel;
            }
    return bounds;
}

TEST_F(ButtonTest, APressedCaptionMovesTwoPixelsRightAndDown) {
    auto* button = WGButtonControl::New(CRect(0, 0, 90, 30), &root, "Advance", 1);
    ControlPicture up(90, 30);
    up.DrawControl(*button);
    // There is no matching release, so the button is still pressed when the second picture is
    // drawn.
    button->OnLButtonDown(CPoint(1, 1));
    ControlPicture down(90, 30);
    down.DrawControl(*button);
    const auto before = CaptionBounds(up, RGB(255, 255, 224), 40);
    const auto after = CaptionBounds(down, RGB(255, 255, 224), 40);
    // An ASSERT rather than an EXPECT, because reading through an empty optional below would be
    // undefined.
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->left - before->left, 2);
    EXPECT_EQ(after->top - before->top, 2);
}

TEST_F(ButtonTest, DisabledButtonsDrawTheirCaptionsInTheirOwnColours) {
    auto* flat = WGButtonControl::New(CRect(0, 0, 90, 30), &root, "Flat", 1);
    flat->ModifyStyle(kWGButtonFlatWhenDisabled, 0);
    flat->Enable(false);
    ControlPicture flatPicture(90, 30);
    flatPicture.DrawControl(*flat);
    EXPECT_EQ(flatPicture.Pixel(0, 0), RGB(32, 32, 16)) << "the dark frame";
    EXPECT_EQ(flatPicture.Pixel(89, 29), RGB(32, 32, 16));
    // With the default tolerance of 0, at least one pixel must have exactly this colour.
    EXPECT_TRUE(CaptionBounds(flatPicture, RGB(255, 255, 192)));

    auto* plain = WGButtonControl::New(CRect(0, 0, 90, 30), &root, "Plain", 2);
    plain->Enable(false);
    ControlPicture plainPicture(90, 30);
    plainPicture.DrawControl(*plain);
    EXPECT_TRUE(CaptionBounds(plainPicture, RGB(120, 117, 97)));
    // This is the colour the enabled caption is searched for in the test above. A disabled plain
    // button must not contain it at all.
    EXPECT_FALSE(CaptionBounds(plainPicture, RGB(255, 255, 224)));
}

// Links open web addresses through the shell's open verb; the test's opener records them.
class LinkTest : public ButtonTest {
protected:
    // SetShellOpener returns the opener it replaces, which is kept for the destructor. Returning
    // true tells the link that the address was opened.
    LinkTest() {
        previous = platform::SetShellOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    // The recording opener captures this, so leaving it installed would let a later click write
    // into a destroyed fixture.
    ~LinkTest() override { platform::SetShellOpener(previous); }

    void Click(WGLinkButtonControl* link) {
        link->OnLButtonDown(CPoint(1, 1));
        link->OnLButtonUp(CPoint(1, 1));
    }

    platform::ShellOpener previous;
    std::vector<std::string> opened;
};

TEST_F(LinkTest, ATemplateLinkOpensItsCaptionAndASetAddressOutlivesTextChanges) {
    TemplateHost host;
    auto* link = new WGLinkButtonControl;
    link->ReplaceControl(&root,
                         host.Add("Button", "https://corvane.example/", WS_VISIBLE, CRect(0, 0, 150, 16), 9));
    // No address has been set on this link, so the click falls back to the caption copied from the
    // template.
    Click(link);
    auto* set = new WGLinkButtonControl;
    set->Create(CRect(0, 20, 150, 36), &root, "Forum");
    set->SetURL("http://corvane.example/forum");
    set->SetControlText("Our forum");
    Click(set);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://corvane.example/", "http://corvane.example/forum"}));
    // This is the largest 32-bit unsigned value, which is what -1 becomes when converted. Create
    // was called without an id.
    EXPECT_EQ(set->GetControlID(), 4294967295u);
    EXPECT_TRUE(root.notifications.empty()) << "a link sends nothing";
}

TEST_F(LinkTest, ALinkMadeInCodeOpensItsTextAndOnlyWebAddressesAreOpened) {
    // An upper-case scheme still opens, while a single slash after the colon, another scheme, a
    // plain path and an empty text do not.
    const struct {
        const char* text;
        bool opens;
    } cases[] = {{"HTTPS://corvane.example", true}, {"http://x", true},  {"file:///etc/passwd", false},
                 {"/usr/bin/xterm", false},         {"rm -rf ~", false}, {"", false},
                 {"http:/missing", false}};
    for (const auto& sample : cases) {
        // The opener appends to the list, so it is emptied for each case to let the count below
        // stand for one click.
        opened.clear();
        auto* link = new WGLinkButtonControl;
        link->Create(CRect(0, 0, 150, 16), &root, sample.text);
        Click(link);
        EXPECT_EQ(opened.size(), sample.opens ? 1u : 0u) << sample.text;
        link->Destroy();
    }
}

TEST_F(LinkTest, OpeningALinkMinimisesTheMainWindow) {
    TemplateHost host;
    CWinApp application;
    CWnd main;
    main.CreateEx(0, "Static", "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    application.m_pMainWnd = &main;
    auto* link = new WGLinkButtonControl;
    // The text is no web address, so the first click opens nothing and must leave the main window
    // as it is.
    link->Create(CRect(0, 0, 150, 16), &root, "file.txt");
    Click(link);
    EXPECT_FALSE(IsIconic(main.GetSafeHwnd())) << "nothing opened, nothing minimised";
    link->SetURL("https://corvane.example");
    Click(link);
    EXPECT_TRUE(IsIconic(main.GetSafeHwnd()));
    // Locals are destroyed in reverse order, main before application, so the application must let
    // go of the pointer first.
    application.m_pMainWnd = nullptr;
}

TEST_F(LinkTest, ALinkShowsTheHandCursor) {
    auto* link = new WGLinkButtonControl;
    link->Create(CRect(0, 0, 150, 16), &root, "x");
    const HINSTANCE module =
        platform::ResourceTable::Instance().FindModule(WGSkin::kHandCursor, RT_GROUP_CURSOR);
    ASSERT_NE(module, nullptr);
    // Comparing handles works because LoadCursor returns the same shared handle for the same
    // module and resource.
    EXPECT_EQ(link->GetCursor(), LoadCursor(module, MAKEINTRESOURCE(WGSkin::kHandCursor)));
    EXPECT_EQ(WGCursor::GetStandardCursor(WGStandardCursorArrow),
              LoadCursor(module, MAKEINTRESOURCE(WGSkin::kArrowCursor)));
}

} // namespace
