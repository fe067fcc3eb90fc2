/*
 * Tests the parsing of typed ports and addresses, then drives the real TCP/IP configuration
 * dialogs with injected mouse and keyboard input. Configure blocks while its dialog is open, so
 * each test first queues a step with the driver, and that step checks and operates the dialog from
 * inside the call. What follows Configure checks the chosen values and the history stored in the
 * profile.
 */
#include "network/tcpip/Win32TCPIPConfigureDialogs.h"
#include "network/tcpip/Win32TCPIPConnections.h"
#include "network/tcpip/Win32TCPIPListener.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/ScopedProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::test::InputInjector;

constexpr int kPortCombo = 13001;
constexpr int kAddressCombo = 13002;
constexpr const char* kSection = "TCP/IP";

// Blanks around the number are dropped, but blanks inside it, signs, hex and trailing letters are
// refused. 65535 and 65536 pin the upper limit, and the 23-digit case must be refused rather than
// wrap round to some valid port.
TEST(TcpConfigureTextTest, PortsAreWholeNumbersFrom1To65535) {
    struct Case {
        const char* text;
        bool valid;
        int port;
    };
    for (const Case& test :
         {Case{"1944", true, 1944}, Case{" 2500 ", true, 2500}, Case{"1", true, 1},
          Case{"65535", true, 65535}, Case{"", false, 0}, Case{"   ", false, 0}, Case{"0", false, 0},
          Case{"65536", false, 0}, Case{"-5", false, 0}, Case{"+80", false, 0}, Case{"12a", false, 0},
          Case{"1 944", false, 0}, Case{"99999999999999999999999", false, 0}, Case{"0x50", false, 0}}) {
        int port = 0;
        EXPECT_EQ(ParsePortText(test.text, port), test.valid) << '"' << test.text << '"';
        EXPECT_EQ(port, test.port) << '"' << test.text << '"';
    }
}

// The address is trimmed before it is judged, so "  game-host.example " passes while "two words"
// does not. A length of 253 is the longest accepted and 254 the first refused. A refused text must
// leave the address empty.
TEST(TcpConfigureTextTest, AddressesAreHostNamesOrIpAddressesWithoutBlanks) {
    struct Case {
        std::string text;
        bool valid;
        std::string address;
    };
    const std::vector<Case> cases = {
        {"localhost", true, "localhost"},
        {"  game-host.example ", true, "game-host.example"},
        {"192.168.0.2", true, "192.168.0.2"},
        {"::1", true, "::1"},
        {"", false, ""},
        {" \t ", false, ""},
        {"two words", false, ""},
        {"host;reboot", false, ""},
        {"caf\xe9", false, ""},
        {std::string(253, 'a'), true, std::string(253, 'a')},
        {std::string(254, 'a'), false, ""},
    };
    for (const Case& test : cases) {
        std::string address;
        EXPECT_EQ(ParseAddressText(test.text, address), test.valid) << '"' << test.text << '"';
        EXPECT_EQ(address, test.address) << '"' << test.text << '"';
    }
}

class TcpConfigureDialogTest : public testing::Test {
protected:
    // Flattens a stored history into one string, such as "2:2000;1944;" for two entries. A missing
    // count reads as -1 and the loop does not run, so "-1:" means that nothing was ever saved.
    static std::string Saved(ScopedProfile& settings, const std::string& name) {
        std::string texts;
        const int count =
            static_cast<int>(settings.Application().GetProfileInt(kSection, (name + ".Count").c_str(), -1));
        for (int index = 0; index < count; ++index)
            texts += settings.Text(kSection, name + ".Value" + std::to_string(index)) + ";";
        return std::to_string(count) + ":" + texts;
    }

    static void SaveShot(HWND dialog, const char* name) {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "network";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(dialog, (folder / name).string()));
    }

    // Replaces the text of a combo box's field as a user does: a double click on the word, then typing.
    static void TypeInto(HWND dialog, int id, const char* text) {
        // The inner call finds the combo box and the outer one its edit field, the child window
        // with ID 1001. The double click selects the old word, so that typing replaces it instead
        // of adding to it.
        InputInjector::DoubleClick(ModalDialogDriver::Centre(GetDlgItem(GetDlgItem(dialog, id), 1001)));
        InputInjector::TypeText(text);
    }

    // The input given so far reaches the dialog before the next step.
    static void Settle() { platform::test::MessagePump::UntilIdle(); }

    // Declared first, so the session is set up before the profile and the driver and is destroyed
    // after them.
    platform::test::HeadlessSession session;
    ScopedProfile settings;
    ModalDialogDriver driver;
};

TEST_F(TcpConfigureDialogTest, TheServerDialogOffersThePastPortsAndKeepsTheChosenOneFirst) {
    settings.Write(kSection, "ListenPort.Count", "2");
    settings.Write(kSection, "ListenPort.Value0", "2000");
    settings.Write(kSection, "ListenPort.Value1", "1944");
    Win32TCPIPListener listener;
    // Queued before Configure is called, because that call does not return until the dialog has
    // closed.
    driver.Then([&](HWND dialog) {
        EXPECT_EQ(ModalDialogDriver::Caption(dialog), "Configure TCP/IP Server");
        // The field starts at 1944 although 2000 heads the list, so the history only fills the
        // list and does not choose the starting value.
        EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kPortCombo), "1944");
        EXPECT_EQ(ModalDialogDriver::ComboBoxTexts(dialog, kPortCombo),
                  (std::vector<std::string>{"2000", "1944"}));
        EXPECT_EQ(ModalDialogDriver::ItemText(dialog, IDOK), "OK");
        EXPECT_EQ(ModalDialogDriver::ItemText(dialog, IDCANCEL), "Cancel");
        SaveShot(dialog, "tcpip-server-configure.png");
        TypeInto(dialog, kPortCombo, "2500");
        ModalDialogDriver::ClickItem(dialog, IDOK);
    });
    ASSERT_TRUE(listener.Configure());
    EXPECT_EQ(listener.GetPort(), 2500);
    // The new port goes to the front and the older two move down one place, which raises the count
    // from 2 to 3.
    EXPECT_EQ(Saved(settings, "ListenPort"), "3:2500;2000;1944;");
}

TEST_F(TcpConfigureDialogTest, ABadPortIsNamedAndTheDialogStaysOpenUntilItIsMended) {
    Win32TCPIPListener listener;
    std::vector<std::string> boxes;
    driver.Then([&](HWND dialog) {
        TypeInto(dialog, kPortCombo, "80000");
        // Without this, OK could be pressed before the dialog has taken in the typed 80000.
        Settle();
        // The step for the message box has to be waiting before OK is pressed, since that press is
        // what brings the box up.
        driver.Then([&](HWND box) {
            boxes.push_back(ModalDialogDriver::Caption(box) + ": " + ModalDialogDriver::BoxText(box));
            ModalDialogDriver::Press(box, IDOK);
        });
        ModalDialogDriver::Press(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog)) << "still open";
        EXPECT_EQ(Saved(settings, "ListenPort"), "-1:") << "nothing saved";
        TypeInto(dialog, kPortCombo, "8000");
        ModalDialogDriver::ClickItem(dialog, IDOK);
    });
    ASSERT_TRUE(listener.Configure());
    // Comparing the whole list also proves that the box appeared exactly once, and not again for
    // the valid 8000.
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Configure TCP/IP Server: The port must be a whole number from 1 to 65535."});
    EXPECT_EQ(listener.GetPort(), 8000);
    EXPECT_EQ(Saved(settings, "ListenPort"), "1:8000;");
}

// Covers both ways out: the Cancel button on the server dialog, after a port was typed, and the
// Escape key on the client dialog. The typed 3000 must reach neither the listener nor the profile.
TEST_F(TcpConfigureDialogTest, CancelChangesAndSavesNothing) {
    Win32TCPIPListener listener;
    Win32TCPIPClientConnection client;
    driver.Then([](HWND dialog) {
        TypeInto(dialog, kPortCombo, "3000");
        ModalDialogDriver::ClickItem(dialog, IDCANCEL);
    });
    EXPECT_FALSE(listener.Configure());
    driver.Then([](HWND) { InputInjector::PressKey(VK_ESCAPE); });
    EXPECT_FALSE(client.Configure());
    // 0xFFFF is what both objects report while no port has been chosen.
    EXPECT_EQ(listener.GetPort(), 0xFFFF);
    EXPECT_EQ(client.GetPort(), 0xFFFF);
    EXPECT_EQ(Saved(settings, "ListenPort"), "-1:");
    EXPECT_EQ(Saved(settings, "RemoteAddress"), "-1:");
}

TEST_F(TcpConfigureDialogTest, TheClientDialogTakesAnAddressFromItsHistoryAndATypedPort) {
    settings.Write(kSection, "RemoteAddress.Count", "2");
    settings.Write(kSection, "RemoteAddress.Value0", "10.0.0.7");
    settings.Write(kSection, "RemoteAddress.Value1", "game-host.example");
    Win32TCPIPClientConnection client;
    std::vector<std::string> boxes;
    driver.Then([&](HWND dialog) {
        EXPECT_EQ(ModalDialogDriver::Caption(dialog), "Configure TCP/IP Client");
        // Neither default comes from the history: "localhost" is not in the stored list, and no
        // port has been stored at all.
        EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kAddressCombo), "localhost");
        EXPECT_EQ(ModalDialogDriver::ItemText(dialog, kPortCombo), "1944");
        EXPECT_EQ(ModalDialogDriver::ComboBoxTexts(dialog, kAddressCombo),
                  (std::vector<std::string>{"10.0.0.7", "game-host.example"}));
        EXPECT_TRUE(ModalDialogDriver::ComboBoxTexts(dialog, kPortCombo).empty());
        SaveShot(dialog, "tcpip-client-configure.png");
        // A blank address is refused with a message.
        TypeInto(dialog, kAddressCombo, " ");
        Settle();
        driver.Then([&](HWND box) {
            boxes.push_back(ModalDialogDriver::BoxText(box));
            ModalDialogDriver::Press(box, IDOK);
        });
        ModalDialogDriver::Press(dialog, IDOK);
        // The arrow opens the address list; its second row is picked.
        RECT field{};
        GetWindowRect(GetDlgItem(dialog, kAddressCombo), &field);
        // Item 0 asks for the height of a list row; -1 would ask for that of the field.
        const int row = static_cast<int>(SendDlgItemMessage(dialog, kAddressCombo, CB_GETITEMHEIGHT, 0, 0));
        // Four pixels in from the right edge lies on the drop-down arrow.
        InputInjector::Click(POINT{field.right - 4, (field.top + field.bottom) / 2});
        // One and a half rows below the field is the middle of the second row. With rows 16 pixels
        // high that is 24 pixels down, plus 1 to get past the field's edge.
        InputInjector::Click(POINT{field.left + 10, field.bottom + 1 + row + row / 2});
        TypeInto(dialog, kPortCombo, "2001");
        ModalDialogDriver::ClickItem(dialog, IDOK);
    });
    ASSERT_TRUE(client.Configure());
    // Asserted, not just expected, because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Please enter the address of the server"), std::string::npos) << boxes[0];
    EXPECT_EQ(client.GetHost(), "game-host.example");
    EXPECT_EQ(client.GetPort(), 2001);
    // An entry picked again moves to the front and is not stored twice, so the count stays 2.
    EXPECT_EQ(Saved(settings, "RemoteAddress"), "2:game-host.example;10.0.0.7;");
    EXPECT_EQ(Saved(settings, "RemotePort"), "1:2001;");
}

} // namespace
