/*
 * Checks the recording file from its bytes up to its printed text: the scrambling, the fixed
 * header block, the entries appended behind it, the codes a reader gives for damaged files, and
 * the crrdump tool. Some tests unscramble the raw file themselves, so the layout is checked
 * without help from the reader. A file is read back after the object that wrote it has been closed
 * or destroyed, which is why several writers sit in a scope of their own.
 */
#include "game/TestFile.h"
#include "game/TestFileEntry.h"
#include "game/TestFileScramble.h"
#include "game/TestFileStore.h"
#include "game/TestFileStream.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scrambling maps one byte to one byte whatever its position, so a file can be undone in a single
// pass and a test can replace single bytes in place.
std::vector<uint8_t> Unscrambled(std::vector<uint8_t> bytes) {
    for (uint8_t& byte : bytes) {
        byte = TestFileScramble::Instance().Unscramble(byte);
    }
    return bytes;
}

// Puts a word together from its low byte up. The top byte is widened to unsigned first, because
// shifting a value above 127 by 24 would run into the sign of an int. FD FF FF FF gives -3.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

TEST(TestFileScrambleTest, TablesArePermutationAndInverse) {
    for (const std::string_view phrase :
         {TestFileScramble::kKeyPhrase, std::string_view("abracadabra"), std::string_view("")}) {
        const TestFileScramble tables(phrase);
        TestFileScramble::Table sorted = tables.GetScrambleTable();
        std::sort(sorted.begin(), sorted.end());
        for (int value = 0; value < 256; ++value) {
            // The sorted table equals 0 to 255 exactly when no byte is missing or doubled, which
            // is what makes an inverse table possible.
            EXPECT_EQ(sorted[value], value) << phrase;
            EXPECT_EQ(tables.Unscramble(tables.Scramble(static_cast<uint8_t>(value))), value) << phrase;
        }
    }
}

TEST(TestFileScrambleTest, PhraseLettersComeFirstOnceEachThenTheRestInOrder) {
    // Repeated letters are dropped, so the eleven letters leave a, b, r, c, d in places 0 to 4.
    // The other 251 byte values follow in rising order, which puts 255 last.
    const TestFileScramble tables("abracadabra");
    const TestFileScramble::Table& s = tables.GetScrambleTable();
    EXPECT_EQ(std::string(s.begin(), s.begin() + 5), "abrcd");
    EXPECT_EQ(s[5], 0); // byte 0 comes first of the rest, never from the phrase
    EXPECT_EQ(s[6], 1);
    EXPECT_EQ(s[255], 255);
    EXPECT_EQ(TestFileScramble::kKeyPhrase.size(), 25u);
}

TEST(TestFileStoreTest, HeaderBlockIsTenThousandBytesWithCountersAndPadding) {
    TempDir dir;
    const std::string path = dir.File("stats.crr");
    TestFileHeader header;
    header.counters[0] = 5;
    header.counters[1106] = -3;
    header.counters[1999] = 77;
    TestFileStore store;
    ASSERT_TRUE(store.Open(path, header));
    // Open has already written a header block. The file must still be one block long afterwards,
    // so this call writes over the first block and does not append a second.
    store.WriteHeader(header);
    store.Close();

    const std::vector<uint8_t> bytes = Unscrambled(FileBytes(path));
    ASSERT_EQ(bytes.size(), TestFileStore::kHeaderBlockSize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "CoRiBETA");
    EXPECT_EQ(WordAt(bytes, 8), 0);
    // Eight bytes of magic and one word come before the counters, so counter n lies at 12 + 4n.
    // Counter 1106 is at 4436 and the last one, 1999, at 8008.
    EXPECT_EQ(WordAt(bytes, 12 + 4 * 0), 5);
    EXPECT_EQ(WordAt(bytes, 12 + 4 * 1106), -3);
    EXPECT_EQ(WordAt(bytes, 12 + 4 * 1999), 77);
    // The 2000 counters end at 8012. From there the block is filled with copies of a length word 7
    // and the text "padding", 11 bytes a copy. 180 copies reach 9992, and the 8 bytes left hold
    // another length word and the first four letters.
    EXPECT_EQ(WordAt(bytes, 8012), 7);
    EXPECT_EQ(std::string(bytes.begin() + 8016, bytes.begin() + 8023), "padding");
    EXPECT_EQ(std::string(bytes.begin() + 9985, bytes.begin() + 9992), "padding"); // the 180th copy
    EXPECT_EQ(WordAt(bytes, 9992), 7);
    EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "padd");
}

// One entry of each kind. The tests pick them by position, so the order must stay: comment, event,
// settings, bug.
std::vector<std::unique_ptr<TestFileEntry>> SampleEntries() {
    std::vector<std::unique_ptr<TestFileEntry>> entries;
    entries.push_back(std::make_unique<TestFileEntry_Comment>("held the bridge"));
    entries.push_back(std::make_unique<TestFileEntry_Event>(TestFileEntry_Event::kScenarioCompleted, 2));
    auto settings = std::make_unique<TestFileEntry_ScenarioSettings>();
    settings->scenarioFile = "Ridge.crs";
    settings->scenarioName = "Corvane Ridge";
    settings->weather = "Historical";
    settings->sides = {{{"Blue", "Historical", "Normal"}, {"Red", "None", "Low"}}};
    // An index into the sides, counted from 0, so the settings print "Played as: Red".
    settings->playedSide = 1;
    entries.push_back(std::move(settings));
    entries.push_back(std::make_unique<TestFileEntry_Bug>(3, "froze", std::vector<uint8_t>{1, 2, 3}));
    // The year counts from 1900 and the month from 1. The last three numbers are the day, hour and
    // minute of the game, printed after the clock time.
    TestFileTimeStamp stamp{126, 12, 14, 17, 31, 21, 2, 6, 5};
    for (auto& entry : entries) {
        entry->SetTimeStamp(stamp);
    }
    return entries;
}

std::string PrintAll(const std::vector<std::unique_ptr<TestFileEntry>>& entries,
                     const std::filesystem::path& dir) {
    std::ostringstream text;
    for (const auto& entry : entries) {
        entry->Print(text, dir);
    }
    return text.str();
}

TEST(TestFileStoreTest, EntriesReadBackAfterTheHeaderAndPrintTheSame) {
    TempDir dir;
    const std::string path = dir.File("game.crr");
    const auto written = SampleEntries();
    {
        TestFileStore store;
        ASSERT_TRUE(store.Open(path, TestFileHeader{}));
        for (const auto& entry : written) {
            store.AppendEntry(*entry);
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    TestFileReader reader(file);
    TestFileHeader header;
    ASSERT_EQ(TestFileStore::ReadHeader(reader, header), TestFileReader::kOk);
    std::vector<std::unique_ptr<TestFileEntry>> read;
    for (;;) {
        std::unique_ptr<TestFileEntry> entry;
        ASSERT_EQ(TestFileStore::ReadEntry(reader, entry), TestFileReader::kOk);
        // The end of the file after a whole entry gives kOk with no entry. A file that stops
        // inside an entry gives kEndOfFile, and the assertion above fails.
        if (!entry) {
            break;
        }
        read.push_back(std::move(entry));
    }
    std::fclose(file);
    ASSERT_EQ(read.size(), written.size());
    // Printing a bug saves its recording under the next free number in the folder. In a shared
    // folder the second print would say #002 and the texts would differ.
    TempDir printedA;
    TempDir printedB;
    EXPECT_EQ(PrintAll(read, printedA.Path()), PrintAll(written, printedB.Path()));
}

TEST(TestFileEntryTest, TextForms) {
    TempDir dir;
    const auto entries = SampleEntries();
    const std::string stamp = "Mon Dec 14, 2026  17:31:21 - Day 2, 06:05: ";
    std::ostringstream text;
    entries[0]->Print(text, dir.Path());
    EXPECT_EQ(text.str(), stamp + "User comment:\n\nheld the bridge\n");
    text.str("");
    entries[1]->Print(text, dir.Path());
    EXPECT_EQ(text.str(), stamp + "Scenario completed with a Draw\n");
    text.str("");
    entries[2]->Print(text, dir.Path());
    EXPECT_EQ(text.str(),
              stamp + "Scenario Settings:\n   Type of game: single player\n   Scenario File: Ridge.crs\n"
                      "   Scenario Name: Corvane Ridge\n   Weather Setting: Historical\n"
                      "   Played as: Red\n   Blue options:\n      Reinforcements: Historical\n"
                      "      Supply: Normal\n   Red options:\n      Reinforcements: None\n"
                      "      Supply: Low\n");

    const std::pair<int8_t, std::string> events[] = {{0, "No event(?)\n"},
                                                     {2, "Scenario stopped.\n"},
                                                     {3, "Plotwright started.\n"},
                                                     {4, "Plotwright stopped.\n"},
                                                     {9, "Event code: 9    Data1: 41\n"}};
    // Codes without a text of their own print the code and its data. These events were never given
    // a time stamp, so they print the zero date and leave out the game day.
    for (const auto& [code, expected] : events) {
        TestFileEntry_Event event(code, 41);
        std::ostringstream out;
        event.Print(out, dir.Path());
        EXPECT_EQ(out.str(), "Mon Jan 01, 1900  00:00:00: " + expected);
    }
}

TEST(TestFileEntryTest, BugRecordingsTakeTheNextFreeNumberAndNeverOverwrite) {
    TempDir dir;
    const auto entries = SampleEntries();
    std::ostringstream first;
    std::ostringstream second;
    entries[3]->Print(first, dir.Path());
    entries[3]->Print(second, dir.Path());
    EXPECT_NE(
        first.str().find("\nBug: 3.\nInfo: froze\n\nRecording saved as \"beta test recording #001.crr\".\n"),
        std::string::npos);
    EXPECT_NE(second.str().find("\"beta test recording #002.crr\""), std::string::npos);
    // Read after the second print, so it shows that the first recording was left as it was.
    EXPECT_EQ(FileBytes(dir.File("beta test recording #001.crr")), (std::vector<uint8_t>{1, 2, 3}));

    // Without recorded bytes there is nothing to save, and the text says so in place of a file
    // name.
    TestFileEntry_Bug empty(1, "", {});
    std::ostringstream none;
    empty.Print(none, dir.Path());
    EXPECT_NE(none.str().find("No recording available.\n\n"), std::string::npos);
}

// A recording with one event, cut or damaged in the ways a reader must report.
class DamagedRecordingTest : public ::testing::Test {
protected:
    // The store is destroyed when this returns, so the tests find a finished file.
    void SetUp() override {
        TestFileStore store;
        ASSERT_TRUE(store.Open(m_path, TestFileHeader{}));
        store.AppendEntry(TestFileEntry_Comment("a comment"));
    }

    // Returns the code of the header if that fails, otherwise the code of the first entry. A limit
    // of 0 reads without a limit.
    int ReadFirstEntry(size_t limit = 0) {
        std::FILE* file = std::fopen(m_path.c_str(), "rb");
        TestFileReader reader(file, limit);
        TestFileHeader header;
        int code = TestFileStore::ReadHeader(reader, header);
        std::unique_ptr<TestFileEntry> entry;
        if (code == TestFileReader::kOk) {
            code = TestFileStore::ReadEntry(reader, entry);
        }
        std::fclose(file);
        return code;
    }

    void Rewrite(const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TempDir m_dir;
    std::string m_path = m_dir.File("cut.crr");
};

TEST_F(DamagedRecordingTest, ReaderCodes) {
    EXPECT_EQ(ReadFirstEntry(), TestFileReader::kOk);
    // The header takes 10000 bytes, so this limit falls five bytes into the entry.
    EXPECT_EQ(ReadFirstEntry(10005), TestFileReader::kLimitReached);

    std::vector<uint8_t> bytes = FileBytes(m_path);
    // The file on disk loses its last three bytes, but the vector keeps them all, so the next
    // damage starts from a whole file.
    Rewrite({bytes.begin(), bytes.end() - 3});
    EXPECT_EQ(ReadFirstEntry(), TestFileReader::kEndOfFile);

    // The comment's length word says -1.
    const size_t lengthAt = TestFileStore::kHeaderBlockSize + 1 + TestFileTimeStamp::kSize;
    for (size_t i = 0; i < 4; ++i) {
        // The file holds scrambled bytes, so 0xFF is scrambled before it is put in; four of them
        // read back as -1.
        bytes[lengthAt + i] = TestFileScramble::Instance().Scramble(0xFF);
    }
    Rewrite(bytes);
    EXPECT_EQ(ReadFirstEntry(), TestFileReader::kBadData);

    bytes[TestFileStore::kHeaderBlockSize] = TestFileScramble::Instance().Scramble(99); // unknown type
    Rewrite(bytes);
    EXPECT_EQ(ReadFirstEntry(), TestFileReader::kBadData);

    // 500 bytes end inside the header block, so here the code comes from ReadHeader and no entry
    // is tried.
    Rewrite({bytes.begin(), bytes.begin() + 500});
    EXPECT_EQ(ReadFirstEntry(), TestFileReader::kEndOfFile);
}

std::pair<int, std::string> RunCrrdump(const std::string& path) {
    // The pipe carries standard output alone, so the error output is joined to it for the tests to
    // see. The quotes keep a path with spaces in one piece.
    const std::string command = std::string(CRRDUMP_PATH) + " '" + path + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // pclose returns a wait status, not the exit code, which WEXITSTATUS takes out of it.
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), output};
}

TEST(CrrdumpTest, PrintsMagicNonZeroCountersAndEntries) {
    TempDir dir;
    const std::string path = dir.File("run.crr");
    {
        TestFile statistics;
        ASSERT_TRUE(statistics.OpenRecording(path));
        // Event kind 4 is counted in counter 1126. Its line must follow the magic directly, so the
        // zero counters before it are not printed.
        statistics.CountEvent(4);
        statistics.CountEvent(4);
        TestFileEntry_Event stopped(TestFileEntry_Event::kScenarioStopped, 0);
        statistics.Record(stopped);
    }
    const auto [status, output] = RunCrrdump(path);
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("magic: CoRiBETA\ncounter 1126: 2\n"), std::string::npos);
    EXPECT_NE(output.find("Scenario stopped.\n"), std::string::npos);

    // The bytes are read before the same path is opened for writing, which empties it. Two bytes
    // short, the last entry cannot be read, and the tool ends with 1.
    std::vector<uint8_t> bytes = FileBytes(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 2));
    const auto [cutStatus, cutOutput] = RunCrrdump(path);
    EXPECT_EQ(cutStatus, 1);
    EXPECT_NE(cutOutput.find("reader code 2"), std::string::npos);
}

} // namespace
