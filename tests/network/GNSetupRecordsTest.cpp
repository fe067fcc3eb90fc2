/*
 * Pins down the records that set up a network game: their defaults, the exact bytes they are
 * stored as, the limits enforced on reading and the profile entry behind the orders delay.
 * RecordBytes spells out the expected bytes, which are compared with the output of StoreToBytes,
 * so a changed field order or width fails here. Bad input goes the other way: ReadFromPeer feeds
 * hand-made bytes to a record's Serialize, and the test looks for the exception that it throws.
 */
#include "network/messages/NetArchive.h"
#include "network/messages/NetException.h"
#include "network/setup/GNGameSettings.h"
#include "network/setup/GNScenarioDetails.h"
#include "persistence/CKepException.h"
#include "tests/fixtures/ScopedProfile.h"
#include "tests/fixtures/StreamBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each int is cut to its low byte, so 0xFF can be written plainly; wider numbers have to be
// spelled out low byte first.
std::string RecordBytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// A record read from bytes through a network memory archive, as a peer's record is.
template <class Record>
void ReadFromPeer(const std::string& bytes, Record& record) {
    ByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
    GNMemoryInputNetReadArchive archive(buffer, kNetConnectionDataVersion);
    record.Serialize(archive);
}

TEST(GNSetupRecordsTest, ADefaultPlayerIsAnAnonymousSkillTwoPlayerWithoutCommandOrStaff) {
    const GNPlayerSettings settings;
    EXPECT_EQ(settings.name, "Anonymous");
    EXPECT_EQ(settings.secondText, "");
    EXPECT_EQ(settings.command, -1);
    EXPECT_EQ(settings.playerOption, 2);
    EXPECT_EQ(settings.staffSupport, 0);
    const GNScenarioOptions options;
    EXPECT_EQ(options.weather, 3);
    EXPECT_EQ(options.ordersDelay, CKepFloat());
    EXPECT_TRUE(options.sides.empty());
}

TEST(GNSetupRecordsTest, EachRecordTravelsInItsFieldOrderByteForByte) {
    GNPlayerSettings player;
    player.name = "Ann";
    player.secondText = "x";
    player.command = 0x01020304;
    player.playerOption = 2;
    player.staffSupport = 1;
    // Texts carry a four-byte length and no terminator: 3, 0, 0, 0, then Ann. The command
    // 0x01020304 goes out low byte first as 4, 3, 2, 1, while the option and the staff support
    // take one byte each.
    EXPECT_EQ(StoreToBytes(player),
              RecordBytes({3, 0, 0, 0, 'A', 'n', 'n', 1, 0, 0, 0, 'x', 4, 3, 2, 1, 2, 1}));

    GNSideOptions side;
    side.scheduleIndex = 2;
    side.supplyLevel = 1;
    EXPECT_EQ(StoreToBytes(side), RecordBytes({2, 0, 0, 0, 1}));

    GNScenarioOptions options;
    options.sides = {side, GNSideOptions()};
    options.weather = 1;
    options.ordersDelay = kFixedHalf;
    // A four-byte count of 2, five bytes for each side, one for the weather and four for the delay
    // make 19. One half is stored as 0x0800, or 2048, so a whole is 4096.
    EXPECT_EQ(StoreToBytes(options),
              RecordBytes({2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0x00, 0x08, 0, 0}));

    GNGameSettings game;
    game.multiplayer = 1;
    game.resuming = 0;
    game.seed = 0x0A0B0C0D;
    game.players = {GNPlayerSettings()};
    const std::string anonymous =
        RecordBytes({9, 0, 0, 0}) + "Anonymous" + RecordBytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0});
    // Two flags come first, then nine bytes of default options (no sides, weather 3, no delay),
    // the seed and the player count. Changing a default changes these bytes too.
    EXPECT_EQ(StoreToBytes(game),
              RecordBytes({1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 1, 0, 0, 0}) + anonymous);

    const GNGameSettings back = LoadFromBytes<GNGameSettings>(StoreToBytes(game));
    EXPECT_EQ(back.multiplayer, 1);
    EXPECT_EQ(back.seed, 0x0A0B0C0Du);
    ASSERT_EQ(back.players.size(), 1u);
    EXPECT_EQ(back.players[0].name, "Anonymous");
    EXPECT_EQ(back.players[0].command, -1);
}

TEST(GNSetupRecordsTest, DescriptionsTravelInTheirFieldOrder) {
    GNCommandDescription command;
    command.name = "HQ";
    command.command = 7;
    command.colourA = KSColor(255, 0, 0);
    command.colourB = KSColor(0, 0, 255);
    command.depth = 1;
    // A colour channel takes two bytes, 255 becoming 0xFF 0xFF, so red is FF FF 00 00 00 00 and a
    // colour is six bytes long.
    EXPECT_EQ(StoreToBytes(command), RecordBytes({2, 0, 0, 0, 'H', 'Q', 7,    0,    0, 0, 0xFF, 0xFF, 0, 0,
                                                  0, 0, 0, 0, 0,   0,   0xFF, 0xFF, 1, 1, 0,    0,    0}));
    GNSideDescription side;
    side.name = "R";
    side.schedules = {"S"};
    side.commands = {command};
    const GNSideDescription back = LoadFromBytes<GNSideDescription>(StoreToBytes(side));
    EXPECT_EQ(back.schedules, std::vector<std::string>{"S"});
    ASSERT_EQ(back.commands.size(), 1u);
    EXPECT_EQ(back.commands[0].colourA, command.colourA);
    EXPECT_EQ(back.commands[0].depth, 1);
}

// Counts and values no scenario can have are refused before anything is allocated for them.
TEST(GNSetupRecordsTest, CountsAndValuesBeyondTheirCapsAreRefused) {
    const std::string count17 = RecordBytes({17, 0, 0, 0});
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"17 sides",
         [&] {
             GNScenarioOptions r;
             // All 17 five-byte sides and the five bytes after them are present, so the count is
             // what gets refused, not a stream that ends early.
             ReadFromPeer(count17 + std::string(17 * 5 + 5, '\0'), r);
         }},
        {"weather 4",
         [&] {
             GNScenarioOptions r;
             ReadFromPeer(RecordBytes({0, 0, 0, 0, 4, 0, 0, 0, 0}), r);
         }},
        {"supply 3",
         [&] {
             GNSideOptions r;
             ReadFromPeer(RecordBytes({0, 0, 0, 0, 3}), r);
         }},
        {"17 players",
         [&] {
             GNGameSettings r;
             ReadFromPeer(RecordBytes({0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}) + count17, r);
         }},
        {"65 schedules",
         [&] {
             GNSideDescription r;
             ReadFromPeer(RecordBytes({0, 0, 0, 0, 65, 0, 0, 0}), r);
         }},
        {"257 commands",
         [&] {
             GNSideDescription r;
             // Empty name, no schedules, then 1, 1, 0, 0: 1 + 256 = 257 commands.
             ReadFromPeer(RecordBytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}), r);
         }},
        {"17 scenario sides",
         [&] {
             GNScenarioDetails r;
             ReadFromPeer(RecordBytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + count17, r);
         }},
        {"a huge count",
         [&] {
             GNScenarioOptions r;
             ReadFromPeer(RecordBytes({0xFF, 0xFF, 0xFF, 0x7F}), r);
         }},
        {"a negative count",
         [&] {
             GNGameSettings r;
             // Four 0xFF bytes are -1 as a signed count, which a check against the upper cap alone
             // would let through.
             ReadFromPeer(RecordBytes({0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
                          r);
         }},
    };
    for (const auto& [name, read] : cases)
        EXPECT_THROW(read(), NetDataErrorException) << name;
}

TEST(GNSetupRecordsTest, TheOrdersDelayIsKeptAsAWholePercentage) {
    ScopedProfile profile;
    GNScenarioOptions options;
    options.LoadOrdersDelay();
    EXPECT_EQ(options.ordersDelay, CKepFloat());

    profile.Write("Scenario Settings", "Orders Delay", "50");
    options.LoadOrdersDelay();
    EXPECT_EQ(options.ordersDelay, kFixedHalf);

    options.ordersDelay = kFixedThreeQuarters;
    options.SaveOrdersDelay();
    EXPECT_EQ(profile.Text("Scenario Settings", "Orders Delay"), "75");
    // This overwrites the saved 75, so the three quarters expected below are what options already
    // held: a negative entry leaves the delay alone.
    profile.Write("Scenario Settings", "Orders Delay", "-1");
    options.LoadOrdersDelay();
    EXPECT_EQ(options.ordersDelay, kFixedThreeQuarters);
}

} // namespace
