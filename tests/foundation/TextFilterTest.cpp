/*
 * Checks how a text filter hides certain two-letter words when text is written and shows them
 * again when it is read, and how the letters to show are read from the installation's settings
 * file. Encoding turns such a word into a backslash and two letters c that carry the word's case,
 * and doubles real backslashes so that decoding can tell the two apart. The file tests write a
 * settings file, read the letters back and count the captured warnings, because a missing setting
 * has to stay quiet while a malformed one does not.
 */
#include "foundation/InstallSettings.h"
#include "foundation/KSTextFilter.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct FilterCase {
    std::string input;
    std::string output;
};

std::string Encoded(std::string text) {
    KSTextFilter filter;
    filter.Encode(text);
    return text;
}

std::string Decoded(std::string text, char first = 'S', char second = 'S') {
    KSTextFilter filter;
    filter.SetLetters(first, second);
    filter.Decode(text);
    return text;
}

// A word ends at any character that is not a letter, so "1ss2" changes while "SSS" and "class" do
// not. In the row with a backslash before "ss", that backslash is doubled and the marker adds its
// own, which makes three.
TEST(TextFilterTest, EncodeHidesTwoLetterWordsOfSSAndWGAndDoublesBackslashes) {
    const FilterCase cases[] = {
        {"The SS and Wg went", "The \\CC and \\Cc went"},
        {"a class of SSS", "a class of SSS"},
        {"go ss", "go \\cc"},
        {"sS,wG.", "\\cC,\\cC."},
        {"1ss2", "1\\cc2"},
        {"xss ssx gw", "xss ssx gw"},
        {"a\\b", "a\\\\b"},
        {"\\ss", "\\\\\\cc"},
        {"s", "s"},
        {"", ""},
    };
    for (const FilterCase& test : cases)
        EXPECT_EQ(Encoded(test.input), test.output) << test.input;
}

TEST(TextFilterTest, DecodeShowsTheSettingLettersInTheStoredCase) {
    // A doubled backslash is taken first, so the "cc" after it stays plain text. Incomplete or
    // unknown markers pass through unchanged.
    const FilterCase cases[] = {
        {"\\\\", "\\"},   {"\\\\cc", "\\cc"}, {"\\cC", "sS"}, {"x \\CC y", "x SS y"},
        {"\\cx", "\\cx"}, {"end\\", "end\\"}, {"\\c", "\\c"},
    };
    for (const FilterCase& test : cases)
        EXPECT_EQ(Decoded(test.input), test.output) << test.input;
    // The letters come from the setting and the case from the marker: "Cc" with q and r gives
    // "Qr".
    EXPECT_EQ(Decoded("\\Cc \\cC", 'q', 'r'), "Qr qR");
}

TEST(TextFilterTest, ArchiveRoundTripRestoresSSAndShowsWGAsTheSettingLetters) {
    KSTextFilter filter;
    CKepTextFilter& archiveFilter = filter;
    std::string text = "ss SS wg back\\slash";
    // Both words are stored as the same marker, so reading cannot tell "wg" from "ss" and shows
    // the letters in force for both.
    archiveFilter.FilterOnWrite(text);
    archiveFilter.FilterOnRead(text);
    EXPECT_EQ(text, "ss SS ss back\\slash");
}

class TextFilterLettersTest : public ::testing::Test {
protected:
    std::string WriteSettings(const std::string& text) {
        const std::string path = folder.File(kInstallSettingsFile);
        // Each call overwrites the same file, and the temporary stream closes it at the end of the
        // statement, before the path is used.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static void ExpectLetters(const TextFilterLetters& letters, char first, char second) {
        EXPECT_EQ(letters.first, first);
        EXPECT_EQ(letters.second, second);
    }

    TempDir folder;
    AlertCapture warnings{KSAlertImp::kWarning};
};

TEST_F(TextFilterLettersTest, LettersComeFromTheInstallationSettingFile) {
    ExpectLetters(ReadTextFilterLetters(WriteSettings("[TextFilter]\nLetters=wg\n")), 'w', 'g');
    EXPECT_TRUE(warnings.texts.empty());
}

TEST_F(TextFilterLettersTest, MissingFileOrValueGivesTheDefaultQuietly) {
    ExpectLetters(ReadTextFilterLetters(folder.File("absent.ini")), 'S', 'S');
    ExpectLetters(ReadTextFilterLetters(WriteSettings("[Other]\nLetters=AB\n")), 'S', 'S');
    EXPECT_TRUE(warnings.texts.empty());
}

TEST_F(TextFilterLettersTest, MalformedSettingGivesTheDefaultAfterAWarning) {
    // In order: too short, a digit, too long, an unclosed section header, and a value outside any
    // section.
    for (const char* text : {"[TextFilter]\nLetters=S\n", "[TextFilter]\nLetters=S1\n",
                             "[TextFilter]\nLetters=ABC\n", "[TextFilter\nLetters=AB\n", "Letters=AB\n"}) {
        warnings.texts.clear();
        ExpectLetters(ReadTextFilterLetters(WriteSettings(text)), 'S', 'S');
        ASSERT_EQ(warnings.texts.size(), 1u) << text;
        EXPECT_NE(warnings.texts[0].find(kInstallSettingsFile), std::string::npos) << warnings.texts[0];
    }
}

} // namespace
