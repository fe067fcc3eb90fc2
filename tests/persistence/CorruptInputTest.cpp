#include "persistence/CKepBlob.h"
#include "persistence/CKepClassLoop.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "persistence/CKepStreamArchive.h"
#include "persistence/CKepVector.h"
#include "persistence/KepJournal.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kSmallNodeDataSize = 32;

// What one pass over a database file managed to read.
struct Outcome {
    bool opened = false;
    bool sound = false;
    int objectsLoaded = 0;
    int objectsFailed = 0;
};

// Opens the file and loads every object of every class, following both kinds of reference, then
// checks the file. Corrupt input may fail any of these, but only by a false or null result or a
// CKepException.
Outcome Exercise(const std::string& path) {
    Outcome outcome;
    CKepDatabase database;
    if (!database.Open(path, CKepDatabase::kReadOnly))
        return outcome;
    outcome.opened = true;
    // Damage can turn a chain of records into a cycle; it is cut before the database closes.
    std::vector<CPtr<TestRecord>> records;
    for (int32_t classID = CKepClassRegistry::kLowestClassID; classID <= CKepClassRegistry::kHighestClassID;
         ++classID) {
        for (CKepClassLoop loop(&database, classID); !loop.IsFinished(); loop.Next()) {
            try {
                CKepPersistent* object = loop.GetObject();
                if (!object) {
                    ++outcome.objectsFailed;
                    continue;
                }
                ++outcome.objectsLoaded;
                if (auto* record = dynamic_cast<TestRecord*>(object)) {
                    records.push_back(record);
                    record->link.Get();
                }
            } catch (const CKepException&) {
                ++outcome.objectsFailed;
            }
        }
    }
    outcome.sound = database.CheckIntegrity();
    for (CPtr<TestRecord>& record : records)
        record->next = nullptr;
    return outcome;
}

// A file of several classes whose objects span one or several nodes, with references between them,
// meta data, and a free-node chain left by a later commit.
class CorruptDatabaseTest : public ::testing::Test {
protected:
    // Eleven objects were saved and one of them removed again.
    static constexpr int kObjectsKept = 10;

    void SetUp() override {
        {
            CKepDatabase writer;
            std::vector<CKepPtr<TestRecord>> records;
            for (int i = 0; i < 5; ++i) {
                records.push_back(new TestRecord(
                    100 + i, std::string(static_cast<size_t>(i * 9), static_cast<char>('a' + i))));
                for (int n = 0; n < i * 3; ++n)
                    records.back()->numbers.push_back(static_cast<int16_t>(n - i));
                writer.Add(records.back());
            }
            for (int i = 0; i < 4; ++i)
                records[static_cast<size_t>(i)]->next = records[static_cast<size_t>(i) + 1];
            records[0]->link = records[4].Get();
            records[3]->link = records[1].Get();
            for (size_t size : {0u, 10u, 100u, 150u})
                writer.Add(new TestPayload(size, static_cast<uint8_t>(size)));
            writer.Add(new TestLeaf);
            CPtr<CKepBlob> blob = new CKepBlob;
            blob->Resize(40);
            for (int32_t i = 0; i < 40; ++i)
                blob->Lock()[i] = static_cast<uint8_t>(i);
            blob->Unlock();
            writer.Add(blob);
            writer.SetMetaData(1, *blob);
            ASSERT_TRUE(writer.SaveAs(m_path, 48, kSmallNodeDataSize));
        }
        // Shrinking a payload and removing another frees nodes, so the file has a free chain.
        {
            CKepDatabase database;
            ASSERT_TRUE(database.Open(m_path, CKepDatabase::kReadWrite));
            auto* payload = dynamic_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, 9));
            ASSERT_NE(payload, nullptr);
            payload->Resize(20, 0x5A);
            database.Remove(TestPayload::kClassID, 8);
            ASSERT_TRUE(database.Commit());
            ASSERT_NE(database.GetFreeNodePointer(), -1);
        }
        m_original = kepbytes::ReadFileBytes(m_path);
    }

    // Runs the pass over a damaged copy; a failing expectation names the damage.
    Outcome ExpectHandled(const Bytes& damaged, const std::string& damage) {
        kepbytes::WriteFileBytes(m_damagedPath, damaged);
        try {
            return Exercise(m_damagedPath);
        } catch (const std::exception& error) {
            ADD_FAILURE() << damage << ": " << error.what();
        }
        return {};
    }

    TempDir m_dir;
    std::string m_path = m_dir.File("sound.kep");
    std::string m_damagedPath = m_dir.File("damaged.kep");
    Bytes m_original;
};

TEST_F(CorruptDatabaseTest, SoundFileLoadsCompletely) {
    const Outcome outcome = Exercise(m_path);
    EXPECT_TRUE(outcome.opened);
    EXPECT_TRUE(outcome.sound);
    EXPECT_EQ(outcome.objectsLoaded, kObjectsKept);
    EXPECT_EQ(outcome.objectsFailed, 0);
}

TEST_F(CorruptDatabaseTest, TruncatedFilesFailQuietly) {
    TraceCapture quiet;
    // While every node is whole, the objects can still all be found, from the node headers if the
    // index is gone.
    const size_t nodeCount =
        m_original[28] | m_original[29] << 8 | m_original[30] << 16 | m_original[31] << 24;
    const size_t metaDataStart = 32 + nodeCount * (16 + kSmallNodeDataSize);
    ASSERT_LT(metaDataStart, m_original.size());
    for (size_t length = 0; length < m_original.size(); ++length) {
        const Bytes damaged(m_original.begin(), m_original.begin() + static_cast<std::ptrdiff_t>(length));
        const Outcome outcome = ExpectHandled(damaged, "cut at " + std::to_string(length));
        if (length >= metaDataStart) {
            EXPECT_TRUE(outcome.sound) << "cut at " << length;
            EXPECT_EQ(outcome.objectsLoaded, kObjectsKept) << "cut at " << length;
        } else {
            EXPECT_EQ(outcome.objectsLoaded, 0) << "cut at " << length;
        }
    }
}

TEST_F(CorruptDatabaseTest, HeaderClaimingMoreThanTheFileHoldsIsRefusedAtOpen) {
    const auto nodesTheFileCouldHold =
        static_cast<int32_t>((m_original.size() - 32) / (16 + kSmallNodeDataSize));
    struct Claim {
        size_t offset;
        int32_t value;
    };
    // One node more than the file could hold, a billion nodes, the largest; the largest node data size; a
    // huge header.
    for (const Claim& claim : {Claim{28, nodesTheFileCouldHold + 1}, Claim{28, 0x40000000},
                               Claim{28, 0x7FFFFFFF}, Claim{12, 1 << 24}, Claim{4, 0x7FFFFFF0}}) {
        Bytes damaged = m_original;
        for (size_t b = 0; b < 4; ++b)
            damaged[claim.offset + b] = static_cast<uint8_t>(static_cast<uint32_t>(claim.value) >> (8 * b));
        kepbytes::WriteFileBytes(m_damagedPath, damaged);
        TraceCapture trace;
        CKepDatabase database;
        EXPECT_FALSE(database.Open(m_damagedPath, CKepDatabase::kReadOnly))
            << claim.offset << " " << claim.value;
        EXPECT_FALSE(database.IsOpen());
        EXPECT_TRUE(trace.Contains("is shorter than the")) << claim.offset << " " << claim.value;
    }
}

// Journals whose checksum is right but which record what no commit of the file could have: a
// length the file never had, or bytes past the recorded length. Opening refuses the file and leaves
// it and the journal as they are; a journal a commit could have written is still undone.
TEST_F(CorruptDatabaseTest, ForgedJournalIsRefusedAndKept) {
    const auto fileSize = static_cast<int64_t>(m_original.size());
    const int32_t saveCounter = kepbytes::WordAt(m_original, 24);
    const std::string journalPath = m_damagedPath + "-journal";
    const Bytes header(m_original.begin(), m_original.begin() + 32);
    const struct {
        const char* name;
        int64_t recordedSize;
        int64_t recordOffset; // -1: no record
        bool possible;
    } cases[] = {
        {"length 0, nothing recorded", 0, -1, false},
        {"length shorter than a header", 31, -1, false},
        {"1 TiB", int64_t{1} << 40, 0, false},
        {"2^62", int64_t{1} << 62, 0, false},
        {"a negative length", -1, -1, false},
        {"one byte more than the file", fileSize + 1, 0, false},
        {"bytes past the recorded length", fileSize, fileSize - 16, false},
        {"bytes before the file", fileSize, -int64_t{1} << 40, false},
        {"what a commit records", fileSize, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kepbytes::WriteFileBytes(m_damagedPath, m_original);
        KepJournal journal(m_damagedPath);
        if (c.recordOffset != -1)
            journal.Add(c.recordOffset, header.data(), header.size());
        ASSERT_TRUE(journal.Write(c.recordedSize, saveCounter, saveCounter + 1));
        const Bytes journalBytes = kepbytes::ReadFileBytes(journalPath);
        TraceCapture trace;
        CKepDatabase database;
        EXPECT_EQ(database.Open(m_damagedPath, CKepDatabase::kReadWrite), c.possible);
        EXPECT_EQ(kepbytes::ReadFileBytes(m_damagedPath), m_original);
        if (c.possible) {
            EXPECT_FALSE(std::filesystem::exists(journalPath));
            continue;
        }
        EXPECT_EQ(kepbytes::ReadFileBytes(journalPath), journalBytes);
        EXPECT_TRUE(trace.Contains("KEP ERROR: The journal \"" + journalPath +
                                   "\" records a save that no commit of the Kep file"))
            << testing::PrintToString(trace.lines);
    }
}

// Bytes this process has read from files so far, as the kernel counts them.
int64_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string field;
    int64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:")
            return value;
    return -1;
}

// A header claiming far more nodes than were ever written, in a file that is long but mostly a hole:
// the rebuild of its index must stop at the first node that cannot be, not read every claimed one.
TEST(SparseDatabaseFile, IndexRebuildStopsAtTheFirstImpossibleNode) {
    TempDir dir;
    const std::string path = dir.File("sparse.kep");
    {
        CKepDatabase writer;
        writer.Add(new TestRecord(1));
        writer.Add(new TestRecord(2));
        ASSERT_TRUE(writer.SaveAs(path, 48, 128));
    }
    constexpr int32_t kClaimedNodes = 400000;
    kepbytes::PatchWord(path, 28, kClaimedNodes);
    std::filesystem::resize_file(path, static_cast<uintmax_t>(kepbytes::MetaOffset(kClaimedNodes)));
    TraceCapture trace;
    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    const int64_t readBefore = BytesReadByThisProcess();
    ASSERT_GE(readBefore, 0);
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 0);
    EXPECT_FALSE(database.IsOpen());
    // Node 2 holds what was the meta data, node 3 is the first of the hole.
    EXPECT_TRUE(trace.Contains("Node 3 has an ObjectID but no ClassID!\n"))
        << testing::PrintToString(trace.lines);
    EXPECT_LT(BytesReadByThisProcess() - readBefore, 2 << 20);
}

TEST_F(CorruptDatabaseTest, FlippedBitsAndBytesFailQuietly) {
    TraceCapture quiet;
    // Every byte once with one bit flipped, the bit moving along with the position, and once set
    // to 0xFF, which turns counts and sizes negative or huge.
    int failedLoads = 0;
    int unsound = 0;
    for (size_t position = 0; position < m_original.size(); ++position) {
        const auto bit = static_cast<uint8_t>(1u << (position % 8));
        for (const uint8_t changed : {static_cast<uint8_t>(m_original[position] ^ bit), uint8_t{0xFF}}) {
            if (changed == m_original[position])
                continue;
            Bytes damaged = m_original;
            damaged[position] = changed;
            const Outcome outcome = ExpectHandled(damaged, "byte " + std::to_string(position) + " set to " +
                                                               std::to_string(changed));
            failedLoads += outcome.objectsFailed > 0;
            unsound += outcome.opened && !outcome.sound;
        }
    }
    // The damage reached both the objects' bytes and the file's structure.
    EXPECT_GT(failedLoads, 0);
    EXPECT_GT(unsound, 0);
}

// ---------------------------------------------------------------------------------------------
// Byte images read through stream archives

template <class Make>
Bytes Image(Make make) {
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    auto storable = make();
    archive.SerializeStorable(*storable);
    const std::string text = stream.str();
    return Bytes(text.begin(), text.end());
}

// Reads a fresh object of the kind from the bytes.
using Reader = std::function<void(const Bytes&)>;

template <class T>
Reader ReaderOf() {
    return [](const Bytes& bytes) {
        std::istringstream stream(std::string(bytes.begin(), bytes.end()), std::ios::binary);
        CKepStreamReadArchive archive(stream);
        T object;
        archive.SerializeStorable(object);
    };
}

struct ImageCase {
    const char* name;
    Bytes image;
    Reader read;
};

std::vector<ImageCase> ImageCases() {
    const Bytes record = Image([] {
        auto record = std::make_unique<TestRecord>(7, "corvane");
        record->numbers = {1, -2, 300};
        return record;
    });
    const Bytes vector = Image([] {
        auto vector = std::make_unique<CKepVector<std::string>>();
        *vector = {"alpha", "", "gamma"};
        return vector;
    });
    const Bytes blob = Image([] {
        auto blob = std::make_unique<CKepBlob>();
        blob->Resize(12);
        std::fill_n(blob->Lock(), 12, uint8_t{0x3C});
        blob->Unlock();
        return blob;
    });
    return {{"record", record, ReaderOf<TestRecord>()},
            {"vector", vector, ReaderOf<CKepVector<std::string>>()},
            {"blob", blob, ReaderOf<CKepBlob>()}};
}

TEST(CorruptStreamImage, EveryTruncationThrowsAReadFailure) {
    for (const ImageCase& c : ImageCases()) {
        ASSERT_NO_THROW(c.read(c.image)) << c.name;
        for (size_t length = 0; length < c.image.size(); ++length) {
            const Bytes cut(c.image.begin(), c.image.begin() + static_cast<std::ptrdiff_t>(length));
            try {
                c.read(cut);
                ADD_FAILURE() << c.name << " cut at " << length << " was read";
            } catch (const CKepReadFailedException& error) {
                EXPECT_EQ(std::string(error.what()).rfind("Database is corrupt", 0), 0u) << error.what();
            } catch (const std::exception& error) {
                ADD_FAILURE() << c.name << " cut at " << length << ": " << error.what();
            }
        }
    }
}

TEST(CorruptStreamImage, FlippedBitsReadOrThrowAKepException) {
    for (const ImageCase& c : ImageCases()) {
        for (size_t position = 0; position < c.image.size(); ++position) {
            for (uint8_t mask : {0x01, 0x10, 0x80, 0xFF}) {
                Bytes damaged = c.image;
                damaged[position] ^= mask;
                try {
                    c.read(damaged);
                } catch (const CKepException&) {
                } catch (const std::exception& error) {
                    ADD_FAILURE() << c.name << " with " << int{mask} << " at " << position << ": "
                                  << error.what();
                }
            }
        }
    }
}

TEST(KepException, Texts) {
    EXPECT_STREQ(CKepException().what(), "Unknown Kep error");
    EXPECT_STREQ(CKepBadDataException().what(), "Database is corrupt");
    const CKepReadFailedException failed("past the end");
    EXPECT_EQ(std::string(failed.what()).rfind("Database is corrupt", 0), 0u);
    EXPECT_NE(dynamic_cast<const CKepBadDataException*>(&failed), nullptr);
}

} // namespace
