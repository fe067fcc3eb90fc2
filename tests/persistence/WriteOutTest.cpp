// Writing a database: node reuse by Commit, SaveAs, the index and its rebuild from the node
// headers, the integrity check, old files with a separate index, and saves that fail.

#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/FileHookScope.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kepbytes;
namespace fs = std::filesystem;

namespace {

using Header = std::vector<int32_t>;
using Lines = std::vector<std::string>;

constexpr int32_t kRecord = TestRecord::kClassID;
constexpr int32_t kPayload = TestPayload::kClassID;
constexpr int32_t kNoClassFound = CKepObjectRef::kNoClass;
// A class ID no test class uses.
constexpr int32_t kUnknownClass = 199;
// Traced when a rebuild starts. Expected lists therefore have the reason for rejecting the index
// before it and the damage found by the rebuild after it.
const std::string kRebuilding = "Couldn't load index - attempting to rebuild it...\n";

// Gives each test its own temporary folder and helpers that load an object through the database
// and convert it to its test class. The save helpers build small files with a known node layout,
// which the tests then compare word by word.
class WriteOutTest : public ::testing::Test {
protected:
    // The cases with an unknown class rely on this ID being free. If a test class were registered
    // under it, those files would no longer be damaged.
    void SetUp() override { ASSERT_FALSE(CKepClassRegistry::Instance()->IsRegistered(kUnknownClass)); }

    // Returns -999 when the object is missing, cannot be read or is no TestRecord, so no record
    // checked through this helper may have that value.
    static int32_t ValueOf(CKepDatabase& db, int32_t objectID) {
        auto* record = dynamic_cast<TestRecord*>(db.LoadByID(kRecord, objectID));
        return record ? record->GetValue() : -999;
    }

    // Returns -1 for a payload that cannot be loaded, which keeps a failed load apart from an
    // empty payload of size 0.
    static int64_t PayloadSizeOf(CKepDatabase& db, int32_t objectID) {
        auto* payload = dynamic_cast<TestPayload*>(db.LoadByID(kPayload, objectID));
        return payload ? static_cast<int64_t>(payload->bytes.size()) : -1;
    }

    // A failed load gives an empty vector, the same as an empty payload would. Callers compare
    // with content that is not empty, so a failure still shows.
    static std::vector<uint8_t> PayloadBytes(CKepDatabase& db, int32_t objectID) {
        auto* payload = dynamic_cast<TestPayload*>(db.LoadByID(kPayload, objectID));
        return payload ? std::vector<uint8_t>(payload->bytes.begin(), payload->bytes.end())
                       : std::vector<uint8_t>{};
    }

    // The object stays the database's own. Changes made through the pointer are what the next
    // Commit or SaveAs writes, and the pointer must not be used after the database lets the object
    // go.
    static TestRecord* Record(CKepDatabase& db, int32_t objectID) {
        return dynamic_cast<TestRecord*>(db.LoadByID(kRecord, objectID));
    }

    static TestPayload* Payload(CKepDatabase& db, int32_t objectID) {
        return dynamic_cast<TestPayload*>(db.LoadByID(kPayload, objectID));
    }

    // Records with the given values as objects 1, 2, ... in nodes 0, 1, ...
    void SaveRecords(const std::string& file, std::initializer_list<int32_t> values) {
        CKepDatabase db;
        for (int32_t value : values)
            db.Add(new TestRecord(value));
        // The arguments are the data version, 48, and the data bytes per node, 128. With its
        // 16-byte header a node takes 144 bytes in the file. A failed assertion here ends this
        // helper but not the calling test.
        ASSERT_TRUE(db.SaveAs(file, 48, 128));
    }

    // Payload 1 in nodes 0-1, payload 2 in nodes 2-3, and node 4 free (it held record 3).
    void SaveTwoPayloadsAndAFreeNode(const std::string& file) {
        CKepDatabase db;
        db.Add(new TestPayload(200, 0x11));
        db.Add(new TestPayload(200, 0x22));
        ASSERT_TRUE(db.SaveAs(file, 48, 128));
        // Added after the first save, so the record goes to node 4 at the end of the file. Without
        // the commit that follows, the removal would have no node to free.
        db.Add(new TestRecord(3));
        ASSERT_TRUE(db.Commit());
        db.Remove(kRecord, 3);
        ASSERT_TRUE(db.Commit());
        // Three words per record. First comes the free-node record {0, -1, 4}, then class, object
        // ID and first node of each payload: object 1 at node 0 and object 2 at node 2.
        ASSERT_EQ(IndexWords(file), (Header{0, -1, 4, kPayload, 1, 0, kPayload, 2, 2}));
    }

    // Must be declared before path, which is built from it; members are initialised in the order
    // of their declaration.
    TempDir dir;
    const std::string path = dir.File("scenario.crs");
};

TEST_F(WriteOutTest, CommitWritesAChangedObjectIntoTheNodesItsOldChainFreed) {
    struct Case {
        uint32_t before;
        uint32_t after;
        // A node header holds class ID, object ID, next node and chunk number, and a next node of
        // -1 ends the chain. A free node has class 0, object -1 and chunk -1, and its next field
        // leads to the next free node.
        std::vector<std::pair<int32_t, Header>> nodes;
        int32_t nodeCount;
        int32_t freeNode;
    };
    const Case cases[] = {
        {60, 100, {{1, {kPayload, 1, -1, 0}}}, 2, -1},
        // Grows from two chunks to three: the freed nodes first, then one appended.
        {200, 300, {{1, {kPayload, 1, 2, 0}}, {2, {kPayload, 1, 3, 1}}, {3, {kPayload, 1, -1, 2}}}, 4, -1},
        // Shrinks from three chunks to one: the rest of the freed chain stays free, in chain order.
        {300, 60, {{1, {kPayload, 1, -1, 0}}, {2, {0, -1, 3, -1}}, {3, {0, -1, -1, -1}}}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " to " << c.after << " bytes");
        const std::string file = dir.File("rewrite" + std::to_string(c.before) + ".crs");
        CKepDatabase db;
        // Object 1, yet it starts at node 1: SaveAs writes class by class, and the record's class
        // 36 comes before the payload's 37.
        auto* payload = new TestPayload(c.before, 0x11);
        db.Add(payload);
        db.Add(new TestRecord(7)); // object 2, written first, in node 0
        ASSERT_TRUE(db.SaveAs(file, 48, 128));
        const std::vector<uint8_t> before = ReadFileBytes(file);

        payload->Resize(c.after, 0x22);
        ASSERT_TRUE(db.Commit());
        const std::vector<uint8_t> after = ReadFileBytes(file);
        // The word at offset 28 of the file header is the node count. It grows from 3 to 4 when
        // 200 bytes become 300, and stays at 4 when 300 become 60, because freed nodes remain in
        // the file.
        EXPECT_EQ(WordAt(after, 28), c.nodeCount);
        for (const auto& [node, header] : c.nodes)
            EXPECT_EQ(NodeHeader(after, node), header) << "node " << node;
        // The first node of the payload is 1 in every case, since the freed chain is used from its
        // head. The free-node word is 2 after shrinking and -1 when nothing is left over.
        EXPECT_EQ(IndexWords(file), (Header{0, -1, c.freeNode, kRecord, 2, 0, kPayload, 1, 1}));
        // The unchanged record is not rewritten.
        EXPECT_EQ(std::vector<uint8_t>(after.begin() + NodeOffset(0), after.begin() + NodeOffset(1)),
                  std::vector<uint8_t>(before.begin() + NodeOffset(0), before.begin() + NodeOffset(1)));
        db.Close();

        // Opened again, so the values below come from the file and not from the objects still in
        // memory.
        ASSERT_TRUE(db.Open(file, CKepDatabase::kReadOnly));
        EXPECT_EQ(PayloadBytes(db, 1), std::vector<uint8_t>(c.after, 0x22));
        EXPECT_EQ(ValueOf(db, 2), 7);
    }
}

// Objects read and left alone keep their nodes: only the header's save counter and the meta data
// are written again.
TEST_F(WriteOutTest, CommitWithoutChangesRewritesNoNode) {
    {
        CKepDatabase db;
        db.Add(new TestRecord(1, "first"));
        db.Add(new TestPayload(300));
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }
    std::vector<uint8_t> expected = ReadFileBytes(path);
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // Both objects are loaded on purpose; a commit with nothing in memory would say little about
    // objects that were read and left alone.
    ASSERT_NE(Record(db, 1), nullptr);
    ASSERT_NE(Payload(db, 2), nullptr);
    ASSERT_TRUE(db.Commit());
    // Puts the old save counter back at offset 24. After that the two files must match byte for
    // byte, so a change to any other word fails the test.
    PatchWord(path, 24, WordAt(expected, 24));
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(WriteOutTest, NewObjectTakesTheFirstNodesOfARemovedObjectsChain) {
    CKepDatabase db;
    db.Add(new TestPayload(300, 0x11)); // object 1: three chunks, nodes 1-3
    db.Add(new TestRecord(5));          // object 2: node 0
    ASSERT_TRUE(db.SaveAs(path, 48, 128));
    db.Remove(kPayload, 1);
    // Needs two of the three nodes 1 to 3 freed by the removal. It takes 1 and 2, and node 3
    // becomes the head of the free list.
    db.Add(new TestPayload(200, 0x22)); // object 3: two chunks
    ASSERT_TRUE(db.Commit());

    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Still four nodes: the new payload fits into the freed ones, so nothing is added at the end
    // of the file.
    EXPECT_EQ(WordAt(bytes, 28), 4);
    EXPECT_EQ(NodeHeader(bytes, 1), (Header{kPayload, 3, 2, 0}));
    EXPECT_EQ(NodeHeader(bytes, 2), (Header{kPayload, 3, -1, 1}));
    EXPECT_EQ(NodeHeader(bytes, 3), (Header{0, -1, -1, -1}));
    EXPECT_EQ(IndexWords(path), (Header{0, -1, 3, kRecord, 2, 0, kPayload, 3, 1}));
}

// A freed chain goes in front of the free nodes already there, so its nodes are used first.
TEST_F(WriteOutTest, FreedChainIsPushedOnTheFrontOfTheFreeList) {
    CKepDatabase db;
    db.Add(new TestPayload(300, 0x11)); // object 1: nodes 2-4
    db.Add(new TestRecord(1));          // object 2: node 0
    db.Add(new TestRecord(2));          // object 3: node 1
    ASSERT_TRUE(db.SaveAs(path, 48, 128));
    // Frees node 0, which is then the whole free list. It is committed separately so that the
    // payload's chain later meets a list that is not empty.
    db.Remove(kRecord, 2);
    ASSERT_TRUE(db.Commit());
    db.Remove(kPayload, 1);
    ASSERT_TRUE(db.Commit());

    std::vector<uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(NodeHeader(bytes, 2), (Header{0, -1, 3, -1}));
    EXPECT_EQ(NodeHeader(bytes, 3), (Header{0, -1, 4, -1}));
    // The last node of the freed chain now leads to node 0, the old head, so the list runs 2, 3,
    // 4, 0.
    EXPECT_EQ(NodeHeader(bytes, 4), (Header{0, -1, 0, -1}));
    EXPECT_EQ(NodeHeader(bytes, 0), (Header{0, -1, -1, -1}));
    EXPECT_EQ(IndexWords(path), (Header{0, -1, 2, kRecord, 3, 1}));

    // Four chunks use up the free list exactly. The chain follows the list order and so ends in
    // node 0, which shows that a chain may lead to a lower node number. No node is appended and
    // the free-node word becomes -1.
    db.Add(new TestPayload(400, 0x33)); // object 4: four chunks
    ASSERT_TRUE(db.Commit());
    bytes = ReadFileBytes(path);
    EXPECT_EQ(WordAt(bytes, 28), 5);
    EXPECT_EQ(NodeHeader(bytes, 2), (Header{kPayload, 4, 3, 0}));
    EXPECT_EQ(NodeHeader(bytes, 3), (Header{kPayload, 4, 4, 1}));
    EXPECT_EQ(NodeHeader(bytes, 4), (Header{kPayload, 4, 0, 2}));
    EXPECT_EQ(NodeHeader(bytes, 0), (Header{kPayload, 4, -1, 3}));
    EXPECT_EQ(IndexWords(path), (Header{0, -1, -1, kRecord, 3, 1, kPayload, 4, 2}));
    db.Close();
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
    EXPECT_EQ(PayloadBytes(db, 4), std::vector<uint8_t>(400, 0x33));
}

TEST_F(WriteOutTest, SaveAsToANewNameWritesACompactFileInClassTableOrder) {
    CKepDatabase db;
    db.Add(new TestRecord(1));
    db.Add(new TestPayload(200, 0x22));
    db.Add(new TestRecord(3));
    db.Add(new TestLeaf);
    db.Add(new TestRecord(5));
    ASSERT_TRUE(db.SaveAs(path, 48, 128));
    db.Remove(kRecord, 1);
    db.Remove(kRecord, 5);
    Payload(db, 2)->Resize(300, 0x22);
    // Leaves the file with free nodes and a payload that has grown, so that the copy made below
    // has something to compact.
    ASSERT_TRUE(db.Commit());
    db.Close();

    // Only part of it loaded when saved: SaveAs reads the rest itself.
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    ASSERT_NE(Record(db, 3), nullptr);
    const std::vector<uint8_t> old = ReadFileBytes(path);
    const std::string copy = dir.File("copy.crs");
    // Changes the data version to 50 and the data size to 64 as well, so chunks cannot simply be
    // copied from the old file; objects have to be split anew.
    ASSERT_TRUE(db.SaveAs(copy, 50, 64));

    const std::vector<uint8_t> bytes = ReadFileBytes(copy);
    // The words after the four opening bytes are header size, node header size, data bytes per
    // node, format, data version, save counter and node count. The counter is taken from the file
    // itself, so its value is left unchecked.
    EXPECT_EQ(WordsAt(bytes, 4, 7), (Header{32, 16, 64, 2, 50, WordAt(bytes, 24), 7}));
    // With 64 bytes per node the 300-byte payload needs five chunks, since four hold just 256.
    // Record 3 takes node 0, the payload nodes 1 to 5 and the leaf node 6, which makes seven.
    const Header expected[] = {{kRecord, 3, -1, 0},           {kPayload, 2, 2, 0}, {kPayload, 2, 3, 1},
                               {kPayload, 2, 4, 2},           {kPayload, 2, 5, 3}, {kPayload, 2, -1, 4},
                               {TestLeaf::kClassID, 4, -1, 0}};
    for (int32_t node = 0; node < 7; ++node)
        EXPECT_EQ(NodeHeader(bytes, node, 64), expected[node]) << "node " << node;
    EXPECT_EQ(IndexWords(copy), (Header{0, -1, -1, kRecord, 3, 0, kPayload, 2, 1, TestLeaf::kClassID, 4, 6}));
    EXPECT_EQ(ReadFileBytes(path), old);
    // The new file is built under this name beside the target, and a finished save must not leave
    // it there.
    EXPECT_FALSE(fs::exists(copy + ".saving"));

    // The database now lives in the new file.
    EXPECT_EQ(db.GetFileName(), copy);
    EXPECT_EQ(db.GetDataVersion(), 50);
    Record(db, 3)->SetValue(33);
    ASSERT_TRUE(db.Commit());
    // The commit after SaveAs must go to the copy. The file that was opened first keeps its bytes.
    EXPECT_EQ(ReadFileBytes(path), old);
    db.Close();
    ASSERT_TRUE(db.Open(copy, CKepDatabase::kReadOnly));
    EXPECT_EQ(ValueOf(db, 3), 33);
    EXPECT_EQ(PayloadBytes(db, 2), std::vector<uint8_t>(300, 0x22));
    EXPECT_NE(db.LoadByID(TestLeaf::kClassID, 4), nullptr);
}

TEST_F(WriteOutTest, SaveAsOntoTheOpenFileReplacesItWithACompactCopy) {
    SaveRecords(path, {1, 2, 3});
    {
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        // Frees node 1 and leaves a gap. The SaveAs below closes it: three nodes become two, and
        // record 3 moves from node 2 to node 1.
        db.Remove(kRecord, 2);
        ASSERT_TRUE(db.Commit());
    }
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    ASSERT_TRUE(db.SaveAs(path, 48, 128));
    EXPECT_FALSE(fs::exists(path + ".saving"));
    EXPECT_EQ(HeaderWord(path, 28), 2);
    EXPECT_EQ(IndexWords(path), (Header{0, -1, -1, kRecord, 1, 0, kRecord, 3, 1}));

    // Loads and changes a record after the open file was replaced, so both the read and the commit
    // have to work on the new file and its new node numbers.
    Record(db, 3)->SetValue(30);
    ASSERT_TRUE(db.Commit());
    db.Close();
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
    EXPECT_EQ(ValueOf(db, 1), 1);
    EXPECT_EQ(ValueOf(db, 3), 30);
    EXPECT_EQ(db.CountObjectsOfKind(-1), 2);
}

TEST_F(WriteOutTest, SaveAsWritesNothingWhenAStoredObjectCannotBeRead) {
    SaveRecords(path, {1, 2});
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // Marks record 2's node as free behind the back of the open database. The index still names
    // the record, so the damage shows when SaveAs reads the object.
    PatchNodeHeader(path, 1, {0, -1, -1, -1});
    const std::vector<uint8_t> damaged = ReadFileBytes(path);
    const std::string copy = dir.File("copy.crs");
    // Tried with a new name and with the open file itself. In both cases the save must stop before
    // the target is touched.
    for (const std::string& target : {copy, path}) {
        TraceCapture trace;
        EXPECT_FALSE(db.SaveAs(target, 48, 128));
        EXPECT_TRUE(trace.Contains(
            "KEP ERROR: Object 2 of class TestRecord cannot be read, so the database cannot be saved.\n"));
    }
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(copy + ".saving"));
    EXPECT_EQ(ReadFileBytes(path), damaged);
    // The failed saves leave the database open, and the undamaged record can still be loaded.
    EXPECT_EQ(ValueOf(db, 1), 1);
}

// Free chain 2 -> 0 -> 3 left by three commits; the rebuild must find it from the node headers.
TEST_F(WriteOutTest, MissingIndexIsRebuiltFromTheNodeHeaders) {
    SaveRecords(path, {1, 2, 3, 4, 5});
    {
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        // Object n is in node n - 1, so nodes 3, 0 and 2 are freed in this order. Each goes to the
        // front of the list, which ends up as 2, 0, 3.
        for (int32_t objectID : {4, 1, 3}) {
            db.Remove(kRecord, objectID);
            ASSERT_TRUE(db.Commit());
        }
        ASSERT_EQ(db.GetFreeNodePointer(), 2);
    }
    HideIndex(path);

    TraceCapture trace;
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // Open does not read the index. The missing index is noticed at the first question about
    // objects, in the count that follows.
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(db.CountObjectsOfKind(-1), 2);
    EXPECT_EQ(trace.lines, Lines{kRebuilding});
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetFreeNodePointer(), 2);
    // One more than the highest ID found in the node headers, which is 5. The IDs of the removed
    // objects 1, 3 and 4 are not handed out again.
    EXPECT_EQ(db.GetNextObjectID(), 6);
    EXPECT_EQ(ValueOf(db, 2), 2);
    EXPECT_EQ(ValueOf(db, 5), 5);
    EXPECT_EQ(db.Find(kRecord, 4, true).GetClassID(), kNoClassFound);

    // The three new records take the free nodes in chain order, 6 in node 2, 7 in node 0 and 8 in
    // node 3, so the node count stays 5. This proves that the rebuild found the order of the list
    // and not just its members.
    for (int32_t value : {6, 7, 8})
        db.Add(new TestRecord(value));
    ASSERT_TRUE(db.Commit());
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(WordAt(bytes, 28), 5);
    EXPECT_EQ(NodeHeader(bytes, 2), (Header{kRecord, 6, -1, 0}));
    EXPECT_EQ(NodeHeader(bytes, 0), (Header{kRecord, 7, -1, 0}));
    EXPECT_EQ(NodeHeader(bytes, 3), (Header{kRecord, 8, -1, 0}));
    EXPECT_EQ(IndexWords(path),
              (Header{0, -1, -1, kRecord, 2, 1, kRecord, 5, 4, kRecord, 6, 2, kRecord, 7, 0, kRecord, 8, 3}));
}

TEST_F(WriteOutTest, UnusableIndexIsRebuiltOnFirstUse) {
    const std::string base = dir.File("base.crs");
    SaveRecords(base, {10, 20});
    // Start of the meta data, behind the two nodes of the base file.
    const int64_t meta = MetaOffset(2);
    // Offsets into the meta data: key 0, blob size 4, then records {class, object, node} from 8.
    const struct {
        const char* name;
        // Records are 12 bytes long: the free-node record is at 8, object 1 at 20 and object 2 at
        // 32. So 28 is object 1's node, 36 is object 2's ID and 40 its node. A blob size of 20
        // holds one whole record and 8 bytes more, and a size of 8 holds not even one.
        int64_t offset;
        int32_t value;
        // Null when no message is expected: an index that is simply absent is rebuilt without a
        // complaint about its content.
        const char* message;
    } cases[] = {
        {"no index", 0, 77, nullptr},
        {"shorter than a record", 4, 8, "Not enough space to read the free-node pointer in the index.\n"},
        {"part of a record left over", 4, 20,
         "KEP ERROR: Not a whole number of index entries in the index.\n"},
        {"no free-node record", 8, 5, "KEP ERROR: Couldn't find the free-node pointer in the index\n"},
        {"unregistered class", 20, kUnknownClass,
         "KEP ERROR: The index names an object of the unknown class ID 199\n"},
        {"node past the end", 28, 2,
         "KEP ERROR: The index places object 1 of class 36 at the invalid node 2\n"},
        {"negative node", 40, -1,
         "KEP ERROR: The index places object 2 of class 36 at the invalid node -1\n"},
        {"object twice", 36, 1, "KEP ERROR: The index names object 1 of class 36 twice\n"},
        // No object could be numbered after it.
        {"last object ID", 36, 0x7FFFFFFF,
         "KEP ERROR: The index names object 2147483647 of class 36, after which no object can be numbered\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(base, path, fs::copy_options::overwrite_existing);
        PatchWord(path, meta + c.offset, c.value);
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        TraceCapture trace;
        // The first use of the index, and so the point where it is rejected and rebuilt. The
        // capture starts just before it.
        EXPECT_EQ(db.GetObjectCount(kRecord), 2);
        EXPECT_EQ(trace.lines, (c.message ? Lines{c.message, kRebuilding} : Lines{kRebuilding}));
        EXPECT_EQ(ValueOf(db, 1), 10);
        // The patches touch the index alone. The node headers are intact, so every case must give
        // the same two records, no free node and 3 as the next ID.
        EXPECT_EQ(ValueOf(db, 2), 20);
        EXPECT_EQ(db.GetFreeNodePointer(), -1);
        EXPECT_EQ(db.GetNextObjectID(), 3);
    }
}

// Every damage below is found when the missing index is rebuilt; the database is then closed.
TEST_F(WriteOutTest, RebuildReportsDamagedChainsAndClosesTheFile) {
    const std::string base = dir.File("base.crs");
    SaveTwoPayloadsAndAFreeNode(base);
    // Undamaged, the nodes hold {37, 1, 1, 0}, {37, 1, -1, 1}, {37, 2, 3, 0}, {37, 2, -1, 1} and the
    // free node {0, -1, -1, -1}.
    const std::string unreferenced1 = "FAILED INTEGRITY CHECK:\nNode 1 is unreferenced in the database\n";
    const std::string unreferenced4 = "FAILED INTEGRITY CHECK:\nNode 4 is unreferenced in the database\n";
    const struct {
        const char* name;
        // The damage is to node headers. In the first case node 2 leads to node 1 instead of 3, so
        // payload 2 runs into payload 1's chain and node 3 is left over. In the third case free
        // node 4 leads to itself, so no free chain ends in -1 and the node counts as unreferenced.
        std::vector<std::pair<int32_t, Header>> damage;
        Lines messages;
    } cases[] = {
        {"node in two chains",
         {{2, {kPayload, 2, 1, 0}}},
         {"FAILED INTEGRITY CHECK:\n   Node 1 is a member of two different node-chains!\n"
          "   Node thinks it belongs to:\n      Object 1, ClassID 37\n"
          "   Also belongs to the node-chain of:\n      Object 2, ClassID 37\n",
          "FAILED INTEGRITY CHECK:\nNode 3 is unreferenced in the database\n"}},
        {"chain cut short", {{0, {kPayload, 1, -1, 0}}}, {unreferenced1}},
        {"free node off the free chain", {{4, {0, -1, 4, -1}}}, {unreferenced4}},
        // Two free chains end in -1; the one whose tail has the lower node number is kept.
        {"two free chains", {{3, {0, -1, -1, -1}}, {2, {0, -1, 3, -1}}}, {unreferenced4}},
        {"wrong chunk number",
         {{1, {kPayload, 1, -1, 4}}},
         {"FAILED INTEGRITY CHECK:\n   Object 1 of class 37 (TestPayload) has an incorrect chunk number in "
          "header of node 1:\n      Chunk Number 4, should be 1\n"}},
        {"chunk of another object",
         {{3, {kPayload, 1, -1, 1}}},
         {"FAILED INTEGRITY CHECK:\n   Object 2 of class 37 (TestPayload) has an incorrect header in chunk 1 "
          "(node 3):\n      Class ID 37,  Object ID 1\n"}},
        {"next node past the end",
         {{0, {kPayload, 1, 9, 0}}},
         {"FAILED INTEGRITY CHECK:\n   Chunk 1 of Object 1, Class ID 37 (TestPayload) is an invalid "
          "node-number: 9\n",
          unreferenced1}},
        {"unknown class",
         {{2, {kUnknownClass, 2, 3, 0}}},
         {"Found the first node of an object with an unknown class ID of 199\n"}},
        {"first node twice",
         {{2, {kPayload, 1, 3, 0}}},
         {"Found the first node of an object (class ID:37, object ID:1) whose first node has already been "
          "processed\n"}},
        {"object without class", {{3, {0, 2, -1, 1}}}, {"Node 3 has an ObjectID but no ClassID!\n"}},
        {"last object ID",
         {{2, {kPayload, 0x7FFFFFFF, 3, 0}}, {3, {kPayload, 0x7FFFFFFF, -1, 1}}},
         {"Found the first node of an object (class ID:37, object ID:2147483647) after which no object can "
          "be "
          "numbered\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(base, path, fs::copy_options::overwrite_existing);
        for (const auto& [node, header] : c.damage)
            PatchNodeHeader(path, node, header);
        // With the index gone, the rebuild has to rely on the damaged headers. A usable index
        // would let the first lookup succeed without looking at the other chains.
        HideIndex(path);
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        TraceCapture trace;
        // Payload 1 is asked for even in cases where its own chain is sound. It must not be found,
        // because damage anywhere makes the whole rebuild fail.
        EXPECT_EQ(db.Find(kPayload, 1, false).GetClassID(), kNoClassFound);
        Lines expected{kRebuilding};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(trace.lines, expected);
        // A half-built index must not stay in use: a later save would treat the objects it lacks
        // as gone.
        EXPECT_FALSE(db.IsOpen());
    }

    // The same file undamaged rebuilds cleanly.
    fs::copy_file(base, path, fs::copy_options::overwrite_existing);
    HideIndex(path);
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    TraceCapture trace;
    // The first use here is a load, so the rebuild runs inside it and the payload must still
    // arrive complete.
    EXPECT_EQ(PayloadSizeOf(db, 2), 200);
    EXPECT_EQ(trace.lines, Lines{kRebuilding});
    EXPECT_EQ(db.GetFreeNodePointer(), 4);
    EXPECT_TRUE(db.IsOpen());
}

TEST_F(WriteOutTest, IntegrityCheckFollowsTheFreeChain) {
    const std::string base = dir.File("base.crs");
    SaveTwoPayloadsAndAFreeNode(base);
    // Behind the five nodes come the key and the blob size, 8 bytes, then the class and object
    // words of the free-node record, 8 more. The free-node pointer itself is therefore at offset
    // 16.
    const int64_t freeNodeWord = MetaOffset(5) + 16;
    const std::string unreferenced4 = "FAILED INTEGRITY CHECK:\nNode 4 is unreferenced in the database\n";
    const struct {
        const char* name;
        int64_t offset;
        int32_t value;
        Lines messages;
    } cases[] = {
        {"sound", 0, WordAt(ReadFileBytes(base), 0), {}},
        {"free-node pointer past the end",
         freeNodeWord,
         9,
         {"FAILED INTEGRITY CHECK:\n   Deleted node has an invalid node-number: 9\n", unreferenced4}},
        {"free-node pointer into an object",
         freeNodeWord,
         1,
         {"FAILED INTEGRITY CHECK:\n   Node 1 is a member of two different node-chains!\n"
          "   Node thinks it belongs to:\n      Object 1, ClassID 37\n"
          "   Also belongs to the node-chain of:\n      Object -1, ClassID 0\n",
          unreferenced4}},
        {"free node with an owner",
         NodeOffset(4) + kObjectField,
         7,
         {"FAILED INTEGRITY CHECK\n   Deleted node 4 has an incorrect header:\n       Class ID 0,  Object ID "
          "7)\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(base, path, fs::copy_options::overwrite_existing);
        // The sound case writes the file's first word back as it was, so it runs through the same
        // steps without changing the file.
        PatchWord(path, c.offset, c.value);
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        // Loads the index before the capture starts, so the captured lines come from
        // CheckIntegrity alone.
        ASSERT_EQ(db.GetObjectCount(kPayload), 2);
        TraceCapture trace;
        // The check returns true exactly when no message is expected. With the pointer at node 1,
        // that node already belongs to payload 1, so the free chain is reported as the second
        // owner under object -1 and class 0. Node 4 is then not reached and is reported too.
        EXPECT_EQ(db.CheckIntegrity(), c.messages.empty());
        EXPECT_EQ(trace.lines, c.messages);
    }
}

// What an interrupted write-out of the old design leaves behind, and other chains that are not the
// object's own: the load fails and leaves the entry without an object.
TEST_F(WriteOutTest, ObjectWhoseChainIsNotItsOwnCannotBeLoaded) {
    const std::string base = dir.File("base.crs");
    SaveTwoPayloadsAndAFreeNode(base);
    const struct {
        const char* name;
        int32_t node;
        // Replaces one header in payload 1's chain of nodes 0 and 1. Class, object ID or chunk
        // number then no longer fits, and a load has to compare all three at each node to notice
        // every case.
        Header header;
    } cases[] = {
        {"first node freed", 0, {0, -1, 1, -1}},
        {"second node freed", 1, {0, -1, -1, -1}},
        {"second node of another object", 1, {kPayload, 2, -1, 1}},
        {"second node with the wrong chunk number", 1, {kPayload, 1, -1, 0}},
        {"chain ending in a node of another class", 1, {kRecord, 1, -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(base, path, fs::copy_options::overwrite_existing);
        PatchNodeHeader(path, c.node, c.header);
        TraceCapture trace;
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        EXPECT_EQ(db.LoadByID(kPayload, 1), nullptr);
        EXPECT_EQ(trace.lines, Lines{"Data-node header is not associated with the object being read\n"});
        // A second attempt must fail as well; the first must not leave a half-read object behind
        // that would now be handed out.
        EXPECT_EQ(db.LoadByID(kPayload, 1), nullptr);
        // The entry is still known by its ID, so the object counts as existing but unreadable, not
        // as removed.
        const CKepObjectRef ref = db.Find(kPayload, 1, false);
        EXPECT_EQ(ref.GetObjectID(), 1);
        EXPECT_EQ(ref.GetObject(), nullptr);
        // Damage in one chain does not keep other objects of the same file from loading.
        EXPECT_EQ(PayloadSizeOf(db, 2), 200);
    }
}

// Old files keep the index in "<name>.index": a header like the data file's, then one 12-byte
// record at the start of each of its node positions.
class FormatOneTest : public WriteOutTest {
protected:
    // Links the two files: the index is accepted when it carries the same counter as the data
    // file. The number itself has no meaning.
    static constexpr int32_t kSaveCounter = 4242;

    // Payload 4 (10 bytes) in node 0, payload 9 (200 bytes) in nodes 2 then 1, node 3 free.
    void WriteDataFile() {
        std::vector<uint8_t> file = {'K', 'E', 'P', 0};
        // Same header layout as in the current format, but with 1 as the format word. The other
        // values are data version 48 and four nodes.
        Append(file, Words({32, 16, 128, 1, 48, kSaveCounter, 4}));
        const auto node = [&file](std::initializer_list<int32_t> header, std::vector<uint8_t> data) {
            Append(file, Words(header));
            // The last chunk of an object is usually shorter than a node, but each node takes its
            // full 128 data bytes, so the rest is filled with zeros.
            data.resize(128, 0);
            Append(file, data);
        };
        const std::vector<uint8_t> big = PayloadForm(200, 0x22);
        node({kPayload, 4, -1, 0}, PayloadForm(10, 0x11));
        // Nodes are appended in file order, so payload 9's second chunk is written before its
        // first. Its chain runs backwards from node 2 to node 1, which a reader that expects
        // rising node numbers would get wrong.
        node({kPayload, 9, -1, 1}, {big.begin() + 128, big.end()});
        node({kPayload, 9, 1, 0}, {big.begin(), big.begin() + 128});
        node({0, -1, -1, -1}, {});
        WriteFileBytes(path, file);
    }

    void WriteIndexFile(int32_t format, int32_t dataVersion, int32_t saveCounter) {
        std::vector<uint8_t> file = {'K', 'E', 'P', 0};
        // Takes format, data version and save counter from the caller, so a test can make one of
        // them disagree with the data file.
        Append(file, Words({32, 16, 128, format, dataVersion, saveCounter, 3}));
        for (std::vector<uint8_t> record :
             {Words({0, -1, 3}), Words({kPayload, 4, 0}), Words({kPayload, 9, 2})}) {
            // Each record sits at the start of a full node position, 16 + 128 = 144 bytes, and the
            // rest is zero.
            record.resize(144, 0);
            Append(file, record);
        }
        WriteFileBytes(indexPath, file);
    }

    void ExpectBothPayloads(CKepDatabase& db) {
        EXPECT_EQ(PayloadBytes(db, 4), std::vector<uint8_t>(10, 0x11));
        EXPECT_EQ(PayloadBytes(db, 9), std::vector<uint8_t>(200, 0x22));
        // Holds whether the index was read or rebuilt: node 3 is the one free node, and the next
        // ID is one more than the highest, 9.
        EXPECT_EQ(db.GetFreeNodePointer(), 3);
        EXPECT_EQ(db.GetNextObjectID(), 10);
    }

    // Built from path, which is ready by then because the base class is constructed first.
    const std::string indexPath = path + ".index";
};

TEST_F(FormatOneTest, OpensWithItsIndexFile) {
    WriteDataFile();
    WriteIndexFile(1, 48, kSaveCounter);
    TraceCapture trace;
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    EXPECT_EQ(db.GetFormatVersion(), 1);
    // In this format the index comes from the separate file, so there is no index among the meta
    // data.
    EXPECT_EQ(db.GetMetaData(CKepDatabase::kIndexKey), nullptr);
    ExpectBothPayloads(db);
    // Silence shows that the index file was accepted. A rebuild would give the same payloads but
    // leave a trace.
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(FormatOneTest, IndexFileOfAnotherSaveIsRejectedAndTheIndexRebuilt) {
    WriteDataFile();
    const std::string mismatch =
        "Header of Kep index-file " + indexPath + " does not belong to " + path + " Kep data-file\n";
    const struct {
        const char* name;
        int32_t format;
        int32_t dataVersion;
        int32_t saveCounter;
        std::string message;
    } cases[] = {
        {"save counter", 1, 48, kSaveCounter + 1, mismatch},
        {"data version", 1, 47, kSaveCounter, mismatch},
        {"format", 2, 48, kSaveCounter, mismatch},
        {"no index file", 0, 0, 0, "Couldn't open open Kep file \"" + indexPath + "\" as read-only\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the index file of the round before. Otherwise the last case, which writes none,
        // would still find one.
        fs::remove(indexPath);
        // A format of 0 marks the case without an index file.
        if (c.format != 0)
            WriteIndexFile(c.format, c.dataVersion, c.saveCounter);
        TraceCapture trace;
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
        // Checked straight after Open: with a separate index file, the index is read and if
        // necessary rebuilt there, not at the first use as in the current format.
        EXPECT_EQ(trace.lines, (Lines{c.message, kRebuilding}));
        ExpectBothPayloads(db);
    }
}

TEST_F(FormatOneTest, CannotBeCommittedButCanBeSavedInTheCurrentFormat) {
    WriteDataFile();
    WriteIndexFile(1, 48, kSaveCounter);
    const std::vector<uint8_t> original = ReadFileBytes(path);
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    Payload(db, 4)->Resize(20, 0x44);
    {
        TraceCapture trace;
        // Refused because of the format, although the file was opened for writing and there is a
        // change to save.
        EXPECT_FALSE(db.Commit());
        EXPECT_EQ(trace.lines,
                  Lines{"KEP ERROR: Can't save Kep files in anything other than the current format.\n"});
    }
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_FALSE(fs::exists(path + ".saving"));

    const std::string converted = dir.File("converted.crs");
    ASSERT_TRUE(db.SaveAs(converted, 48, 128));
    EXPECT_EQ(HeaderWord(converted, 16), 2);
    // Payload 9 moves from the backwards chain in nodes 2 and 1 to one that starts at node 1. The
    // free node is gone, so the free-node word is -1.
    EXPECT_EQ(IndexWords(converted), (Header{0, -1, -1, kPayload, 4, 0, kPayload, 9, 1}));
    db.Close();
    ASSERT_TRUE(db.Open(converted, CKepDatabase::kReadWrite));
    // The new size was set before the refused commit. SaveAs still writes it, so the refusal did
    // not discard the change.
    EXPECT_EQ(PayloadSizeOf(db, 4), 20);
    EXPECT_EQ(PayloadSizeOf(db, 9), 200);
}

// "<file>-journal" taken by a folder: the journal a commit writes first cannot be made.
TEST_F(WriteOutTest, FailedCommitLeavesTheFileAndALaterCommitSavesEverything) {
    {
        CKepDatabase db;
        db.Add(new TestRecord(10));
        db.Add(new TestRecord(20));
        db.Add(new TestPayload(10));
        ASSERT_TRUE(db.SaveAs(path, 48, 128)); // nodes: record 1, record 2, payload 3
    }
    const std::vector<uint8_t> original = ReadFileBytes(path);
    const int32_t counter = WordAt(original, 24);
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    Record(db, 1)->SetValue(11);
    db.Remove(kRecord, 2);
    // Together with the two lines above, the commit has a changed, a removed and a new object to
    // save. A failure must lose none of the three.
    db.Add(new TestRecord(40)); // object 4

    ASSERT_TRUE(fs::create_directory(path + "-journal"));
    // Tried twice, because the first failure must not mark the objects as saved or use up the free
    // nodes for the second.
    for (int attempt = 0; attempt < 2; ++attempt) {
        TraceCapture trace;
        EXPECT_FALSE(db.Commit());
        EXPECT_TRUE(trace.Contains("KEP ERROR: Couldn't save the Kep file \"" + path + "\"\n"));
        EXPECT_EQ(ReadFileBytes(path), original);
    }
    EXPECT_TRUE(fs::is_directory(path + "-journal"));
    // The payload was not loaded before the failures, so this reads it from the file and shows
    // that the database still works.
    EXPECT_EQ(PayloadSizeOf(db, 3), 10);

    fs::remove(path + "-journal");
    ASSERT_TRUE(db.Commit());
    // Record 2's node was freed and then reused, as if the failed attempts had not happened.
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // One more than before and not three more: the failed attempts did not advance the save
    // counter.
    EXPECT_EQ(WordAt(bytes, 24), counter + 1);
    EXPECT_EQ(WordAt(bytes, 28), 3);
    EXPECT_EQ(NodeHeader(bytes, 0), (Header{kRecord, 1, -1, 0}));
    EXPECT_EQ(NodeHeader(bytes, 1), (Header{kRecord, 4, -1, 0}));
    EXPECT_EQ(NodeHeader(bytes, 2), (Header{kPayload, 3, -1, 0}));
    EXPECT_EQ(IndexWords(path), (Header{0, -1, -1, kRecord, 1, 0, kRecord, 4, 1, kPayload, 3, 2}));
    db.Close();
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
    EXPECT_EQ(ValueOf(db, 1), 11);
    EXPECT_EQ(ValueOf(db, 4), 40);
    EXPECT_EQ(db.Find(kRecord, 2, true).GetClassID(), kNoClassFound);
}

TEST_F(WriteOutTest, FailedSaveAsCreatesNothingAndALaterSaveAsWritesEverything) {
    const std::string target = dir.File("target.crs");
    // A database that was never saved, and one open on a file with its objects partly loaded.
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "open database" : "new database");
        fs::remove(target);
        CKepDatabase db;
        if (fromFile) {
            SaveRecords(path, {10, 20});
            ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
            // Loads and changes record 1 alone. Record 2 stays in the file, and SaveAs has to
            // fetch it when it finally succeeds.
            Record(db, 1)->SetValue(11);
        } else {
            db.Add(new TestRecord(11));
            db.Add(new TestRecord(20));
        }
        const std::vector<uint8_t> original = ReadFileBytes(path);
        // A folder under the name SaveAs uses for its temporary file makes the save fail before
        // the target exists.
        ASSERT_TRUE(fs::create_directory(target + ".saving"));
        EXPECT_FALSE(db.SaveAs(target, 48, 128));
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(ReadFileBytes(path), original);
        fs::remove(target + ".saving");
        // Fails for another reason: the folder of the target does not exist, and SaveAs does not
        // create it.
        EXPECT_FALSE(db.SaveAs(dir.File("missing/target.crs"), 48, 128));

        ASSERT_TRUE(db.SaveAs(target, 48, 128));
        // The same result for both kinds of database, so neither failed attempt changed object
        // IDs, order or node numbers.
        EXPECT_EQ(IndexWords(target), (Header{0, -1, -1, kRecord, 1, 0, kRecord, 2, 1}));
        db.Close();
        ASSERT_TRUE(db.Open(target, CKepDatabase::kReadOnly));
        EXPECT_EQ(ValueOf(db, 1), 11);
        EXPECT_EQ(ValueOf(db, 2), 20);
    }
}

TEST_F(WriteOutTest, DatabaseOpenedReadOnlyCannotBeCommitted) {
    SaveRecords(path, {10});
    const std::vector<uint8_t> original = ReadFileBytes(path);
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
    // A read-only database still lets its objects be changed in memory; the refusal comes at
    // Commit.
    Record(db, 1)->SetValue(11);
    TraceCapture trace;
    EXPECT_FALSE(db.Commit());
    EXPECT_TRUE(trace.Contains("opened read-only"));
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_FALSE(fs::exists(path + ".saving"));
}

// A commit writes the nodes, index records and header it changes, after their old bytes went into
// the journal; nothing else of the file is written again.
TEST_F(WriteOutTest, CommitWritesOnlyWhatChanged) {
    constexpr int32_t kObjects = 1000;
    {
        CKepDatabase db;
        for (int32_t value = 1; value <= kObjects; ++value)
            db.Add(new TestRecord(value));
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }
    // Adds up the lengths of the writes to one file, so the database and its journal can be
    // measured apart.
    const auto bytesWritten = [](const FileOperationLog& log, const std::string& file) {
        int64_t bytes = 0;
        for (const FileOperationSeen& seen : log.seen)
            bytes += seen.operation == KepFileOperation::kWrite && seen.path == file ? seen.length : 0;
        return bytes;
    };
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    {
        // The record takes its own node again, so its index record stays as it was.
        Record(db, 500)->SetValue(-500);
        // Starts after the record is loaded and changed, so just the file operations of the commit
        // are logged.
        FileOperationLog log;
        ASSERT_TRUE(db.Commit());
        // The file header and one node of 16 + 128 = 144 bytes. The other 999 records and the
        // index account for no byte.
        EXPECT_EQ(bytesWritten(log, path), KepFileHeader::kHeaderSize + 144);
        EXPECT_GT(bytesWritten(log, path + "-journal"), KepFileHeader::kHeaderSize + 144);
        // The journal keeps the old bytes of what is overwritten, plus a little of its own, which
        // must stay under 100 bytes here.
        EXPECT_LT(bytesWritten(log, path + "-journal"), KepFileHeader::kHeaderSize + 144 + 100);
    }
    {
        // One in a hundred, each taking another's node: its node and its index record.
        for (int32_t id = 1; id <= kObjects; id += 100)
            Record(db, id)->SetValue(-id);
        FileOperationLog log;
        ASSERT_TRUE(db.Commit());
        // Ten records are changed, with IDs 1, 101 and so on up to 901. This is an upper limit, as
        // a record that gets its own node back needs no new index record.
        EXPECT_LE(bytesWritten(log, path), KepFileHeader::kHeaderSize + 10 * (144 + KepIndexRecord::kSize));
    }
    db.Close();
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
    EXPECT_TRUE(db.CheckIntegrity());
    // A mix of changed and untouched records: 1, 101, 500 and 901 must be negative, while 2 and
    // 1000 keep their values.
    for (int32_t id : {1, 2, 101, 500, 901, 1000})
        EXPECT_EQ(ValueOf(db, id), id % 100 == 1 || id == 500 ? -id : id);
}

// A free-node pointer or free chain that does not lead through free nodes only would hand a node
// to two chains; the commit is refused before anything is written.
TEST_F(WriteOutTest, CommitRefusesAFreeChainThatIsNotSound) {
    const std::string base = dir.File("base.crs");
    // Record 1 in node 0, record 3 in node 1, payload 2 in nodes 2-3; nodes 4, 5 and 6, which held
    // payload 4, free in that chain order.
    {
        CKepDatabase db;
        db.Add(new TestRecord(10));
        db.Add(new TestPayload(200, 0x22));
        db.Add(new TestRecord(30));
        db.Add(new TestPayload(300, 0x44));
        ASSERT_TRUE(db.SaveAs(base, 48, 128));
        db.Remove(kPayload, 4);
        ASSERT_TRUE(db.Commit());
        ASSERT_EQ(db.GetFreeNodePointer(), 4);
    }
    // The free-node pointer is the third word of the first index record, 16 bytes into the meta
    // data behind the seven nodes.
    const int64_t freeNodeWord = MetaOffset(7) + 16;
    // Undamaged, the chain runs 4, 5, 6 and ends in -1. Three cases break a next field: node 4
    // leads to itself, node 5 to record 3 in node 1, and node 6 back to node 4. The other two
    // break the pointer, where 7 is the first number past the nodes 0 to 6.
    const struct {
        const char* name;
        int64_t offset;
        int32_t value;
    } cases[] = {
        {"free-node pointer at a live object", freeNodeWord, 0},
        {"free-node pointer past the end", freeNodeWord, 7},
        {"free node that is its own successor", NodeOffset(4) + kNextField, 4},
        {"free chain running into a live object", NodeOffset(5) + kNextField, 1},
        {"free chain running in a circle", NodeOffset(6) + kNextField, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(base, path, fs::copy_options::overwrite_existing);
        PatchWord(path, c.offset, c.value);
        const std::vector<uint8_t> damaged = ReadFileBytes(path);
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        // Record 1 grows to two chunks and payload 2 to five: seven nodes, one more than the three
        // freed and the three free ones.
        Record(db, 1)->SetName(std::string(150, 'r'));
        // Asking for more nodes than there are makes the commit use the free chain to its end. A
        // smaller change might not reach the circle that closes at node 6.
        Payload(db, 2)->Resize(600, 0x55);
        TraceCapture trace;
        EXPECT_FALSE(db.Commit());
        EXPECT_TRUE(trace.Contains("KEP ERROR: The chain of free nodes is damaged"))
            << testing::PrintToString(trace.lines);
        // Compared with the damaged bytes, not with the base file: a refused commit must not even
        // try to repair the chain.
        EXPECT_EQ(ReadFileBytes(path), damaged);
        // What is loaded stays as changed, and the unchanged objects still load.
        EXPECT_EQ(Record(db, 1)->GetName(), std::string(150, 'r'));
        EXPECT_EQ(ValueOf(db, 3), 30);
    }
}

// A relative name is taken from the current folder at Open; a later change of folder must not
// redirect the save to another file of the same name.
TEST_F(WriteOutTest, CommitSavesTheFileThatWasOpenedWhateverTheCurrentFolder) {
    fs::create_directories(dir.Path() / "scenarios");
    fs::create_directories(dir.Path() / "elsewhere" / "scenarios");
    const std::string opened = dir.File("scenarios/game.crs");
    const std::string other = dir.File("elsewhere/scenarios/game.crs");
    SaveRecords(opened, {1, 2});
    SaveRecords(other, {7});
    const std::vector<uint8_t> otherBytes = ReadFileBytes(other);
    // The current folder belongs to the whole process, so it is kept here and set back before the
    // file checks. Later tests would otherwise run in a folder that is about to be removed.
    const fs::path folder = fs::current_path();
    {
        CKepDatabase db;
        fs::current_path(dir.Path());
        ASSERT_TRUE(db.Open("scenarios/game.crs", CKepDatabase::kReadWrite));
        // From here on the relative name leads to the other file, which exists and could be
        // written to by mistake.
        fs::current_path(dir.Path() / "elsewhere");
        Record(db, 2)->SetValue(22);
        EXPECT_TRUE(db.Commit());
        // The name is still reported as it was given to Open, even though the save does not
        // resolve it again.
        EXPECT_EQ(db.GetFileName(), "scenarios/game.crs");
    }
    fs::current_path(folder);
    EXPECT_EQ(ReadFileBytes(other), otherBytes);
    CKepDatabase db;
    ASSERT_TRUE(db.Open(opened, CKepDatabase::kReadOnly));
    EXPECT_EQ(ValueOf(db, 1), 1);
    EXPECT_EQ(ValueOf(db, 2), 22);
}

// Another file put in the place of the open one, or the open file changed by another save since it
// was opened: a commit would write this database's nodes over objects it knows nothing of.
TEST_F(WriteOutTest, CommitRefusesAFileReplacedOrChangedSinceItWasOpened) {
    const std::string other = dir.File("other.crs");
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "changed");
        SaveRecords(path, {1, 2});
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        Record(db, 1)->SetValue(11);
        if (replaced) {
            SaveRecords(other, {5, 6, 7});
            // Puts a different file under the open name. It has three records where the database
            // knows two, so old node numbers would hit foreign objects.
            fs::rename(other, path);
        } else {
            CKepDatabase second;
            ASSERT_TRUE(second.Open(path, CKepDatabase::kReadWrite));
            second.Add(new TestRecord(3));
            // Here the file is the same one but has moved on by a save: record 3 has been added,
            // and the first database has no entry for it.
            ASSERT_TRUE(second.Commit());
        }
        // Read after the swap or the second commit, so the check below protects the other save's
        // result and not the state at Open.
        const std::vector<uint8_t> before = ReadFileBytes(path);
        TraceCapture trace;
        EXPECT_FALSE(db.Commit());
        EXPECT_TRUE(trace.Contains("since it was opened")) << testing::PrintToString(trace.lines);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

// Objects write the newest layout of themselves; a file whose header promises an older one would
// be read back wrongly. Old files are brought up to date by SaveAs.
TEST_F(WriteOutTest, CommitRefusesAFileOfAnOlderDataVersion) {
    for (const int32_t version : {0, 8, CKepDatabase::kCurrentDataVersion - 1,
                                  CKepDatabase::kCurrentDataVersion, CKepDatabase::kCurrentDataVersion + 2}) {
        SCOPED_TRACE(version);
        {
            CKepDatabase db;
            db.Add(new TestRecord(1));
            ASSERT_TRUE(db.SaveAs(path, version, 128));
        }
        const std::vector<uint8_t> before = ReadFileBytes(path);
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        Record(db, 1)->SetValue(2);
        TraceCapture trace;
        // Files of the current version or a newer one are committed in place; the three older
        // versions in the list are refused.
        const bool older = version < CKepDatabase::kCurrentDataVersion;
        EXPECT_EQ(db.Commit(), !older);
        if (older) {
            EXPECT_EQ(trace.lines,
                      Lines{"KEP ERROR: Can't save the Kep file \"" + path + "\" of data version " +
                            std::to_string(version) + " in place; save it with SaveAs.\n"});
            EXPECT_EQ(ReadFileBytes(path), before);
            // SaveAs onto the same file raises the data version and writes the change that Commit
            // refused, so the value is 2 at the end for every version.
            ASSERT_TRUE(db.SaveAs(path, CKepDatabase::kCurrentDataVersion, 128));
        }
        db.Close();
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
        EXPECT_EQ(ValueOf(db, 1), 2);
    }
}

// A save cut short by a crash leaves its sibling behind; the next open or save clears it away.
TEST_F(WriteOutTest, StaleSiblingOfAnInterruptedSaveIsRemoved) {
    SaveRecords(path, {1});
    // The content is meaningless on purpose: whatever is left under this name must be thrown away
    // and not taken up as a save.
    const auto leaveSibling = [this] { WriteFileBytes(path + ".saving", {1, 2, 3}); };
    leaveSibling();
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    EXPECT_FALSE(fs::exists(path + ".saving"));
    leaveSibling();
    Record(db, 1)->SetValue(2);
    // A commit works through the journal and not through this file, yet it clears the leftover
    // too. Open, Commit and SaveAs are checked in turn, each with a fresh leftover.
    ASSERT_TRUE(db.Commit());
    EXPECT_FALSE(fs::exists(path + ".saving"));
    leaveSibling();
    ASSERT_TRUE(db.SaveAs(path, 48, 128));
    EXPECT_FALSE(fs::exists(path + ".saving"));
}

// When neither the index nor its rebuild works, the file is closed; a save must not then write
// the empty cache over it.
TEST_F(WriteOutTest, SaveOfAFileWhoseIndexCannotBeRebuiltLeavesTheFile) {
    SaveRecords(path, {10, 20});
    // The unknown class in node 1 makes the rebuild fail, and hiding the index makes the rebuild
    // necessary. One of the two alone would not close the file in this way.
    PatchWord(path, NodeOffset(1) + kClassField, kUnknownClass);
    HideIndex(path);
    const std::vector<uint8_t> original = ReadFileBytes(path);
    {
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        // Open succeeded because the index had not been needed yet. The commit is its first use,
        // so the failed rebuild and the closing of the file happen inside this call.
        EXPECT_FALSE(db.Commit());
        EXPECT_FALSE(db.IsOpen());
    }
    {
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
        // Uses a database of its own, since the first was closed by the failure. SaveAs also needs
        // the index first and has to stop there, even though its target is the same file.
        EXPECT_FALSE(db.SaveAs(path, 48, 128));
    }
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_FALSE(fs::exists(path + ".saving"));
}

} // namespace
