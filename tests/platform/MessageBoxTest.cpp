/*
 * Exercises MessageBox: its buttons, keys, texts, size and look. The call blocks until the box is
 * answered, so each test hands over an action that is run from inside the box's own message loop.
 * Show stores the action, posts a private message to the owner and opens the box; the loop
 * delivers the message, and the owner's handler notes the box and calls the action. The action
 * must answer the box, or the call does not return.
 */
#include "WindowFixture.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using platform::test::InputInjector;

constexpr UINT kWhileShown = WM_APP + 7;

class MessageBoxTest : public WindowFixture {
protected:
    MessageBoxTest() {
        owner = Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 640, 480});
        Pump();
        // By the time this runs the box is the active window, which is how its handle is found.
        // Whether the owner is enabled has to be read here, as it is enabled again once the box
        // closes. UpdateWindow paints the box at once, so an action that captures it finds it
        // drawn.
        Handle(owner, kWhileShown, [this](HWND, WPARAM, LPARAM) {
            box = GetActiveWindow();
            ownerEnabled = IsWindowEnabled(owner) != FALSE;
            UpdateWindow(box);
            whileShown(box);
            return 0;
        });
    }

    // The action runs inside the message box's loop, once the box shows.
    int Show(const char* text, const char* caption, UINT type, std::function<void(HWND)> action) {
        whileShown = std::move(action);
        // Posted, not sent: sending would run the handler at once, before there is a box. The
        // message waits in the queue until the loop inside MessageBox takes it out.
        PostMessage(owner, kWhileShown, 0, 0);
        return MessageBox(owner, text, caption, type);
    }

    HWND owner = nullptr;
    HWND box = nullptr;
    // Starts as true so that the check for a disabled owner fails if the handler has not run.
    bool ownerEnabled = true;
    std::function<void(HWND)> whileShown;
};

TEST_F(MessageBoxTest, EachTypeShowsItsButtonsAndAnswersTheOneClicked) {
    struct Case {
        UINT type;
        std::vector<int> buttons;
        int clicked;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, IDNO},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
    };
    for (const Case& test : cases) {
        std::vector<int> shown;
        // Capturing locals by reference works because Show returns only after the box has closed,
        // when the action is finished.
        const int answer = Show("Proceed?", "Question", test.type, [&](HWND window) {
            for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
                if (GetDlgItem(window, id))
                    shown.push_back(id);
            ModalDialogDriver::ClickItem(window, test.clicked);
        });
        EXPECT_EQ(answer, test.clicked) << test.type;
        EXPECT_EQ(shown.size(), test.buttons.size()) << test.type;
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_FALSE(IsWindow(box));
    }
}

TEST_F(MessageBoxTest, EnterEscapeAndMnemonicsAnswer) {
    // The second button of Yes, No and Cancel is No, so Enter answers IDNO where the default would
    // otherwise be Yes.
    EXPECT_EQ(Show("Save?", "Game", MB_YESNOCANCEL | MB_DEFBUTTON2,
                   [](HWND) { InputInjector::PressKey(VK_RETURN, '\r'); }),
              IDNO);
    EXPECT_EQ(Show("Save?", "Game", MB_YESNOCANCEL, [](HWND) { InputInjector::PressKey(VK_ESCAPE, 27); }),
              IDCANCEL);
    EXPECT_EQ(Show("Done.", "Game", MB_OK, [](HWND) { InputInjector::PressKey(VK_ESCAPE, 27); }), IDOK);
    // The buttons' mnemonics answer, with Alt or without it.
    EXPECT_EQ(Show("Save?", "Game", MB_YESNOCANCEL, [](HWND) { InputInjector::PressKey('N'); }), IDNO);
    EXPECT_EQ(Show("Save?", "Game", MB_YESNOCANCEL,
                   [](HWND) {
                       InputInjector::KeyDown(VK_MENU);
                       InputInjector::PressKey('Y');
                       InputInjector::KeyUp(VK_MENU);
                   }),
              IDYES);
    EXPECT_EQ(Show("Again?", "Game", MB_RETRYCANCEL, [](HWND) { InputInjector::PressKey('R'); }), IDRETRY);
    // Without a Cancel button Escape does nothing; the click then answers.
    EXPECT_EQ(Show("Sure?", "Game", MB_YESNO,
                   [](HWND window) {
                       // Had Escape closed the box, the answer would not be IDYES; getting it
                       // shows that the box was still open for the click.
                       InputInjector::PressKey(VK_ESCAPE, 27);
                       ModalDialogDriver::ClickItem(window, IDYES);
                   }),
              IDYES);
}

TEST_F(MessageBoxTest, CaptionAndTextShowAndANullCaptionSaysError) {
    std::string caption;
    std::string text;
    Show("Line one of a message long enough to be broken into several lines by the word breaks of the box.",
         nullptr, MB_OK | MB_ICONERROR, [&](HWND window) {
             caption = ModalDialogDriver::Caption(window);
             text = ModalDialogDriver::BoxText(window);
             ModalDialogDriver::ClickItem(window, IDOK);
         });
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text.substr(0, 8), "Line one");
}

// Short texts give narrow boxes, long ones wrap at the widest width, and a long caption widens the box.
TEST_F(MessageBoxTest, TheBoxFitsItsTextAndItsCaption) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT bold = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    const HGDIOBJ previous = SelectObject(dc, bold);
    const char* longCaption = "Corvane Ridge - the scenario of the northern bridges";
    SIZE captionExtent{0, 0};
    GetTextExtentPoint32(dc, longCaption, static_cast<int>(std::strlen(longCaption)), &captionExtent);
    // The font has to be out of the device context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(bold);
    DeleteDC(dc);
    // The width is taken inside the action, as the window no longer exists when Show returns.
    const auto widthOf = [this](const char* text, const char* caption) {
        int width = 0;
        Show(text, caption, MB_OK, [&](HWND window) {
            RECT rect{};
            GetWindowRect(window, &rect);
            width = rect.right - rect.left;
            ModalDialogDriver::ClickItem(window, IDOK);
        });
        return width;
    };
    const int shortBox = widthOf("Done.", "Game");
    // The lower limit is 75 + 22 = 97 pixels, so a short text has to give a width from 97 to 139.
    EXPECT_GE(shortBox, 75 + 2 * 11);
    EXPECT_LT(shortBox, 140);
    const int longBox =
        widthOf("The map file is damaged and cannot be opened: the terrain grid does not fit the "
                "map's size, and the layer table names layers that do not exist.",
                "Game");
    EXPECT_GT(longBox, 300);
    // The limit is 400 + 22 + 6 = 428 pixels; a longer text must wrap, not widen the box further.
    EXPECT_LE(longBox, 400 + 2 * 11 + 2 * 3);
    const int captionBox = widthOf("Done.", longCaption);
    // The box must exceed the caption by at least 26 pixels and by less than 80: a caption 300
    // pixels wide allows 326 to 379.
    EXPECT_GE(captionBox, captionExtent.cx + 16 + 2 * 3 + 4);
    EXPECT_LT(captionBox, captionExtent.cx + 80);
}

TEST_F(MessageBoxTest, MessageBoxScreenshots) {
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    struct Picture {
        UINT type;
        const char* kind;
    };
    struct Text {
        const char* text;
        const char* length;
    };
    const Text texts[] = {
        {"Done.", "short"},
        {"The scenario has changed since it was last saved. Do you want to save the changes before closing "
         "it? Changes that are not saved are lost when the scenario closes, and the saved game keeps the "
         "position of every force as it was at the last save.",
         "long"},
    };
    for (const Picture& picture :
         {Picture{MB_YESNOCANCEL | MB_ICONQUESTION, "question"}, Picture{MB_OK | MB_ICONERROR, "error"},
          Picture{MB_OKCANCEL | MB_ICONWARNING, "warning"},
          Picture{MB_OK | MB_ICONINFORMATION, "information"}}) {
        for (const Text& text : texts) {
            // Four kinds and two lengths give eight files, such as messagebox_question_short.png.
            const std::string file = std::string("messagebox_") + picture.kind + "_" + text.length + ".png";
            bool saved = false;
            Show(text.text, "Corvane", picture.type, [&](HWND window) {
                // The picture is taken before Escape is pressed, since that closes the box.
                saved = platform::test::ScreenCapture::SaveWindow(window, (folder / file).string());
                // Each of these types has a Cancel button or a lone OK button.
                InputInjector::PressKey(VK_ESCAPE, 27);
            });
            EXPECT_TRUE(saved) << file;
        }
    }
}

} // namespace
