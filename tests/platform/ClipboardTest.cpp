/*
 * Tests movable memory blocks, the text conversion behind the clipboard, the clipboard itself, and
 * the edit control's copying, pasting and typing. Text passes in blocks whose owner changes once
 * the clipboard accepts them, and the headless backend stands for the desktop on the other side.
 * Access belongs to the thread that opened the clipboard, so some tests use a second thread. The
 * later fixtures send keys or text to a window and read the result from its text or its logged
 * messages.
 */
#include "WindowFixture.h"

#include "platform/backend/InputSink.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/LastError.h"
#include "platform/base/Windows1252.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

using platform::test::InputInjector;

// A movable block holding the text and its terminating zero.
HGLOBAL TextBlock(const std::string& text) {
    // The extra byte is for the terminating zero. The caller owns the block until SetClipboardData
    // accepts it.
    const HGLOBAL block = GlobalAlloc(GHND, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

std::string BlockText(HANDLE block) {
    // Copies up to the first zero while the block is locked, since the pointer is meant for use
    // under the lock.
    const std::string text(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return text;
}

// Runs on a thread of its own, as another thread of the program would.
template <class Work>
void OnOtherThread(Work work) {
    // Joining at once lets the other thread finish before the test's next step, so the two do not
    // overlap and failures cannot depend on timing.
    std::thread(work).join();
}

TEST(GlobalMemoryTest, MovableBlocksCountLocksAndAnswerWithThePlatformsConventions) {
    const HGLOBAL block = GlobalAlloc(GHND, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 4u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0) << "GHND zeroes the block";
    EXPECT_EQ(GlobalLock(block), bytes) << "the block does not move while it lives";
    EXPECT_TRUE(GlobalUnlock(block)) << "one lock remains";
    // This unlock takes the count from 1 to 0 and returns FALSE with ERROR_SUCCESS. The next one
    // also returns FALSE, but with ERROR_NOT_LOCKED, so the error code is needed to tell the last
    // unlock from one too many.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);

    EXPECT_EQ(GlobalFree(block), block) << "a freed handle names nothing";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);

    // A movable block of no bytes still gets a handle, but there is no memory to lock.
    const HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DISCARDED);
    GlobalFree(empty);
    EXPECT_EQ(GlobalAlloc(GMEM_ZEROINIT, 4), nullptr) << "fixed blocks are not offered";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Windows1252Test, ConvertsToAndFromUtf8LeavingOutWhatTheSetLacks) {
    EXPECT_EQ(platform::Windows1252ToUtf8("\x80 caf\xE9 \x9F"), "\xE2\x82\xAC caf\xC3\xA9 \xC5\xB8");
    EXPECT_EQ(platform::Utf8ToWindows1252("\xE2\x82\xAC caf\xC3\xA9 \xC5\xB8"), "\x80 caf\xE9 \x9F");
    // A check mark and a Cyrillic letter are not in the set; a stray continuation byte, an overlong
    // slash and a cut-off sequence are malformed.
    EXPECT_EQ(platform::Utf8ToWindows1252("a\xE2\x9C\x93"
                                          "b\xD0\x96"
                                          "c\x80"
                                          "d\xC0\xAF"
                                          "e\xC3"),
              "abcde");
}

// Another thread of the program with the clipboard open, until the holder goes.
class OtherThreadHolding {
public:
    OtherThreadHolding() {
        // Waits until the thread reports that it has tried to open the clipboard, so the test does
        // not go on too early.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    ~OtherThreadHolding() {
        {
            // The flag is set under the mutex so that the waiting thread cannot miss it; the inner
            // block frees the mutex before the wake-up.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    void Hold() {
        std::unique_lock lock(m_mutex);
        EXPECT_TRUE(OpenClipboard(nullptr));
        // Set even if opening failed, so the constructor does not wait for ever and the failure is
        // reported by the check above.
        m_holding = true;
        m_changed.notify_all();
        // Waiting gives up the mutex, which lets the constructor and the destructor take it in
        // turn.
        m_changed.wait(lock, [this] { return m_released; });
        // The clipboard must be closed by the thread that opened it, so the destructor signals
        // this thread instead of closing it itself.
        CloseClipboard();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
    // Declared last because the thread starts as soon as this member is made and uses the mutex,
    // the condition and the flags at once.
    std::thread m_thread{[this] { Hold(); }};
};

class ClipboardTest : public WindowFixture {
protected:
    platform::HeadlessBackend& Desktop() { return session.Backend(); }
};

TEST_F(ClipboardTest, TextSetGoesToTheDesktopAndComesBack) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const HGLOBAL block = TextBlock("Hill 112");
    // On success the block belongs to the clipboard, and the test must not free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    // The text reaches the desktop when it is set, before the clipboard is closed.
    EXPECT_EQ(Desktop().ClipboardText(), "Hill 112");
    EXPECT_EQ(GetClipboardData(CF_TEXT), block) << "the same opening reads back the block it set";
    EXPECT_EQ(BlockText(block), "Hill 112");
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalSize(block), 0u) << "the clipboard frees the block when it closes";

    // Plays another program putting text on the desktop, so the next read has to fetch it from
    // there.
    Desktop().SetClipboardText("Bridge at Arnheim");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    const HWND window = Create(WS_POPUP, RECT{0, 0, 50, 50});
    ASSERT_TRUE(OpenClipboard(window));
    const HANDLE pasted = GetClipboardData(CF_TEXT);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(BlockText(pasted), "Bridge at Arnheim");
    // 17 characters and the terminating zero.
    EXPECT_EQ(GlobalSize(pasted), 18u);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, RefusesAThreadThatHasNotOpenedItAndBadData) {
    const HGLOBAL block = TextBlock("kept");
    // The clipboard is not open, so the call fails and the block stays with the test, which uses
    // it again below.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);

    ASSERT_TRUE(OpenClipboard(nullptr));
    // A format other than CF_TEXT is refused with an error of its own, even though the clipboard
    // is open and the block is good.
    EXPECT_EQ(SetClipboardData(2, block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(BlockText(block), "kept") << "a refused block stays the caller's";
    EXPECT_EQ(Desktop().ClipboardText(), "");
    GlobalFree(block);

    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x1234)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(ClipboardTest, IsHeldByOneThreadAtATime) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(OpenClipboard(nullptr)) << "the thread that has it may open it again";
    OnOtherThread([] {
        EXPECT_FALSE(OpenClipboard(nullptr));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_FALSE(CloseClipboard());
        EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    });
    // Two opens by the same thread are undone by one close; the other thread can open it right
    // after.
    ASSERT_TRUE(CloseClipboard());
    OnOtherThread([] {
        EXPECT_TRUE(OpenClipboard(nullptr));
        EXPECT_TRUE(CloseClipboard());
    });
}

class EditClipboardTest : public ClipboardTest {
protected:
    EditClipboardTest() {
        parent = Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100});
        // A child window's number is passed in the menu argument; it comes back in the low word of
        // the parent's WM_COMMAND.
        edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, parent,
                              reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
        // Injected keys go to the window with the focus, so the edit control needs it before
        // ControlKey is used.
        SetFocus(edit);
        Pump();
    }

    void SetText(const char* text, int start, int end) {
        SetWindowText(edit, text);
        // The selection is set after the text because its positions refer to the new text. The end
        // is exclusive: 6 to 11 in "Alpha Bravo" is "Bravo".
        SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(start), end);
    }
    std::string Text() const {
        char text[64] = {};
        GetWindowText(edit, text, sizeof text);
        return text;
    }
    void ControlKey(UINT key) {
        // Control is held around the whole key press and the queue is emptied afterwards, so the
        // edit control sees the key with Control down.
        InputInjector::KeyDown(VK_CONTROL);
        InputInjector::PressKey(key);
        InputInjector::KeyUp(VK_CONTROL);
        Pump();
    }
    bool Notified(WORD code) const {
        // Looks through what the parent has logged since the last ClearLog; a message must match
        // both the control's number and the code.
        for (const LoggedMessage& entry : Logged(parent, WM_COMMAND))
            if (entry.wParam == MAKEWPARAM(kEditId, code))
                return true;
        return false;
    }

    static constexpr int kEditId = 7;
    HWND parent = nullptr;
    HWND edit = nullptr;
};

TEST_F(EditClipboardTest, ControlKeysCopyCutAndPasteTheSelection) {
    SetText("Alpha Bravo", 6, 11);
    ControlKey('C');
    EXPECT_EQ(Desktop().ClipboardText(), "Bravo");
    EXPECT_EQ(Text(), "Alpha Bravo");

    SetText("Alpha Bravo", 0, 6);
    ControlKey('X');
    EXPECT_EQ(Desktop().ClipboardText(), "Alpha ");
    EXPECT_EQ(Text(), "Bravo");

    // Equal positions make a caret without a selection, here behind "Bravo". Pasting the six
    // characters of "Alpha " moves it from 5 to 11.
    SendMessage(edit, EM_SETSEL, 5, 5);
    ControlKey('V');
    EXPECT_EQ(Text(), "BravoAlpha ");
    DWORD caret = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 11u);

    SetText("Alpha", 0, 0);
    Desktop().SetClipboardText("kept");
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(Desktop().ClipboardText(), "kept") << "an empty selection copies nothing";
}

TEST_F(EditClipboardTest, PasteTakesOneLineWithinTheLimitAndRespectsTheStyle) {
    SetText("", 0, 0);
    Desktop().SetClipboardText("Grid 123456\r\nsecond line");
    // Of the pasted text the first line counts, and the limit of 8 cuts "Grid 123456" to "Grid
    // 123"; EN_MAXTEXT reports the cut.
    SendMessage(edit, EM_LIMITTEXT, 8, 0);
    // Setting the text may have notified the parent already, so the log is emptied to leave what
    // the paste causes.
    ClearLog();
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "Grid 123");
    EXPECT_TRUE(Notified(EN_MAXTEXT));
    EXPECT_TRUE(Notified(EN_CHANGE));

    // The style is changed on the living control, so a paste has to look at the current style. The
    // clipboard still holds the text with letters.
    SetWindowLong(edit, GWL_STYLE, GetWindowLong(edit, GWL_STYLE) | ES_NUMBER);
    SetText("12", 2, 2);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "12") << "a number control refuses letters";
    Desktop().SetClipboardText("34");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "1234");

    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "1234");
    SendMessage(edit, EM_SETSEL, 0, 2);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(), "1234") << "a read-only control keeps its text";
    EXPECT_EQ(Desktop().ClipboardText(), "12") << "but copies it";
}

TEST_F(EditClipboardTest, LeavesAClipboardHeldByAnotherThreadAlone) {
    SetText("Alpha", 0, 5);
    Desktop().SetClipboardText("Bravo");
    {
        // The holder lives for this block, so both messages arrive while the other thread has the
        // clipboard. All of "Alpha" is selected, so a cut or paste that got through would change
        // the text.
        OtherThreadHolding holder;
        SendMessage(edit, WM_CUT, 0, 0);
        SendMessage(edit, WM_PASTE, 0, 0);
    }
    EXPECT_EQ(Text(), "Alpha") << "a cut that could not copy keeps the text";
    EXPECT_EQ(Desktop().ClipboardText(), "Bravo");
}

class TextInputTest : public WindowFixture {
protected:
    TextInputTest() {
        window = Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
        Pump();
        // Drops the messages from making and showing the window, so the log starts with the test's
        // own input.
        ClearLog();
    }

    std::string Characters(UINT message = WM_CHAR) const {
        std::string characters;
        // Joins the characters in order of arrival, so a missing, doubled or misplaced one shows
        // in the comparison.
        for (const LoggedMessage& entry : Logged(window, message))
            characters += static_cast<char>(entry.wParam);
        return characters;
    }

    // A key as a device with text input reports it.
    static void Key(platform::InputEvent::Kind kind, UINT key) {
        platform::InputEvent event;
        event.kind = kind;
        event.virtualKey = key;
        // Marks the key as one whose printable character arrives separately as text; the key event
        // must not make that character as well.
        event.printableAsText = true;
        platform::PushInput(event);
    }
    // A key press with the text it types, as such a device sends them.
    static void Type(UINT key, const char* text) {
        // The text comes between press and release, while modifiers pressed earlier are still
        // down. An empty text stands for a key that types nothing printable.
        Key(platform::InputEvent::Kind::KeyDown, key);
        platform::PushText(text);
        Key(platform::InputEvent::Kind::KeyUp, key);
    }

    HWND window = nullptr;
};

TEST_F(TextInputTest, TypedTextBecomesCharactersForTheFocusWindow) {
    InputInjector::TypeText("a\xE9!");
    Pump();
    EXPECT_EQ(Characters(), "a\xE9!");
    const LoggedMessage first = Logged(window, WM_CHAR).front();
    // The low word of lParam is the repeat count, one here.
    EXPECT_EQ(first.lParam, 1);
    // Text injected without keys makes characters and no key messages.
    EXPECT_TRUE(Logged(window, WM_KEYDOWN).empty());

    SetFocus(nullptr);
    ClearLog();
    InputInjector::TypeText("x");
    Pump();
    EXPECT_TRUE(Logged(window, WM_CHAR).empty()) << "text without a focus window goes nowhere";
}

TEST_F(TextInputTest, KeysOfATextInputDeviceMakeEachCharacterOnce) {
    // Q and Shift with 2 take their characters from the text. Back and Enter bring no text, so the
    // key itself makes them. Control with C drops the "c" and leaves 3, as C is the third letter.
    // Control with Alt and E keeps its text.
    Type('Q', "q");
    Type(VK_BACK, "");
    Type(VK_RETURN, "");
    Key(platform::InputEvent::Kind::KeyDown, VK_SHIFT);
    Type('2', "\"");
    Key(platform::InputEvent::Kind::KeyUp, VK_SHIFT);
    Key(platform::InputEvent::Kind::KeyDown, VK_CONTROL);
    Type('C', "c");
    Key(platform::InputEvent::Kind::KeyDown, VK_MENU);
    Type('E', "\x80");
    Key(platform::InputEvent::Kind::KeyUp, VK_MENU);
    Key(platform::InputEvent::Kind::KeyUp, VK_CONTROL);
    Pump();
    EXPECT_EQ(Characters(), "q\b\r\"\x03\x80")
        << "Control alone leaves its control character, Control with Alt its text";

    ClearLog();
    // With Alt alone the text arrives as WM_SYSCHAR, and no WM_CHAR is made for it.
    Key(platform::InputEvent::Kind::KeyDown, VK_MENU);
    Type('F', "f");
    Key(platform::InputEvent::Kind::KeyUp, VK_MENU);
    Pump();
    EXPECT_EQ(Characters(WM_SYSCHAR), "f");
    EXPECT_EQ(Characters(), "");
}

} // namespace
