/*
 * Checks the version header of a scenario: whether it lets the program play the scenario, whether
 * it survives writing and reading, and whether damaged bytes are refused. The playability cases
 * are set around the program's own version, 1.2.46, which the last test reads from the version
 * resource.
 */
#include "game/ScenarioVersion.h"
#include "foundation/CModuleVersion.h"
#include "game/ProgramVersionResource.h"

#include <gtest/gtest.h>

namespace {

TEST(ScenarioVersionTest, PlayableByFlagsWriterAndRequiredBuild) {
    struct Case {
        int32_t flags;
        int32_t writerBuild;
        int32_t requiredBuild;
        const char* message;
    };
    // Flags of 0 refuse whatever the builds are. Writer build 41 is the oldest accepted, and
    // required build 46 the newest. Required version 1.3.46 is playable by program 1.2.46, so the
    // middle number does not decide.
    const Case cases[] = {
        {1, 46, 46, ""},
        {1, 41, 41, ""},
        {0, 46, 41, "Sorry, this version of Corvane Ridge cannot play this scenario."},
        {1, 40, 41, "Sorry, this scenario is too old to be played in this version of Corvane Ridge."},
        {1, 46, 47, "Sorry, this scenario requires version 1.3.47 or later of Corvane Ridge to play."},
    };
    for (const Case& c : cases) {
        ScenarioVersion version;
        version.flags = c.flags;
        version.writer = {1, 2, c.writerBuild};
        version.required = {1, 3, c.requiredBuild};
        std::string message;
        EXPECT_EQ(version.IsPlayable(message), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(ProgramVersion().Format(), "1.2.46");
}

TEST(ScenarioVersionTest, RoundTripsBothHeaderFormats) {
    for (int32_t format : {1, 2}) {
        ScenarioVersion written;
        written.headerFormat = format;
        written.firstText = "Sample.crm";
        written.secondText = "Sample.cre";
        written.value = -5;
        written.texts = {"a", "", "ccc"};
        const std::vector<uint8_t> bytes = written.ToBytes();
        ScenarioVersion read;
        ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
        EXPECT_EQ(read.firstText, "Sample.crm");
        EXPECT_EQ(read.secondText, "Sample.cre");
        EXPECT_EQ(read.value, -5);
        // The list of texts travels in format 2; a format 1 header reads back with none.
        EXPECT_EQ(read.texts.size(), format >= 2 ? 3u : 0u);
    }
}

// Writes the value low byte first, as the header stores it. Going through unsigned makes -1 four
// bytes of 0xFF.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(offset + static_cast<size_t>(i)) =
            static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

TEST(ScenarioVersionTest, DamagedHeadersAreRefused) {
    ScenarioVersion written;
    written.firstText = "map";
    const std::vector<uint8_t> good = written.ToBytes();
    // Byte 32 holds the length of the first text. No texts were added, so their count is the last
    // word of the header.
    const size_t firstLength = 32;
    const size_t count = good.size() - 4;

    std::vector<uint8_t> negative = good;
    PutWord(negative, firstLength, -1);
    std::vector<uint8_t> tooLong = good;
    PutWord(tooLong, firstLength, 1000);
    std::vector<uint8_t> hugeCount = good;
    PutWord(hugeCount, count, 0x7FFFFFFF);
    // Twenty bytes end before the first length word at 32.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 20);
    for (const std::vector<uint8_t>* bytes : {&negative, &tooLong, &hugeCount, &cut}) {
        ScenarioVersion read;
        EXPECT_FALSE(read.Read(bytes->data(), bytes->size()));
    }
}

} // namespace

namespace {

TEST(ProgramVersionResourceTest, TheProgramsVersionResourceReads1_2_46) {
    RegisterProgramVersionResource();
    CModuleVersion version;
    const bool read = version.Read(nullptr);
    // Unregistered before the assertion, which would leave the test early on failure and keep the
    // resource registered.
    UnregisterVersionResource();
    ASSERT_TRUE(read);
    const std::string line = std::to_string(version.dwFileVersionMS >> 16) + "." +
                             std::to_string(version.dwFileVersionMS & 0xFFFF) + "." +
                             std::to_string(version.dwFileVersionLS & 0xFFFF);
    EXPECT_EQ(line, "1.2.46");
    EXPECT_EQ(version.dwFileVersionLS >> 16, 0u);
    EXPECT_EQ(version.GetLanguage(), 0x0409);
}

} // namespace
