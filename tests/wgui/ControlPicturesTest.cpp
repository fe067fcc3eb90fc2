/*
 * Builds a scene of GUI controls, draws it off screen and compares the result with a stored golden
 * PNG. The build function of a scene fills a fresh container and brings its controls into the
 * wanted states by calling their mouse and key handlers directly; the parameterised test then
 * draws the container, saves the picture and either replaces the golden or compares with it.
 * Glyphs depend on the installed fonts, so a manifest of font names and checksums lies beside the
 * goldens and has to agree before the pictures are compared.
 */
#include "WGTestSupport.h"

#include "platform/graphics/FaceMatcher.h"
#include "platform/graphics/PngFile.h"
#include "tests/fixtures/GoldenPicture.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGGroupBoxControl.h"
#include "wgui/controls/WGLeftRightClickButtonControl.h"
#include "wgui/controls/WGLinkButtonControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/controls/WGScrollBarControl.h"
#include "wgui/controls/WGSliderControl.h"
#include "wgui/controls/WGStaticTextControl.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

// Every control in each of its states, drawn as a window would draw it, written as a picture for a
// person to look at and compared with the golden picture made with the same fonts.
struct Scene {
    // Becomes the file name of the picture and of its golden as well as the test's name, so it
    // must be unique and keep to letters, digits and underscores, which is what GoogleTest accepts
    // in a parameter name.
    const char* name;
    int width;
    int height;
    // Runs on an empty root before the scene is drawn. A state that depends on an earlier layout
    // therefore needs a drawing of its own inside the function.
    std::function<void(RecordingContainer&)> build;
};

// The label is 110 wide whatever the spacing of the columns. In the scenes with columns 92 or 98
// apart it reaches under the next caption, so the texts have to stay short.
void Caption(WGContainerControl& root, int x, int y, const char* text) {
    WGStaticTextControl::New(CRect(x, y, x + 110, y + 15), &root, text, 0, 0);
}

// Coordinates are worked out by hand against the scene's width and height. In the first scene the
// last button ends at 463 of 470, so another column also needs a wider scene.
const Scene kScenes[] = {
    {"buttons", 470, 60,
     [](RecordingContainer& root) {
         const char* names[] = {"normal", "pressed", "disabled", "disabled flat"};
         // The buttons start at 5, 97, 189 and 281, and the left/right button continues the row at
         // 5 + 4 * 92 = 373.
         for (int state = 0; state < 4; ++state) {
             const int x = 5 + state * 92;
             Caption(root, x, 2, names[state]);
             WGButtonControl* button = WGButtonControl::New(CRect(x, 20, x + 86, 44), &root, "Advance", 0);
             // The button gets no matching release, so it is still held down when the scene is
             // drawn.
             if (state == 1)
                 button->OnLButtonDown(CPoint(5, 5));
             // States 2 and 3 are both disabled and differ only in the flat style, which makes the
             // effect of that style visible side by side.
             if (state >= 2)
                 button->Enable(false);
             if (state == 3)
                 button->ModifyStyle(kWGButtonFlatWhenDisabled, 0);
         }
         Caption(root, 373, 2, "left/right");
         auto* leftRight = Make<WGLeftRightClickButtonControl>(CRect(373, 20, 463, 44), &root, "Zoom");
         // Pressed with the right button and not released, to show the control held by the button
         // an ordinary push button is not tested with here.
         leftRight->OnRButtonDown(CPoint(3, 3));
     }},
    {"check_boxes", 400, 45,
     [](RecordingContainer& root) {
         const char* names[] = {"unchecked", "checked", "pressed", "disabled"};
         for (int state = 0; state < 4; ++state) {
             const int x = 5 + state * 98;
             Caption(root, x, 2, names[state]);
             auto* box = Make<WGCheckBoxControl>(CRect(x, 20, x + 95, 36), &root, "Fog of war");
             // Only the second box is checked; the pressed and the disabled one are shown
             // unchecked.
             box->SetChecked(state == 1);
             if (state == 2)
                 box->OnLButtonDown(CPoint(2, 2));
             if (state == 3)
                 box->Enable(false);
         }
     }},
    {"link", 220, 65,
     [](RecordingContainer& root) {
         Caption(root, 5, 2, "link, hovered");
         auto* link = new WGLinkButtonControl;
         link->Create(CRect(5, 18, 210, 34), &root, "https://corvane.example/help");
         // The pointer is moved over the first link alone, so the second shows its own colour
         // without the hover state.
         link->OnMouseMove(CPoint(2, 2));
         auto* coloured = new WGLinkButtonControl;
         coloured->Create(CRect(5, 42, 210, 58), &root, "Visit the forum");
         coloured->SetColor(RGB(230, 190, 90));
     }},
    {"radio_buttons", 470, 50,
     [](RecordingContainer& root) {
         const char* names[] = {"normal", "hover", "selected", "type 1", "type 1 selected"};
         for (int state = 0; state < 5; ++state) {
             const int x = 5 + state * 92;
             Caption(root, x, 2, names[state]);
             auto* radio = new WGRadioButtonControl;
             // The first three buttons share one group and the last two another, so that the
             // picture can hold a selected button of each look: number 2 in "speed" and number 4
             // in "view".
             radio->Create(CRect(x, 20, x + 86, 42), &root, state < 3 ? "speed" : "view", "Fast", 0);
             if (state >= 3)
                 radio->SetType(kWGRadioButtonFace);
             if (state == 1)
                 radio->OnMouseMove(CPoint(2, 2));
             if (state == 2 || state == 4)
                 radio->Select(true);
         }
     }},
    {"cyclers", 220, 50,
     [](RecordingContainer& root) {
         Caption(root, 5, 2, "no option");
         auto* empty = Make<WGComboBoxControl>(CRect(5, 20, 105, 44), &root, "-");
         // A full click on a cycler without items: there is nothing to step to, and the control
         // must still draw afterwards.
         empty->OnLButtonDown(CPoint(1, 1));
         empty->OnLButtonUp(CPoint(1, 1));
         Caption(root, 112, 2, "an option");
         auto* sides = Make<WGComboBoxControl>(CRect(112, 20, 212, 44), &root);
         for (const char* side : {"Allied", "Axis"})
             sides->AddItem(side);
         sides->SetCurrentOption(1);
     }},
    {"labels", 470, 70,
     [](RecordingContainer& root) {
         const char* names[] = {"plain", "right", "centred", "boxed"};
         const int flags[] = {0, kWGStaticTextRight, kWGStaticTextCentred, kWGStaticTextBoxed};
         for (int kind = 0; kind < 4; ++kind) {
             const int x = 5 + kind * 116;
             Caption(root, x, 2, names[kind]);
             // The line break in the text shows how each flag places two lines of different
             // length, not just one.
             WGStaticTextControl::New(CRect(x, 20, x + 110, 64), &root, "Day 2, 06:40\nclear skies",
                                      flags[kind], 0);
         }
     }},
    {"group_boxes", 330, 90,
     [](RecordingContainer& root) {
         Make<WGGroupBoxControl>(CRect(5, 5, 160, 85), &root, "Reinforcements");
         // The button is a sibling of the group box, not its child: both belong to the root, and
         // the button's rectangle merely lies within the box. It is added after the box.
         WGButtonControl::New(CRect(20, 35, 140, 60), &root, "Inside", 0);
         // An empty title is the edge case of the frame, which has no text to leave room for.
         Make<WGGroupBoxControl>(CRect(170, 5, 325, 85), &root, "");
     }},
    {"percentage_bars", 400, 140,
     [](RecordingContainer& root) {
         const char* percents[] = {"0 %", "50 %", "100 %"};
         for (int column = 0; column < 3; ++column)
             Caption(root, 10 + column * 130, 2, percents[column]);
         // One row for each colour, 19 apart. The height of 140 holds six rows, the sixth bar
         // ending at 22 + 5 * 19 + 9 = 126; a seventh would end at 145 and be cut off, so more
         // colours need a taller scene.
         for (int colour = 0; colour < kWGPercentageBarColours; ++colour) {
             for (int column = 0; column < 3; ++column) {
                 const int x = 10 + column * 130;
                 const int y = 22 + colour * 19;
                 auto* bar = Make<WGPercentageBarControl>(CRect(x, y, x + 115, y + 9), &root);
                 bar->SetPercentageBarColor(colour);
                 bar->SetPercentage(column * 50);
             }
         }
     }},
    {"tabs", 570, 100,
     [](RecordingContainer& root) {
         // Three complete tab controls, each with the same three tabs and a different one active.
         for (int active = 0; active < 3; ++active) {
             const int x = 5 + active * 188;
             auto* tabs = Make<WGTabControl>(CRect(x, 5, x + 182, 95), &root);
             for (const char* name : {"Orders", "Weather", "Victory"})
                 tabs->AddTab(name);
             tabs->SetActiveTab(active);
             // The text goes into the page of the active tab, not into the root. Its rectangle is
             // the same for the three columns because it is relative to that page.
             WGStaticTextControl::New(CRect(4, 4, 150, 40), tabs->GetTabContainer(active),
                                      active == 0   ? "Page of the orders"
                                      : active == 1 ? "Page of the weather"
                                                    : "Page of the victory",
                                      0, 0);
         }
     }},
    {"scroll_bars", 200, 150,
     [](RecordingContainer& root) {
         const char* names[] = {"minimum", "middle", "maximum"};
         // The range runs to 100 and the third parameter takes 10 of it, so the position captioned
         // as the maximum is 100 - 10 = 90, and the middle is 45.
         const int values[] = {0, 45, 90};
         for (int kind = 0; kind < 3; ++kind) {
             const int x = 10 + kind * 64;
             Caption(root, x, 2, names[kind]);
             auto* bar = new WGScrollBarControl;
             bar->Create(CRect(x, 20, x + 14, 148), &root);
             bar->SetScrollParams(0, 100, 10, 1, values[kind]);
         }
     }},
    {"sliders", 240, 60,
     [](RecordingContainer& root) {
         Caption(root, 10, 2, "enabled");
         auto* slider = Make<WGSliderControl>(CRect(10, 18, 224, 29), &root);
         // The number of notches is set before the selection, so that the selected notch already
         // exists when it is named.
         slider->SetNotchCount(11);
         slider->SetSelectedNotch(3);
         Caption(root, 10, 31, "disabled");
         auto* disabled = Make<WGSliderControl>(CRect(10, 47, 224, 58), &root);
         disabled->SetNotchCount(5);
         disabled->SetSelectedNotch(2);
         disabled->Enable(false);
     }},
    {"list_boxes", 330, 130,
     [](RecordingContainer& root) {
         for (int kind = 0; kind < 2; ++kind) {
             const int x = 5 + kind * 162;
             Caption(root, x, 2, kind == 0 ? "selection" : "scrolled");
             auto* list = Make<WGListBoxControl>(CRect(x, 20, x + 156, 120), &root);
             for (const char* unit : {"1st Battalion", "2nd Battalion", "3rd Battalion", "Recce Squadron",
                                      "Field Battery", "Engineer Company", "Mortar Platoon", "Supply Column"})
                 list->AddItem(unit);
             list->SetSelectedItem(kind == 0 ? 1 : 5);
             if (kind == 1) {
                 // A throwaway picture: drawing the list once lays it out, so that the scroll
                 // position set next is applied to known contents. Its size does not matter, since
                 // nobody looks at it.
                 ControlPicture layout(10, 10);
                 layout.DrawControl(*list);
                 list->SetScrollPosition(40);
             }
         }
     }},
    {"text_fields", 520, 120,
     [](RecordingContainer& root) {
         const char* names[] = {"read-only", "editable", "caret", "selection"};
         for (int kind = 0; kind < 4; ++kind) {
             const int x = 5 + kind * 128;
             Caption(root, x, 2, names[kind]);
             // Only one field edits at a time in a window: each has a focus of its own here.
             auto* focus = Make<RecordingContainer>(CRect(x, 20, x + 120, 40), &root);
             // The host and its Win32 edit last for one turn of the loop, while the field is drawn
             // after the whole build function has returned. The field must have taken over text,
             // style and rectangle in ReplaceControl by then.
             TemplateHost host;
             CWnd* edit = host.Add("Edit", "Cavalry", WS_VISIBLE | (kind == 0 ? ES_READONLY : 0),
                                   CRect(0, 0, 120, 20), 0, WS_EX_CLIENTEDGE);
             auto* field = new WGTextFieldControl;
             field->ReplaceControl(focus, edit);
             // The last two fields both start editing. The End key then leaves the third with a
             // bare caret, while the fourth keeps the selection that editing began with.
             if (kind >= 2)
                 field->StartEditing();
             if (kind == 2)
                 field->OnKey(kWGKeyEnd);
         }
         Caption(root, 5, 44, "multi-line");
         TemplateHost host;
         CWnd* log = host.Add("Edit", "", WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(5, 62, 300, 116), 0,
                              WS_EX_CLIENTEDGE);
         auto* field = new WGTextFieldControl;
         field->ReplaceControl(&root, log);
         // Laid out once, so that the log is scrolled to its end when the lines arrive.
         ControlPicture layout(10, 10);
         layout.DrawControl(*field);
         // Lines are parted by CR LF, as a Win32 multi-line edit expects.
         field->AppendTextAndScroll("06:00 Orders sent to 1st Battalion.\r\n06:20 Contact at the ford.\r\n"
                                    "06:40 Bridge demolished.\r\n07:00 Weather clearing.\r\n");
     }},
    {"container", 260, 150,
     [](RecordingContainer& root) {
         // Here the root itself is on show. Its caption strip is what brings the bold face into
         // the picture, and so into the font manifest.
         root.ModifyNonClientFlags(kWGNonClientCaption | kWGNonClientFrame, 0);
         root.SetControlText("Game Speed");
         WGStaticTextControl::New(CRect(8, 8, 240, 24), &root, "Choose how fast the battle runs.", 0, 0);
         auto* slider = Make<WGSliderControl>(CRect(8, 34, 222, 45), &root);
         slider->SetNotchCount(5);
         slider->SetSelectedNotch(1);
         WGButtonControl::New(CRect(8, 90, 118, 116), &root, "OK", 1);
         WGButtonControl::New(CRect(128, 90, 238, 116), &root, "Cancel", 2);
     }},
};

// 64-bit FNV-1a over the bytes of the file: exclusive-or first, then multiply, wrapping at 64
// bits. A file that is empty or cannot be opened gives the start value unchanged.
std::uint64_t Checksum(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::uint64_t hash = 14695981039346656037ull;
    // The stream buffer iterator keeps white space, which formatted reading would drop. The cast
    // to unsigned char keeps bytes from 0x80 up from being sign-extended into the upper bits of
    // the hash.
    for (std::istreambuf_iterator<char> at(file), end; at != end; ++at)
        hash = (hash ^ static_cast<unsigned char>(*at)) * 1099511628211ull;
    return hash;
}

// The fonts the pictures are drawn with: the controls' Arial and the caption strip's bold Arial.
std::string FontManifest() {
    // Writes a line for the regular face and one for the bold: the requested face, then family,
    // file name and hexadecimal checksum, parted by tabs. The folder is left out, so machines that
    // keep the same font file in different places still agree.
    const gdi::FaceMatcher matcher;
    std::ostringstream manifest;
    for (const bool bold : {false, true}) {
        const auto face = matcher.Match(gdi::FaceRequest{.name = "Arial", .bold = bold});
        manifest << (bold ? "Arial bold" : "Arial") << '\t';
        // A face without a match leaves its line with the name and a tab alone, so a missing font
        // shows as a difference from the stored manifest.
        if (face)
            manifest << face->family << '\t' << std::filesystem::path(face->path).filename().string() << '\t'
                     << std::hex << Checksum(face->path) << std::dec;
        manifest << '\n';
    }
    return manifest.str();
}

// A file that cannot be opened reads as empty. FontManifest always writes two lines, so a missing
// manifest never passes for equal fonts.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A developer whose machine lacks the project's fonts may choose to skip the comparison; CI never
// skips it.
constexpr const char* kSkipWithOtherFonts = "CORVANE_SKIP_GOLDENS_WITH_OTHER_FONTS";

// The skip variable counts as soon as it exists, whatever its value, even 0. CI forbids the skip
// when it is exactly "true".
bool OtherFontsMaySkip() {
    const char* ci = std::getenv("CI");
    return std::getenv(kSkipWithOtherFonts) != nullptr && (ci == nullptr || std::string(ci) != "true");
}

class ControlPicturesTest : public WGTest, public testing::WithParamInterface<Scene> {};

TEST_P(ControlPicturesTest, LooksAsItsGolden) {
    const Scene& scene = GetParam();
    RecordingContainer root(CRect(0, 0, scene.width, scene.height));
    scene.build(root);
    ControlPicture picture(scene.width, scene.height);
    picture.DrawAll(root);

    // The picture is saved before the fonts or the golden are looked at, so a run that fails or
    // skips still leaves it to look at.
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    const std::string shot = std::string(CORVANE_SCREENSHOT_DIR) + "/" + scene.name + ".png";
    ASSERT_TRUE(SavePngFile(picture.Bitmap(), shot.c_str()));

    const std::string golden = std::string(CORVANE_WGUI_GOLDEN_DIR) + "/" + scene.name + ".png";
    const std::string manifestPath = std::string(CORVANE_WGUI_GOLDEN_DIR) + "/fonts.txt";
    // Updating writes the golden and the manifest and ends the test without a comparison. The
    // scenes share one manifest, so after a change of fonts their goldens have to be updated
    // together.
    if (std::getenv("CORVANE_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(CORVANE_WGUI_GOLDEN_DIR);
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
        std::ofstream(manifestPath) << FontManifest();
        return;
    }
    const std::string fonts = FontManifest();
    const std::string expectedFonts = ReadFile(manifestPath);
    // Asked only when the fonts differ: with the right fonts the pictures are compared even if the
    // skip variable is set.
    if (fonts != expectedFonts && OtherFontsMaySkip())
        GTEST_SKIP() << "the goldens were drawn with other fonts (" << kSkipWithOtherFonts << " is set)";
    // Stops the test here, because with other glyphs a difference between the pictures would say
    // nothing about the controls.
    ASSERT_EQ(fonts, expectedFonts) << "the goldens were drawn with other fonts: the project's fonts are "
                                       "installed by scripts/common.sh; "
                                    << kSkipWithOtherFonts
                                    << "=1 skips the comparison on a machine without them";
    EXPECT_TRUE(MatchesGolden(shot, golden));
}

INSTANTIATE_TEST_SUITE_P(EveryControl, ControlPicturesTest, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                             // Names the test after its scene, so that a single picture can be
                             // chosen with a test filter.
                             return std::string(info.param.name);
                         });

} // namespace
