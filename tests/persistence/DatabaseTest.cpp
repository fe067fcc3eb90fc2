// The object cache of a database: numbering, lookup by class and kind, loading, adding, removing.

#include "persistence/CKepDatabase.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

using namespace kepbytes;

namespace {

// Class ID carried by a reference that found nothing. The lookups below return a reference even on
// a miss, so they are checked against this value.
constexpr int32_t kNotFound = CKepObjectRef::kNoClass;

// Numbers an object before it is added, so that Add meets an ID already in place. It hands back
// the same pointer so that the call can sit inside db.Add.
template <class T>
T* WithID(T* object, int32_t objectID) {
    object->SetObjectID(objectID);
    return object;
}

// Gives each test its own directory and file name. The usual pattern is to write a file with one
// database, let that one go out of scope, and then open the file with a second one, so that what
// the second one knows can only come from the file.
class DatabaseTest : public ::testing::Test {
protected:
    // Writes records with the given values as objects 1, 2, ... (one node each, in that order).
    void SaveRecords(std::initializer_list<int32_t> values) {
        // Local on purpose: it is gone when the helper returns, before the test opens the same
        // path.
        CKepDatabase db;
        for (int32_t value : values)
            db.Add(new TestRecord(value));
        // 48 is the data version and 128 the node data size. A failed ASSERT leaves only this
        // helper, not the calling test, which then fails at its own Open.
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }

    // Loads through the cache, so it may read the file. A missing object and one of another type
    // both give -999, so no test may store that value.
    int32_t ValueOf(CKepDatabase& db, int32_t objectID) {
        auto* record = dynamic_cast<TestRecord*>(db.LoadByID(TestRecord::kClassID, objectID));
        return record ? record->GetValue() : -999;
    }

    TempDir dir;
    // Must stay below dir: members are initialised in the order they are declared, and this one
    // calls dir.
    const std::string path = dir.File("game.sav");
};

TEST_F(DatabaseTest, OneCounterNumbersObjectsOfEveryClass) {
    CKepDatabase db;
    auto* record = new TestRecord(1);
    auto* payload = new TestPayload(3);
    db.Add(record);
    db.Add(payload);
    EXPECT_EQ(record->GetObjectID(), 1);
    EXPECT_EQ(payload->GetObjectID(), 2);
    EXPECT_EQ(record->GetDatabase(), &db);

    // An object that brings its own ID keeps it, and later objects are numbered past it.
    db.Add(WithID(new TestLeaf, 10));
    // 5 lies below the 10 already in use and must not pull the counter back: the next object gets
    // 11, not 6.
    db.Add(WithID(new TestMiddle, 5));
    auto* later = new TestRecord(2);
    db.Add(later);
    EXPECT_EQ(later->GetObjectID(), 11);
    EXPECT_EQ(db.LoadByID(TestLeaf::kClassID, 10)->GetObjectID(), 10);
    EXPECT_EQ(db.LoadByID(TestMiddle::kClassID, 5)->GetObjectID(), 5);
    ASSERT_TRUE(db.SaveAs(path, 48, 128));

    // A reopened file continues after its highest stored ID.
    CKepDatabase reopened;
    // The stored IDs are 1, 2, 5, 10 and 11. This database has numbered nothing itself, so the 12
    // below has to follow from the file.
    ASSERT_TRUE(reopened.Open(path, CKepDatabase::kReadWrite));
    auto* next = new TestRecord(3);
    reopened.Add(next);
    EXPECT_EQ(next->GetObjectID(), 12);
}

TEST_F(DatabaseTest, RemovingAStoredObjectFreesItsNodesAtTheNextCommit) {
    SaveRecords({10, 20});
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // Works from the IDs alone; the object has not been loaded here.
    db.Remove(TestRecord::kClassID, 2);
    EXPECT_EQ(db.GetObjectCount(TestRecord::kClassID), 1);
    EXPECT_EQ(db.Find(TestRecord::kClassID, 2, true).GetClassID(), kNotFound);
    ASSERT_TRUE(db.Commit());
    // Index records are three words long. The first one, 0 and -1, ends in the head of the free
    // chain, now node 1; the second says that object 1 starts at node 0.
    EXPECT_EQ(IndexWords(path), (std::vector<int32_t>{0, -1, 1, TestRecord::kClassID, 1, 0}));
    // A free node has class 0 and object -1. Its next field is -1 because it is the only node in
    // the chain.
    EXPECT_EQ(NodeHeader(ReadFileBytes(path), 1), (std::vector<int32_t>{0, -1, -1, -1}));

    // An object that never reached the file has no nodes to free: the free chain stays as it was.
    auto* fresh = new TestRecord(30);
    db.Add(fresh);
    db.Remove(fresh);
    EXPECT_EQ(db.GetObjectCount(TestRecord::kClassID), 1);
    TraceCapture trace;
    ASSERT_TRUE(db.Commit());
    EXPECT_TRUE(trace.lines.empty());
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Still two nodes: the freed one stays in the file, and the object added and removed between
    // commits was given none.
    EXPECT_EQ(WordAt(bytes, 28), 2);
    EXPECT_EQ(IndexWords(path), (std::vector<int32_t>{0, -1, 1, TestRecord::kClassID, 1, 0}));
    EXPECT_EQ(NodeHeader(bytes, 1), (std::vector<int32_t>{0, -1, -1, -1}));
}

TEST_F(DatabaseTest, RemovedEntryLivesOnOnlyWhileAReferenceUsesIt) {
    SaveRecords({10, 20});
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // Two different holds: this one keeps the object alive, while the reference on the next line
    // keeps its cache entry.
    CPtr<CKepPersistent> held = db.LoadByID(TestRecord::kClassID, 1);
    CKepObjectRef ref = db.Find(TestRecord::kClassID, 1, false);
    db.Remove(TestRecord::kClassID, 1);

    EXPECT_EQ(held->GetDatabase(), nullptr);
    EXPECT_EQ(db.Find(TestRecord::kClassID, 1, false).GetClassID(), kNotFound);
    // With true, Find also returns removed entries. The temporary reference ends with the
    // statement, so ref alone keeps the entry afterwards.
    EXPECT_EQ(db.Find(TestRecord::kClassID, 1, true).GetObjectID(), 1);
    EXPECT_EQ(db.LoadByID(TestRecord::kClassID, 1), nullptr);
    // The removed entry still counts while ref uses it, so the total is 2 although only object 2
    // can be loaded.
    EXPECT_EQ(db.GetObjectCount(TestRecord::kClassID), 2);
    EXPECT_EQ(db.GetRemovedButReferencedCount(), 1);

    // Dropping the last reference drops the entry, even though held still points to the object.
    ref.Release();
    EXPECT_EQ(db.GetObjectCount(TestRecord::kClassID), 1);
    EXPECT_EQ(db.GetRemovedButReferencedCount(), 0);
    EXPECT_EQ(db.Find(TestRecord::kClassID, 1, true).GetClassID(), kNotFound);
}

TEST_F(DatabaseTest, LoadByIDReadsTheFileOnceAndThenServesTheCachedObject) {
    SaveRecords({10, 20});
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    CKepPersistent* first = db.LoadByID(TestRecord::kClassID, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObjectID(), 1);
    EXPECT_EQ(first->GetDatabase(), &db);
    EXPECT_EQ(first->GetChangeCounter(), 0);

    // The node is now unreadable; only a second read of the file would notice.
    PatchNodeHeader(path, 0, {0, -1, -1, -1});
    EXPECT_EQ(db.LoadByID(TestRecord::kClassID, 1), first);
    EXPECT_EQ(ValueOf(db, 1), 10);
    // Objects are looked up by class and ID together: 3 was not stored at all, and 1 exists only
    // as a TestRecord.
    EXPECT_EQ(db.LoadByID(TestRecord::kClassID, 3), nullptr);
    EXPECT_EQ(db.LoadByID(TestPayload::kClassID, 1), nullptr);
}

TEST_F(DatabaseTest, OpenReadsNeitherTheIndexNorAnyObject) {
    // Two records fill nodes 0 and 1, so the meta data starts at 32 + 2 * 144 = 320. The patch
    // goes 8 bytes further, past the key and length of the index, onto its first word, which was
    // 0.
    SaveRecords({10, 20});
    // A damaged first index record is noticed only when the index is first needed.
    PatchWord(path, MetaOffset(2) + 8, 5);

    // Set up before Open, so that a message from Open itself would be caught.
    TraceCapture trace;
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(db.Find(TestRecord::kClassID, 2, false).GetObjectID(), 2);
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"KEP ERROR: Couldn't find the free-node pointer in the index\n",
                                        "Couldn't load index - attempting to rebuild it...\n"}));

    // Nor does reading the index read objects: damage done now still shows at the load.
    PatchNodeHeader(path, 1, {0, -1, -1, -1});
    // The index still leads to node 1, but the header there no longer names object 2, so the load
    // fails. Object 1 in node 0 is untouched.
    EXPECT_EQ(db.LoadByID(TestRecord::kClassID, 2), nullptr);
    EXPECT_EQ(ValueOf(db, 1), 10);
}

// An object reached through a CKepPtr is read in the same pass; if any member of the graph cannot
// be read, none of it stays in the cache.
TEST_F(DatabaseTest, LoadingReadsTheGraphReachedThroughPointersOrNothing) {
    {
        CKepDatabase db;
        auto* head = new TestRecord(1);
        auto* tail = new TestRecord(2);
        db.Add(head);
        db.Add(tail);
        // Linked after both were added, so head is object 1 in node 0 and tail is object 2 in node
        // 1, the node damaged further down.
        head->next = tail;
        ASSERT_TRUE(db.SaveAs(path, 48, 128));
    }
    {
        CKepDatabase db;
        ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
        auto* head = dynamic_cast<TestRecord*>(db.LoadByID(TestRecord::kClassID, 1));
        ASSERT_NE(head, nullptr);
        // GetObject returns what is already in memory and does not load, so a non-null result
        // shows that loading head brought tail in too.
        CKepPersistent* tail = db.Find(TestRecord::kClassID, 2, false).GetObject();
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(head->next.Get(), tail);
        EXPECT_EQ(ValueOf(db, 2), 2);
    }
    // Only the node of tail is damaged. Head is readable by itself, so its failure below comes
    // from the object it points to.
    PatchNodeHeader(path, 1, {0, -1, -1, -1});
    TraceCapture trace;
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadOnly));
    EXPECT_EQ(db.LoadByID(TestRecord::kClassID, 1), nullptr);
    EXPECT_EQ(db.Find(TestRecord::kClassID, 1, false).GetObject(), nullptr);
    EXPECT_EQ(db.Find(TestRecord::kClassID, 2, false).GetObject(), nullptr);
    EXPECT_TRUE(trace.Contains("Data-node header is not associated with the object being read\n"));
}

TEST_F(DatabaseTest, KindLookupsWalkTheRegisteredSubclassesInIDOrder) {
    {
        CKepDatabase db;
        db.Add(new TestMiddle);                // 1
        db.Add(new TestLeaf);                  // 2
        db.Add(new TestRecord(0));             // 3
        db.Add(WithID(new TestMiddle, 7));     // the same ID in two classes:
        db.Add(WithID(new TestLeaf, 7));       // the lower class ID is found first
        ASSERT_TRUE(db.SaveAs(path, 48, 128)); // lookups below run on the index
    }
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // The base of a search covers the class itself and those derived from it: TestLeaf falls under
    // TestMiddle, and both under TestBase, while TestRecord stands apart. A base of -1 covers
    // every class.
    const struct {
        int32_t base;
        int32_t objectID;
        int32_t found;
    } finds[] = {
        {TestBase::kClassID, 1, TestMiddle::kClassID},
        {TestBase::kClassID, 2, TestLeaf::kClassID},
        {TestMiddle::kClassID, 2, TestLeaf::kClassID},
        {TestLeaf::kClassID, 1, kNotFound},
        {TestBase::kClassID, 3, kNotFound},
        {TestRecord::kClassID, 3, TestRecord::kClassID},
        {-1, 2, TestLeaf::kClassID},
        {TestBase::kClassID, 7, TestMiddle::kClassID},
        {TestLeaf::kClassID, 7, TestLeaf::kClassID},
        {TestBase::kClassID, 99, kNotFound},
    };
    for (const auto& f : finds) {
        SCOPED_TRACE(testing::Message() << "base " << f.base << ", object " << f.objectID);
        const CKepObjectRef ref = db.FindInKind(f.base, f.objectID, false);
        EXPECT_EQ(ref.GetClassID(), f.found);
        if (f.found != kNotFound) {
            EXPECT_EQ(ref.GetObjectID(), f.objectID);
        }
    }
    // TestBase counts objects 1 and 7 of TestMiddle and 2 and 7 of TestLeaf, which makes 4;
    // TestRecord brings the total for -1 to 5.
    const std::pair<int32_t, int32_t> counts[] = {
        {TestBase::kClassID, 4},
        {TestMiddle::kClassID, 4},
        {TestLeaf::kClassID, 2},
        {TestRecord::kClassID, 1},
        {-1, 5},
    };
    for (const auto& [kind, count] : counts)
        EXPECT_EQ(db.CountObjectsOfKind(kind), count) << "kind " << kind;

    // A removed object is found only on request, and counted only while referenced.
    CKepObjectRef held = db.Find(TestLeaf::kClassID, 2, false);
    db.Remove(TestLeaf::kClassID, 2);
    EXPECT_EQ(db.FindInKind(TestBase::kClassID, 2, false).GetClassID(), kNotFound);
    EXPECT_EQ(db.FindInKind(TestBase::kClassID, 2, true).GetClassID(), TestLeaf::kClassID);
    // Still 4 because held refers to the removed leaf; after the release, 1 and 7 of TestMiddle
    // and 7 of TestLeaf remain.
    EXPECT_EQ(db.CountObjectsOfKind(TestBase::kClassID), 4);
    held.Release();
    EXPECT_EQ(db.CountObjectsOfKind(TestBase::kClassID), 3);
}

TEST_F(DatabaseTest, CloseDiscardsUnsavedChangesAndEmptiesTheCache) {
    SaveRecords({10, 20});
    CKepDatabase db;
    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    // One change of each sort, a new value, a new object and a removal, none of which may reach
    // the file.
    dynamic_cast<TestRecord*>(db.LoadByID(TestRecord::kClassID, 1))->SetValue(11);
    db.Add(new TestRecord(30));
    db.Remove(TestRecord::kClassID, 2);
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.CountObjectsOfKind(-1), 0);
    // Back to the first number, as in a database that holds nothing.
    EXPECT_EQ(db.GetNextObjectID(), 1);

    ASSERT_TRUE(db.Open(path, CKepDatabase::kReadWrite));
    EXPECT_EQ(db.CountObjectsOfKind(-1), 2);
    EXPECT_EQ(ValueOf(db, 1), 10);
    EXPECT_EQ(ValueOf(db, 2), 20);
    // The discarded record had taken 3, and that number is available again.
    EXPECT_EQ(db.GetNextObjectID(), 3);
}

TEST_F(DatabaseTest, OpenOfAMissingFileNamesTheFileAndMode) {
    const std::string missing = dir.File("nowhere.crs");
    for (const auto& [mode, message] :
         {std::pair{CKepDatabase::kReadWrite,
                    "Couldn't open open Kep file \"" + missing + "\" as read/write\n"},
          std::pair{CKepDatabase::kReadOnly,
                    "Couldn't open open Kep file \"" + missing + "\" as read-only\n"}}) {
        // Made anew for each mode, so the comparison below demands exactly one line per attempt.
        TraceCapture trace;
        CKepDatabase db;
        EXPECT_FALSE(db.Open(missing, mode));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(trace.lines, std::vector<std::string>{message});
    }
    SaveRecords({1});
    CKepDatabase db;
    // The file exists and is valid, so the refusal is due to the mode alone.
    EXPECT_FALSE(db.Open(path, 2));
    EXPECT_FALSE(db.IsOpen());
}

TEST(HasExtensionTest, MatchesTheLastFourCharactersIgnoringCaseAndCutsThem) {
    // The extension has to be at the very end, dot included: "xcrs" lacks the dot, "crs" is
    // shorter than the extension, and ".crs" matches as a whole and leaves an empty name.
    const struct {
        const char* name;
        const char* extension;
        bool matches;
        const char* left;
    } cases[] = {
        {"a.crs", ".CRS", true, "a"},
        {"Map.CrS", ".crs", true, "Map"},
        {"dir.crs/map.CRS", ".CRS", true, "dir.crs/map"},
        {".crs", ".CRS", true, ""},
        {"crs", ".CRS", false, "crs"},
        {"xcrs", ".CRS", false, "xcrs"},
        {"a.crx", ".CRS", false, "a.crx"},
        {"a.crs.bak", ".CRS", false, "a.crs.bak"},
        {"", ".CRS", false, ""},
    };
    for (const auto& c : cases) {
        // A fresh copy, because HasExtension cuts the string it is given. Without a match the name
        // must come back unchanged.
        std::string name = c.name;
        EXPECT_EQ(HasExtension(name, c.extension), c.matches) << c.name;
        EXPECT_EQ(name, c.left) << c.name;
    }
}

} // namespace
