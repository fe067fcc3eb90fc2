/*
 * Checks the name and host setup dialogs of a multiplayer game, first their static text rules and
 * then the dialogs themselves. DoModal blocks, so each test hands its steps to the driver
 * beforehand; they run while the dialog is open, note what they see in local variables and end by
 * closing it. The expectations follow once DoModal has returned. The profile is read or filled
 * around this to show what the dialogs load and what OK or Cancel leaves there.
 */
#include "network/dialogs/PlayerConfigDialog.h"
#include "platform/base/UserName.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/WGDialogInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::test::InputInjector;

const std::string kMultiplayerPictures = CORVANE_SCREENSHOT_DIR "/../multiplayer";

bool OkEnabled(WGDialog& dialog) {
    return IsEnabled(dialog, IDOK);
}

void SaveMultiplayerPicture(HWND dialog, const std::string& name) {
    SaveDialogPicture(dialog, kMultiplayerPictures, name);
}

// The buffer holds the longest Windows user name, 256 characters, and its terminator. A failed
// call gives an empty text.
std::string LoggedOnUser() {
    char name[257] = {};
    DWORD size = sizeof name;
    return GetUserName(name, &size) ? name : "";
}

TEST(PlayerConfigTextTest, NamesAreLettersDigitsPunctuationAndSpacesButNotOnlySpaces) {
    // Blanks around a name are allowed, but a tab or a character beyond ASCII such as \xe9 makes
    // it invalid.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Hans Gudrun.", true}, {"   ", false},     {"", false},     {"J-P", true},
        {"a\tb", false},        {"caf\xe9", false}, {"  x  ", true}, {"(1st) Army!", true},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(PlayerConfigDialog::IsValidName(name), valid) << '"' << name << '"';
}

TEST(PlayerConfigTextTest, HostAddressesAreLettersDigitsDotsAndHyphensOnceTrimmed) {
    // Dots or hyphens alone are not enough, and the colon rules out an address with a port. Blanks
    // and tabs at the ends do no harm, those in the middle do.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"192.168.0.7", true}, {"game-host", true},  {"  ridge.local \t", true},
        {"game host", false},  {"...", false},       {"", false},
        {"-", false},          {"host:1944", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(MultiplayerSlaveConfigDialog::IsValidHostAddress(address), valid) << '"' << address << '"';
}

class MultiplayerConfigDialogsTest : public FrontEndFixture {
protected:
    std::string Profile(const char* value) {
        return std::string(application.GetProfileString(PlayerConfigDialog::kSection, value, "<none>"));
    }
    ModalDialogDriver driver;
};

TEST_F(MultiplayerConfigDialogsTest, AnEmptyProfileOffersTheSystemUserAndOkKeepsTheTypedName) {
    MultiplayerHostConfigDialog dialog(nullptr);
    std::string caption;
    std::string shown;
    bool okAtFirst = false;
    std::vector<bool> okWhileTyping;
    // The step must be set before DoModal, and the dialog outlives it, so capturing by reference
    // is sound.
    driver.Then([&](HWND window) {
        caption = ModalDialogDriver::Caption(window);
        shown = TextOf(dialog, PlayerConfigDialog::kNameId);
        okAtFirst = OkEnabled(dialog);
        SaveMultiplayerPicture(window, "host_config.png");
        TypeInto(dialog, PlayerConfigDialog::kNameId, "   ");
        okWhileTyping.push_back(OkEnabled(dialog));
        // Enter while OK is disabled leaves the dialog open.
        PressDialogKey(VK_RETURN, '\r');
        // This entry records that the window is still open, not the state of OK, so the expected
        // list reads false, true, true.
        okWhileTyping.push_back(IsWindow(window) != 0);
        TypeInto(dialog, PlayerConfigDialog::kNameId, "Ada Byron.");
        okWhileTyping.push_back(OkEnabled(dialog));
        // OK is enabled by now, so the same key accepts the dialog and lets DoModal return.
        InputInjector::PressKey(VK_RETURN, '\r');
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(caption, "Multiplayer Host Setup");
    // The system's user name may be longer than the field takes, so the expected text is cut at
    // the same limit.
    EXPECT_EQ(shown, LoggedOnUser().substr(0, PlayerConfigDialog::kNameLimit));
    // A user name can break the name rules, with an accented letter for instance, so the expected
    // state of OK is worked out from the shown name.
    EXPECT_EQ(okAtFirst, PlayerConfigDialog::IsValidName(shown));
    EXPECT_EQ(okWhileTyping, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(dialog.GetName(), "Ada Byron.");
    EXPECT_EQ(Profile("PlayerName"), "Ada Byron.");
}

TEST_F(MultiplayerConfigDialogsTest, TheJoinDialogKeepsTheTrimmedAddressAndTakesAtMost32Characters) {
    // Both entries have to be in the profile before the dialog opens, as it fills its fields from
    // them.
    application.WriteProfileString("Multiplayer", "PlayerName", "Blue Leader");
    application.WriteProfileString("Multiplayer", "RemoteHost", "ridge-host");
    MultiplayerSlaveConfigDialog dialog(nullptr);
    std::vector<std::string> seen;
    std::vector<bool> ok;
    driver.Then([&](HWND window) {
        seen.push_back(ModalDialogDriver::Caption(window));
        seen.push_back(TextOf(dialog, PlayerConfigDialog::kNameId));
        seen.push_back(TextOf(dialog, MultiplayerSlaveConfigDialog::kHostId));
        ok.push_back(OkEnabled(dialog));
        SaveMultiplayerPicture(window, "join_config.png");
        TypeInto(dialog, MultiplayerSlaveConfigDialog::kHostId, "two words");
        ok.push_back(OkEnabled(dialog));
        // A name change tests the address as well.
        TypeInto(dialog, PlayerConfigDialog::kNameId, std::string(40, 'n'));
        // The new name is valid by itself; OK stays disabled because the address is still "two
        // words".
        ok.push_back(OkEnabled(dialog));
        // Of the 40 characters typed, the field keeps 32.
        seen.push_back(TextOf(dialog, PlayerConfigDialog::kNameId));
        TypeInto(dialog, MultiplayerSlaveConfigDialog::kHostId, "  127.0.0.1 ");
        ok.push_back(OkEnabled(dialog));
        InputInjector::Click(PointIn(dialog, IDOK, 6, 5));
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(seen, (std::vector<std::string>{"Multiplayer Client Setup", "Blue Leader", "ridge-host",
                                              std::string(32, 'n')}));
    EXPECT_EQ(ok, (std::vector<bool>{true, false, false, true}));
    // The blanks typed around the address are gone both here and in the profile.
    EXPECT_EQ(dialog.GetHost(), "127.0.0.1");
    EXPECT_EQ(Profile("RemoteHost"), "127.0.0.1");
    EXPECT_EQ(Profile("PlayerName"), std::string(32, 'n'));
}

TEST_F(MultiplayerConfigDialogsTest, CancelKeepsTheProfileAsItWas) {
    // Only the host is written, so a name found in the profile afterwards could only have come
    // from the cancelled dialog.
    application.WriteProfileString("Multiplayer", "RemoteHost", "old-host");
    MultiplayerSlaveConfigDialog dialog(nullptr);
    driver.Then([&](HWND) {
        TypeInto(dialog, MultiplayerSlaveConfigDialog::kHostId, "new-host");
        InputInjector::Click(PointIn(dialog, IDCANCEL, 6, 5));
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(Profile("RemoteHost"), "old-host");
    EXPECT_EQ(Profile("PlayerName"), "<none>");
}

} // namespace
