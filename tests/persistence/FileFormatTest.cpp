// The byte layout of database files: header, node chains, meta data.

#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace kepbytes;

namespace {

// Stores the characters without a terminating zero; the length of the entry is the length of the
// text.
void SetMetaText(CKepDatabase& db, int32_t key, const std::string& text) {
    CKepBlob blob;
    ASSERT_TRUE(blob.Resize(static_cast<int32_t>(text.size())));
    // An empty text has nothing to copy, but still goes through Lock so that the Unlock below has
    // its counterpart.
    if (!text.empty())
        std::memcpy(blob.Lock(), text.data(), text.size());
    else
        blob.Lock();
    blob.Unlock();
    db.SetMetaData(key, blob);
}

std::string MetaText(CKepDatabase& db, int32_t key) {
    const CKepBlob* blob = db.GetMetaData(key);
    if (!blob)
        return "<none>";
    return {reinterpret_cast<const char*>(blob->GetData()), static_cast<size_t>(blob->GetSize())};
}

// The 128 data bytes of a node.
std::vector<uint8_t> NodeData(const std::vector<uint8_t>& bytes, int32_t node) {
    // Valid only for files with 128-byte nodes, and only if bytes reaches to the end of the node,
    // since the iterators are not checked.
    return {bytes.begin() + NodeDataOffset(node), bytes.begin() + NodeDataOffset(node) + 128};
}

// A payload's stored form as it fills a node, the rest of the node's data holding padding.
std::vector<uint8_t> PayloadInNode(uint32_t size, uint8_t fill, uint8_t padding) {
    // The count takes 4 bytes, so size may be at most 124; beyond that the resize would cut the
    // payload instead of padding it. A size of 10 gives 14 bytes and 114 of padding.
    std::vector<uint8_t> bytes = PayloadForm(size, fill);
    bytes.resize(128, padding);
    return bytes;
}

// The tests save through CKepDatabase and then compare the raw bytes with expected ones built by
// hand, or damage the bytes and open the file again. Node numbers in them follow the order in
// which objects were added.
class FileFormatTest : public ::testing::Test {
protected:
    TempDir dir;
    const std::string path = dir.File("map.crs");
};

TEST_F(FileFormatTest, EmptyDatabaseSavedOnceHoldsHeaderEmptyIndexAndEndMarker) {
    const int32_t expectedCounter = 4712;
    CKepDatabase db;
    // The last argument is the counter to start from. The save itself already raises it by one, so
    // the file holds 4712.
    ASSERT_TRUE(db.SaveAs(path, 48, 128, 4711));

    // The magic and seven words make up the 32-byte header; the last word is the node count, 0
    // here.
    std::vector<uint8_t> expected = {'K', 'E', 'P', 0};
    Append(expected, Words({32, 16, 128, 2, 48, expectedCounter, 0}));
    // The index under key -1 is there even without objects: 12 bytes for its one fixed record,
    // whose last word, -1, means that no node is free.
    Append(expected, Words({-1, 12, 0, -1, -1}));
    Append(expected, {0x00, 0x00, 0x00, 0x08});
    EXPECT_EQ(ReadFileBytes(path), expected);
    EXPECT_EQ(db.GetSaveCounter(), expectedCounter);
}

// The serialised length is not stored: chunks fill whole nodes, and appended nodes are padded with
// zeros after the last chunk.
TEST_F(FileFormatTest, ObjectIsCutIntoChainedNodesOfTheNodeDataSize) {
    struct Case {
        uint32_t payload; // stored form is 4 bytes longer
        int32_t nodes;
    };
    // Sizes on both sides of a node boundary. 124 + 4 = 128 just fills one node and 125 needs a
    // second; 252 + 4 = 256 fills two and 253 needs a third. An empty payload still takes a node
    // for its count.
    for (const Case c : {Case{0, 1}, Case{124, 1}, Case{125, 2}, Case{252, 2}, Case{253, 3}}) {
        SCOPED_TRACE(testing::Message() << "payload of " << c.payload << " bytes");
        const std::string file = dir.File("chunks" + std::to_string(c.payload) + ".crs");
        CKepDatabase db;
        db.Add(new TestPayload(c.payload, 0x5A));
        ASSERT_TRUE(db.SaveAs(file, 48, 128));
        const std::vector<uint8_t> bytes = ReadFileBytes(file);

        EXPECT_EQ(WordAt(bytes, 28), c.nodes);
        std::vector<uint8_t> data;
        for (int32_t k = 0; k < c.nodes; ++k) {
            // The last node of a chain has -1 as its next node; chunk numbers start at 0.
            const int32_t next = k + 1 < c.nodes ? k + 1 : -1;
            EXPECT_EQ(NodeHeader(bytes, k), (std::vector<int32_t>{TestPayload::kClassID, 1, next, k}));
            Append(data, NodeData(bytes, k));
        }
        std::vector<uint8_t> expectedData = PayloadForm(c.payload, 0x5A);
        expectedData.resize(static_cast<size_t>(c.nodes) * 128, 0);
        EXPECT_EQ(data, expectedData);

        // However many nodes the object has, the index holds one record for it, naming the first
        // node. With the free-node record that makes 6 words, or 24 bytes.
        std::vector<uint8_t> expectedMeta = Words({-1, 24, 0, -1, -1, TestPayload::kClassID, 1, 0});
        Append(expectedMeta, {0x00, 0x00, 0x00, 0x08});
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + MetaOffset(c.nodes), bytes.end()), expectedMeta);
    }
}

TEST_F(FileFormatTest, ReusedNodeKeepsTheOldBytesAfterTheNewData) {
    CKepDatabase db;
    auto* payload = new TestPayload(124, 0xAB);
    db.Add(payload);
    ASSERT_TRUE(db.SaveAs(path, 48, 128));
    // The stored form shrinks from 128 bytes to 14, so the commit overwrites only the start of
    // node 0 and leaves 114 bytes of 0xAB behind.
    payload->Resize(10, 0xCD);
    ASSERT_TRUE(db.Commit());

    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(WordAt(bytes, 28), 1);
    EXPECT_EQ(NodeHeader(bytes, 0), (std::vector<int32_t>{TestPayload::kClassID, 1, -1, 0}));
    EXPECT_EQ(NodeData(bytes, 0), PayloadInNode(10, 0xCD, 0xAB));
}

TEST_F(FileFormatTest, OpenRejectsFilesThatDoNotStartWithAWholeHeader) {
    {
        CKepDatabase db;
        db.Add(new TestRecord(1));
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }
    const std::vector<uint8_t> good = ReadFileBytes(path);
    // Copies exactly four bytes, so the literals passed in must supply them all. "KEP!" differs
    // from the real magic only in the last one.
    const auto withMagic = [&good](const char* magic) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data(), magic, 4);
        return bytes;
    };
    // A length of 31 is one byte short of a header. The length may not exceed that of the good
    // file.
    const auto prefix = [&good](size_t length) {
        return std::vector<uint8_t>(good.begin(), good.begin() + length);
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"magic KEP!", withMagic("KEP!")}, {"lower-case magic", withMagic("kep\0")},
        {"31 bytes", prefix(31)},          {"magic only", prefix(4)},
        {"three letters", prefix(3)},      {"empty", {}},
    };
    const std::string bad = dir.File("bad.crs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(bad, c.bytes);
        // The two modes word the same failure differently, so each is tried with its own message.
        for (const auto& [mode, message] :
             {std::pair{CKepDatabase::kReadWrite, "Couldn't read the file-header\n"},
              std::pair{CKepDatabase::kReadOnly, "Couldn't read the Kep file-header\n"}}) {
            TraceCapture trace;
            CKepDatabase db;
            EXPECT_FALSE(db.Open(bad, mode));
            EXPECT_FALSE(db.IsOpen());
            EXPECT_EQ(trace.lines, std::vector<std::string>{message});
        }
    }
    // The unchanged file opens, so the rejections above come from the damage alone.
    CKepDatabase db;
    EXPECT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
}

TEST_F(FileFormatTest, MetaDataIsWrittenInKeyOrderAndCarriedThroughOpenAndCommit) {
    // Only the index varies between the two uses. Keys are ordered as signed numbers: -7, -1 for
    // the index, 1, 40. The empty entry 40 still has its key and a length of 0, directly followed
    // by the end marker.
    const auto expectedMeta = [](const std::vector<int32_t>& index) {
        std::vector<uint8_t> meta = Words({-7, 3});
        Append(meta, {'x', 'y', 'z'});
        Append(meta, Words({-1, static_cast<int32_t>(4 * index.size())}));
        for (int32_t word : index)
            Append(meta, Words({word}));
        Append(meta, Words({1, 8}));
        Append(meta, {'s', 'c', 'e', 'n', 'a', 'r', 'i', 'o'});
        Append(meta, Words({40, 0, 0x08000000}));
        return meta;
    };
    {
        CKepDatabase db;
        // Set in the order 1, 40, -7, so that the order in the file cannot just be the order of
        // these calls.
        SetMetaText(db, 1, "scenario");
        SetMetaText(db, 40, "");
        SetMetaText(db, -7, "xyz");
        db.Add(new TestRecord(5));
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + MetaOffset(1), bytes.end()),
              expectedMeta({0, -1, -1, TestRecord::kClassID, 1, 0}));

    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    EXPECT_EQ(MetaText(db, 1), "scenario");
    EXPECT_EQ(MetaText(db, -7), "xyz");
    EXPECT_EQ(MetaText(db, 40), "");
    EXPECT_EQ(MetaText(db, 2), "<none>");

    // A second node moves the meta data along; the entries come with it unchanged. The node takes
    // the place of the old meta data, and none of those bytes may stay behind in its padding.
    db.Add(new TestPayload(10, 0x5A));
    // Node 1 starts at 32 + 144 = 176, which is where the old meta data began.
    ASSERT_TRUE(db.Commit());
    bytes = ReadFileBytes(path);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + MetaOffset(2), bytes.end()),
              expectedMeta({0, -1, -1, TestRecord::kClassID, 1, 0, TestPayload::kClassID, 2, 1}));
    // 14 bytes of payload form, then zeros. This differs from a reused node, which keeps its old
    // bytes.
    EXPECT_EQ(NodeData(bytes, 1), PayloadInNode(10, 0x5A, 0));
}

// Removing an object shortens the index; the file keeps its length and readers stop at the marker.
TEST_F(FileFormatTest, ShorterMetaDataLeavesTheOldTailWhichReadersIgnore) {
    {
        CKepDatabase db;
        db.Add(new TestRecord(1));
        db.Add(new TestRecord(2));
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }
    const std::vector<uint8_t> before = ReadFileBytes(path);
    {
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        db.Remove(TestRecord::kClassID, 2);
        ASSERT_TRUE(db.Commit());
    }
    const std::vector<uint8_t> after = ReadFileBytes(path);
    // The index went from 36 bytes to 24, but the file is not cut.
    ASSERT_EQ(after.size(), before.size());
    const int64_t meta = MetaOffset(2);
    EXPECT_EQ(WordsAt(after, meta, 6), (std::vector<int32_t>{-1, 24, 0, -1, 1, TestRecord::kClassID}));
    // The index entry takes 8 + 24 = 32 bytes, so the new marker falls on the first word of the
    // old record for object 2. The rest of that record and the old marker, 12 bytes, stay as they
    // were.
    EXPECT_EQ(WordAt(after, meta + 32), 0x08000000);
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + meta + 36, after.end()),
              std::vector<uint8_t>(before.begin() + meta + 36, before.end()));

    TraceCapture trace;
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // A reader that ran past the new marker would meet those leftovers; the count and the empty
    // trace show that they were not taken in.
    EXPECT_EQ(db.CountObjectsOfKind(-1), 1);
    EXPECT_EQ(db.GetFreeNodePointer(), 1);
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(FileFormatTest, SaveCounterRisesByOnePerWriteOut) {
    CKepDatabase db;
    auto* record = new TestRecord(1);
    db.Add(record);
    ASSERT_TRUE(db.SaveAs(path, 48, 128));
    const int32_t first = HeaderWord(path, 24);
    EXPECT_EQ(db.GetSaveCounter(), first);
    // Nothing has changed since the save, yet this commit counts as well, hence first + 2 after
    // the next one.
    ASSERT_TRUE(db.Commit());
    record->SetValue(2);
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(HeaderWord(path, 24), first + 2);

    CKepDatabase reopened;
    ASSERT_TRUE(reopened.Open(path, CKepDatabase::kReadOnly));
    EXPECT_EQ(reopened.GetSaveCounter(), first + 2);
    EXPECT_EQ(reopened.GetDataVersion(), 48);
    EXPECT_EQ(reopened.GetFormatVersion(), 2);
    EXPECT_EQ(reopened.GetNodeDataSize(), 128);
}

// Recovery ties a journal to its file by the counter, so files made by programs that never seed the
// C library's generator must not all start from the same one.
TEST_F(FileFormatTest, NewFilesStartFromDifferentSaveCounters) {
    std::set<int32_t> counters;
    for (int file = 0; file < 3; ++file) {
        // Seeding with the same value makes rand repeat its sequence for each file, so a counter
        // taken from rand alone would come out the same three times.
        std::srand(1);
        CKepDatabase db;
        ASSERT_TRUE(db.SaveAs(dir.File("new" + std::to_string(file) + ".crs"), 48, 128));
        counters.insert(db.GetSaveCounter());
    }
    // A set drops duplicates, so a size of 3 means that all the counters differ.
    EXPECT_EQ(counters.size(), 3u);
}

TEST_F(FileFormatTest, SaveCounterWrapsAtItsLargestValue) {
    {
        CKepDatabase db;
        db.Add(new TestRecord(1));
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }
    // Offset 24 is the save counter, set here to the largest 32-bit signed value. The commit below
    // adds one, which wraps to INT32_MIN both in the file and in memory.
    PatchWord(path, 24, 0x7FFFFFFF);
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(HeaderWord(path, 24), INT32_MIN);
    EXPECT_EQ(db.GetSaveCounter(), INT32_MIN);
}

} // namespace
