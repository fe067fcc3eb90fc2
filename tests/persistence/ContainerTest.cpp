/*
 * Checks the stored form and loading behaviour of the persistence containers and blobs, and the
 * order in which class loops visit database objects. Container tests go through Write and Read,
 * which wrap a string stream in an archive and pass the storable to SerializeStorable. The
 * expected byte arrays pin the format: a four-byte little-endian count or size, then the contents.
 * Many loads go into a target that already holds something, because reuse, surplus and leftover
 * state are where loading can go wrong. The loop tests fill a CKepDatabase directly, and the last
 * one also saves it to a file and reopens it.
 */
#include "persistence/CKepBlob.h"
#include "persistence/CKepClassLoop.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "persistence/CKepIDPtrVector.h"
#include "persistence/CKepList.h"
#include "persistence/CKepObjectCursor.h"
#include "persistence/CKepPriorityQueue.h"
#include "persistence/CKepStreamArchive.h"
#include "persistence/CKepVector.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The parameter is not const because the same Serialize method serves both writing and reading,
// and reading changes the object.
Bytes Write(CKepStorable& storable) {
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    archive.SerializeStorable(storable);
    const std::string text = stream.str();
    return Bytes(text.begin(), text.end());
}

// Reads the storable from the bytes and says whether every byte was used.
bool Read(const Bytes& bytes, CKepStorable& storable) {
    std::istringstream stream(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    CKepStreamReadArchive archive(stream);
    archive.SerializeStorable(storable);
    // Looking for end of input makes leftover bytes a failure, so a container that stops too early
    // is noticed even if its contents look right. Exceptions from the archive pass through to the
    // caller.
    return stream.peek() == std::char_traits<char>::eof();
}

// An element that counts its living instances and remembers whether it was read.
class Tracked : public CKepStorable {
public:
    // Shared by all instances in the process, so tests compare the difference between two moments
    // rather than rely on an absolute number.
    static inline int s_living = 0;

    Tracked() { ++s_living; }
    explicit Tracked(int32_t value) : value(value) { ++s_living; }
    // The declared copy operations leave the class without a move constructor, so a vector that
    // grows copies its elements through here. Without the increment the count would drop too far
    // when the old elements are destroyed.
    Tracked(const Tracked& other) : CKepStorable(other), value(other.value), read(other.read) { ++s_living; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() override { --s_living; }

    // Runs when writing too, so the read flag is set on stored elements as well. It tells
    // something only about elements of a freshly loaded container.
    void Serialize(CKepArchive& archive) override {
        archive.SerializeLong(value);
        read = true;
    }

    // The default differs from the values the tests store, so an element that was constructed but
    // not loaded stands out.
    int32_t value = -1;
    bool read = false;
};

// ---------------------------------------------------------------------------------------------
// CKepVector

TEST(Vector, EmptyIsFourZeroBytesAndEmptiesAVectorOnLoad) {
    CKepVector<int16_t> empty;
    const Bytes bytes = Write(empty);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0}));

    CKepVector<int16_t> full{1, 2, 3};
    EXPECT_TRUE(Read(bytes, full));
    EXPECT_TRUE(full.empty());
}

TEST(Vector, ShorterLoadDestroysSurplusAndReadsTheRestInPlace) {
    CKepVector<Tracked> stored;
    stored.emplace_back(10);
    stored.emplace_back(20);
    const Bytes bytes = Write(stored);
    EXPECT_EQ(bytes, (Bytes{2, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0}));

    CKepVector<Tracked> loaded(5);
    const Tracked* first = loaded.data();
    // Seven instances are alive here, two in stored and five in loaded. Loading a count of 2 must
    // destroy three, leaving four. The unchanged data pointer then shows that the two survivors
    // were read in place without a new allocation.
    const int livingBefore = Tracked::s_living;
    EXPECT_TRUE(Read(bytes, loaded));
    EXPECT_EQ(Tracked::s_living, livingBefore - 3);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.data(), first);
    EXPECT_EQ(loaded[0].value, 10);
    EXPECT_EQ(loaded[1].value, 20);
}

TEST(Vector, LongerLoadAppendsNewElementsAndReadsEveryOne) {
    CKepVector<Tracked> stored;
    for (int32_t value : {1, 2, 3, 4})
        stored.emplace_back(value);
    const Bytes bytes = Write(stored);

    // One element is already there and three must be appended for a count of 4. The read flag
    // checks that the appended ones also went through Serialize and were not just constructed.
    CKepVector<Tracked> loaded(1);
    EXPECT_TRUE(Read(bytes, loaded));
    ASSERT_EQ(loaded.size(), 4u);
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].value, static_cast<int32_t>(i + 1));
        EXPECT_TRUE(loaded[i].read);
    }
}

// Checks that the values survive a write and a read, then returns the bytes so that the caller can
// compare the stored form too.
template <class T>
Bytes RoundTrip(const std::vector<T>& values) {
    CKepVector<T> stored(values.begin(), values.end());
    const Bytes bytes = Write(stored);
    CKepVector<T> loaded;
    EXPECT_TRUE(Read(bytes, loaded));
    EXPECT_EQ(static_cast<const std::vector<T>&>(loaded), values);
    return bytes;
}

TEST(Vector, ElementFormsByType) {
    // The zero character is stored like any other, since the count and not a terminator marks the
    // end.
    EXPECT_EQ(RoundTrip<char>({'a', '\0'}), (Bytes{2, 0, 0, 0, 'a', 0}));
    EXPECT_EQ(RoundTrip<int8_t>({-1, 5}), (Bytes{2, 0, 0, 0, 0xFF, 5}));
    EXPECT_EQ(RoundTrip<uint8_t>({0x80}), (Bytes{1, 0, 0, 0, 0x80}));
    // Multi-byte elements are stored low byte first: 0x1234 becomes 34 12, and -2, which is 0xFFFE
    // in 16 bits, becomes FE FF.
    EXPECT_EQ(RoundTrip<int16_t>({0x1234, -2}), (Bytes{2, 0, 0, 0, 0x34, 0x12, 0xFE, 0xFF}));
    EXPECT_EQ(RoundTrip<uint16_t>({0xBEEF}), (Bytes{1, 0, 0, 0, 0xEF, 0xBE}));
    EXPECT_EQ(RoundTrip<int32_t>({-2, 0x01020304}), (Bytes{2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
    // Strings carry their own four-byte length inside the vector's count, so "ab" takes six bytes.
    EXPECT_EQ(RoundTrip<std::string>({"ab", ""}), (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0}));
}

TEST(Vector, CountAboveTheBytesThatRemainIsRefusedBeforeAllocating) {
    // Claims four billion elements with two bytes behind it.
    CKepVector<uint8_t> loaded{7};
    // The count reads as 4294967295 while two bytes remain. The exception type matters: a failed
    // allocation would throw a standard library exception instead, so this one shows that the
    // count itself was refused.
    EXPECT_THROW(Read(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 2}, loaded), CKepReadFailedException);
}

// ---------------------------------------------------------------------------------------------
// CKepIDPtrVector and ID pointer elements

// Two databases that each hold a record 1 of a different value, so the database an element
// resolved against shows in the value it finds.
class IDPtrElementTest : public ::testing::Test {
protected:
    // Both records get ID 1 before they are added. The stored vector holds a pointer to record 1
    // and a null pointer, and its bytes name no database, so the same bytes can be read against
    // either one.
    void SetUp() override {
        m_ownRecord->SetObjectID(1);
        m_otherRecord->SetObjectID(1);
        m_own.Add(m_ownRecord);
        m_other.Add(m_otherRecord);
        CKepIDPtrVector<TestRecord> stored;
        stored.resize(2);
        stored[0] = m_ownRecord.Get();
        m_bytes = Write(stored);
    }

    // -1 stands for a pointer that finds no record and cannot be mistaken for the stored values
    // 100 and 200.
    static int32_t ValueOf(const CKepIDPtr<TestRecord>& pointer) {
        const TestRecord* record = pointer.Get();
        return record ? record->GetValue() : -1;
    }

    // Members are destroyed in reverse order, so the record pointers below are released while both
    // databases still exist.
    CKepDatabase m_own;
    CKepDatabase m_other;
    CKepPtr<TestRecord> m_ownRecord = new TestRecord(100);
    CKepPtr<TestRecord> m_otherRecord = new TestRecord(200);
    Bytes m_bytes;
};

TEST_F(IDPtrElementTest, StoredAsCountThenClassAndObjectIDOrOneZero) {
    // Sixteen bytes: the count 2, then class 36 and object 1 for the first pointer, then a single
    // four-byte zero for the null one. A null pointer has no object ID after it, so a reader must
    // stop at the zero class ID.
    EXPECT_EQ(m_bytes, (Bytes{2, 0, 0, 0, 36, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(IDPtrElementTest, VectorBindsElementsToItsOwnDatabase) {
    CKepIDPtrVector<TestRecord> loaded;
    // Has to come before the read, because the elements take the vector's database while they are
    // loaded.
    loaded.SetDatabase(&m_own);
    // An element already bound elsewhere is rebound as well.
    loaded.resize(1);
    loaded[0].SetDatabase(&m_other);
    ASSERT_TRUE(Read(m_bytes, loaded));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(ValueOf(loaded[0]), 100);
    EXPECT_EQ(loaded[0].GetDatabase(), &m_own);
    EXPECT_TRUE(loaded[1].IsNull());

    // The elements are now bound to m_own from the first read. Getting 200 instead of 100 shows
    // that a further read binds them to the new database.
    loaded.SetDatabase(&m_other);
    ASSERT_TRUE(Read(m_bytes, loaded));
    EXPECT_EQ(ValueOf(loaded[0]), 200);
}

TEST_F(IDPtrElementTest, PlainVectorElementsKeepTheSourceTheyHad) {
    // One element exists before the load and the bytes hold two, so the first is read in place and
    // keeps the database set on it here.
    CKepVector<CKepIDPtr<TestRecord>> loaded(1);
    loaded[0].SetDatabase(&m_other);
    ASSERT_TRUE(Read(m_bytes, loaded));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(ValueOf(loaded[0]), 200);

    // A new element binds to the archive's database, and a stream archive has none.
    CKepVector<CKepIDPtr<TestRecord>> fresh;
    ASSERT_TRUE(Read(m_bytes, fresh));
    ASSERT_EQ(fresh.size(), 2u);
    // The pointer knows class 36 and object 1 but has no database to look them up in. It is
    // therefore not null, yet Get returns null and ValueOf gives -1, so IsNull alone does not tell
    // whether an object can be reached.
    EXPECT_FALSE(fresh[0].IsNull());
    EXPECT_EQ(fresh[0].GetDatabase(), nullptr);
    EXPECT_EQ(ValueOf(fresh[0]), -1);
}

// ---------------------------------------------------------------------------------------------
// CKepList and CKepPriorityQueue

TEST(List, StoredFrontToBackAndLoadResizesToTheCount) {
    // The values are deliberately unsorted, so a list that reordered them would fail.
    CKepList<int16_t> stored{3, 1, 2};
    const Bytes bytes = Write(stored);
    EXPECT_EQ(bytes, (Bytes{3, 0, 0, 0, 3, 0, 1, 0, 2, 0}));

    // Covers both directions of resizing: five elements shrink to three and, below, one grows to
    // three. No old 9 may survive in either.
    CKepList<int16_t> longer{9, 9, 9, 9, 9};
    EXPECT_TRUE(Read(bytes, longer));
    EXPECT_EQ(longer, (std::list<int16_t>{3, 1, 2}));
    CKepList<int16_t> shorter{9};
    EXPECT_TRUE(Read(bytes, shorter));
    EXPECT_EQ(shorter, (std::list<int16_t>{3, 1, 2}));
    EXPECT_TRUE(Read(Bytes{0, 0, 0, 0}, longer));
    EXPECT_TRUE(longer.empty());
}

TEST(PriorityQueue, StoredInQueueOrderAndLoadReordersAndReplaces) {
    // The value 1 appears twice and must be stored twice, so equal elements are kept. The
    // comparator alone decides the stored order, as the descending queue below shows.
    CKepPriorityQueue<int32_t, std::less<int32_t>> ascending{5, 1, 3, 1};
    EXPECT_EQ(Write(ascending), (Bytes{4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0}));
    CKepPriorityQueue<int32_t, std::greater<int32_t>> descending{5, 1, 3};
    EXPECT_EQ(Write(descending), (Bytes{3, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}));

    // Elements stored out of order are put in order as they are read; what was there is gone.
    CKepPriorityQueue<int32_t, std::less<int32_t>> loaded{7, 8};
    EXPECT_TRUE(Read(Bytes{3, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0}, loaded));
    EXPECT_EQ(loaded, (std::multiset<int32_t>{2, 4, 9}));
}

// ---------------------------------------------------------------------------------------------
// CKepBlob

CPtr<CKepBlob> MakeBlob(const Bytes& bytes) {
    // Filling the blob goes through Resize and a write lock, both of which count changes. Tests
    // therefore read the change counter after this call and compare against that starting value
    // instead of zero.
    CPtr<CKepBlob> blob = new CKepBlob;
    blob->Resize(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), blob->Lock());
    blob->Unlock();
    return blob;
}

// Works for an empty blob too: null data with size 0 gives an empty range.
Bytes Contents(const CKepBlob& blob) {
    return Bytes(blob.GetData(), blob.GetData() + blob.GetSize());
}

TEST(Blob, StoredAsSizeThenBytes) {
    // The temporary CPtr lives until the end of the full expression, so the blob still exists
    // while Write uses it.
    EXPECT_EQ(Write(*MakeBlob({1, 2, 3})), (Bytes{3, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(Write(*MakeBlob({})), (Bytes{0, 0, 0, 0}));
}

TEST(Blob, LoadReplacesTheBlockClearsTheWriteLockAndCountsOneChange) {
    CPtr<CKepBlob> blob = MakeBlob({9, 9, 9, 9, 9});
    // The lock is left open on purpose, so that the load has a write lock to clear. The counter is
    // read after locking, which leaves the load as the one source of the expected change.
    blob->Lock();
    const int32_t changes = blob->GetChangeCounter();
    EXPECT_TRUE(Read(Bytes{2, 0, 0, 0, 0xAA, 0xBB}, *blob));
    EXPECT_EQ(Contents(*blob), (Bytes{0xAA, 0xBB}));
    EXPECT_FALSE(blob->IsLockedForWriting());
    EXPECT_EQ(blob->GetChangeCounter(), changes + 1);

    EXPECT_TRUE(Read(Bytes{0, 0, 0, 0}, *blob));
    EXPECT_EQ(blob->GetSize(), 0);
    EXPECT_EQ(blob->GetData(), nullptr);
}

TEST(Blob, OnlyAWriteLockReleasedWithUnlockCountsAChange) {
    struct Case {
        const char* name;
        bool writeLock;
        bool unchanged;
        int32_t changes;
    };
    // The three cases separate the two conditions: the kind of lock taken and the way it is
    // released. Changing either one from the first case brings the expected count from 1 down to
    // 0.
    for (const Case& c :
         {Case{"write lock, Unlock", true, false, 1}, Case{"write lock, UnlockUnchanged", true, true, 0},
          Case{"read lock, Unlock", false, false, 0}}) {
        CPtr<CKepBlob> blob = MakeBlob({1, 2});
        const int32_t start = blob->GetChangeCounter();
        const uint8_t* data = c.writeLock ? blob->Lock() : blob->LockForReading();
        // Locking gives access to the blob's own block, not to a copy, so writes through the
        // pointer take effect directly.
        EXPECT_EQ(data, blob->GetData()) << c.name;
        EXPECT_EQ(blob->IsLockedForWriting(), c.writeLock) << c.name;
        EXPECT_EQ(blob->GetLockCount(), 1) << c.name;
        if (c.unchanged)
            blob->UnlockUnchanged();
        else
            blob->Unlock();
        EXPECT_EQ(blob->GetLockCount(), 0) << c.name;
        EXPECT_EQ(blob->GetChangeCounter(), start + c.changes) << c.name;
    }
}

TEST(Blob, ResizeKeepsTheLeadingBytesAndCountsAChange) {
    CPtr<CKepBlob> blob = MakeBlob({1, 2, 3});
    int32_t changes = blob->GetChangeCounter();

    ASSERT_TRUE(blob->Resize(2));
    EXPECT_EQ(Contents(*blob), (Bytes{1, 2}));
    // The expected counter is advanced along with each successful resize, so a later check also
    // catches a change counted by a step that should have counted none.
    EXPECT_EQ(blob->GetChangeCounter(), ++changes);

    // Asking for the current size succeeds without counting a change, whereas a plain Resize
    // counts one.
    EXPECT_TRUE(blob->ResizeIfDifferent(2));
    EXPECT_EQ(blob->GetChangeCounter(), changes);
    EXPECT_TRUE(blob->ResizeIfDifferent(4));
    EXPECT_EQ(blob->GetSize(), 4);
    EXPECT_EQ(blob->GetChangeCounter(), ++changes);

    // A negative size is refused, and the failed call must leave both the size and the counter
    // alone.
    EXPECT_FALSE(blob->Resize(-1));
    EXPECT_EQ(blob->GetSize(), 4);
    EXPECT_EQ(blob->GetChangeCounter(), changes);

    ASSERT_TRUE(blob->Resize(0));
    EXPECT_EQ(blob->GetData(), nullptr);
    EXPECT_EQ(blob->GetChangeCounter(), ++changes);
}

TEST(Blob, CopyFromTakesSizeAndBytesAndLeavesBothUnlocked) {
    CPtr<CKepBlob> source = MakeBlob({4, 5, 6});
    CPtr<CKepBlob> target = MakeBlob({1});
    const int32_t sourceChanges = source->GetChangeCounter();
    const int32_t targetChanges = target->GetChangeCounter();

    ASSERT_TRUE(target->CopyFrom(*source));
    EXPECT_EQ(Contents(*target), (Bytes{4, 5, 6}));
    // Each blob must own its block. With a shared one, a later write to either would show up in
    // the other.
    EXPECT_NE(target->GetData(), source->GetData());
    // The test asks that the counter grows but not by how much, so it does not depend on the steps
    // CopyFrom uses internally.
    EXPECT_GT(target->GetChangeCounter(), targetChanges);
    EXPECT_EQ(source->GetChangeCounter(), sourceChanges);
    EXPECT_EQ(source->GetLockCount(), 0);
    EXPECT_EQ(target->GetLockCount(), 0);
    EXPECT_FALSE(target->IsLockedForWriting());

    CPtr<CKepBlob> empty = new CKepBlob;
    ASSERT_TRUE(target->CopyFrom(*empty));
    EXPECT_EQ(target->GetSize(), 0);
    // The target is empty by now, so this covers copying an empty blob onto itself.
    EXPECT_TRUE(target->CopyFrom(*target));
}

TEST(Blob, IsPersistentClassMinusTwo) {
    CKepBlob blob;
    EXPECT_EQ(blob.GetClassID(), -2);
    EXPECT_STREQ(blob.GetClass().GetName(), "CKepBlob");
}

// ---------------------------------------------------------------------------------------------
// Class loops

std::vector<int32_t> VisitedIDs(CKepDatabase& database, int32_t classID) {
    // Asks the loop for IDs alone and does not call GetObject, so the order can be checked apart
    // from fetching the objects.
    std::vector<int32_t> visited;
    for (CKepClassLoop loop(&database, classID); !loop.IsFinished(); loop.Next())
        visited.push_back(loop.GetObjectID());
    return visited;
}

// The ID is set before Add, so the object enters the database under the number the test chose.
// Callers may drop the returned pointer, since the database keeps the object available.
template <class T>
CKepPtr<T> AddWithID(CKepDatabase& database, int32_t objectID) {
    CKepPtr<T> object = new T;
    object->SetObjectID(objectID);
    database.Add(object);
    return object;
}

TEST(ClassLoop, VisitsOneClassInAscendingObjectID) {
    CKepDatabase database;
    // Added out of order, so the expected 4, 7, 9 cannot come from insertion order. The IDs 5 and
    // 6 used below fall between them but belong to other classes, which would expose a loop that
    // mixes classes.
    for (int32_t objectID : {9, 4, 7})
        AddWithID<TestRecord>(database, objectID);
    AddWithID<TestPayload>(database, 5);
    AddWithID<TestLeaf>(database, 6);

    std::vector<CKepPersistent*> objects;
    for (CKepClassLoop loop(&database, TestRecord::kClassID); !loop.IsFinished(); loop.Next())
        objects.push_back(loop.GetObject());
    ASSERT_EQ(objects.size(), 3u);
    for (size_t i = 0; i < objects.size(); ++i) {
        ASSERT_NE(objects[i], nullptr);
        EXPECT_EQ(objects[i]->GetClassID(), TestRecord::kClassID);
        EXPECT_EQ(objects[i]->GetObjectID(), (std::vector<int32_t>{4, 7, 9}[i]));
    }
    EXPECT_EQ(VisitedIDs(database, TestPayload::kClassID), (std::vector<int32_t>{5}));
}

TEST(ClassLoop, ClassWithoutObjectsIsFinishedAtOnce) {
    CKepDatabase database;
    AddWithID<TestRecord>(database, 1);
    // The first ID is a valid class without objects and the second lies one above the highest
    // allowed. Both must end the loop at once, with a null object.
    for (int32_t classID : {TestPayload::kClassID, CKepClassRegistry::kHighestClassID + 1}) {
        CKepClassLoop loop(&database, classID);
        EXPECT_TRUE(loop.IsFinished()) << classID;
        EXPECT_EQ(loop.GetObject(), nullptr) << classID;
    }
    // A new cursor is at its end until First positions it, and First on a class without objects
    // leaves it there.
    CKepObjectCursor cursor(&database);
    EXPECT_TRUE(cursor.IsAtEnd());
    cursor.First(TestPayload::kClassID);
    EXPECT_TRUE(cursor.IsAtEnd());
}

TEST(ClassLoop, DoesNotVisitDerivedClasses) {
    CKepDatabase database;
    AddWithID<TestLeaf>(database, 1);
    AddWithID<TestMiddle>(database, 2);
    AddWithID<TestLeaf>(database, 3);

    EXPECT_TRUE(VisitedIDs(database, TestBase::kClassID).empty());
    EXPECT_EQ(VisitedIDs(database, TestMiddle::kClassID), (std::vector<int32_t>{2}));
    // A whole kind is one loop per class ID of the kind.
    std::vector<int32_t> kind;
    for (CKepClassIterator classes(TestBase::kClassID); !classes.AtEnd(); classes.Next())
        for (int32_t objectID : VisitedIDs(database, classes.GetID()))
            kind.push_back(objectID);
    // The outer loop goes by class ID, so object IDs ascend within a class but not overall: 41
    // gives nothing, 42 gives object 2, and 43 gives objects 1 and 3.
    EXPECT_EQ(kind, (std::vector<int32_t>{2, 1, 3}));
}

TEST(ClassLoop, SkipsRemovedEntriesIncludingOnesStillReferenced) {
    CKepDatabase database;
    std::vector<CKepPtr<TestRecord>> records;
    for (int32_t objectID = 1; objectID <= 5; ++objectID)
        records.push_back(AddWithID<TestRecord>(database, objectID));
    // Object 1's entry stays in the table while the ID pointer uses it; object 4's is erased.
    CKepIDPtr<TestRecord> stillReferenced = records[0].Get();
    database.Remove(records[0]);
    database.Remove(records[3]);
    // Confirms the setup: if the entry for object 1 had vanished, the loop below would have no
    // removed entry to skip and the test would prove nothing.
    ASSERT_NE(database.GetClassTable(TestRecord::kClassID)->count(1), 0u);

    EXPECT_EQ(VisitedIDs(database, TestRecord::kClassID), (std::vector<int32_t>{2, 3, 5}));
}

TEST(ClassLoop, VisitorMayRemoveTheObjectItIsOn) {
    CKepDatabase database;
    for (int32_t objectID = 1; objectID <= 4; ++objectID)
        AddWithID<TestRecord>(database, objectID);

    std::vector<int32_t> visited;
    // Next has to find its way on after the current object was removed. Removing object 2 must
    // still lead to 3, and removing object 4, the last one, must still end the loop.
    for (CKepClassLoop loop(&database, TestRecord::kClassID); !loop.IsFinished(); loop.Next()) {
        visited.push_back(loop.GetObjectID());
        if (loop.GetObjectID() % 2 == 0)
            database.Remove(loop.GetObject());
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(VisitedIDs(database, TestRecord::kClassID), (std::vector<int32_t>{1, 3}));
}

TEST(ClassLoop, LoadsStoredObjectsAndVisitsOnesAddedSinceTheLastSave) {
    TempDir dir;
    const std::string path = dir.File("loop.kep");
    {
        // The writer lives in its own block, so it is destroyed before the file is opened again.
        CKepDatabase writer;
        for (int32_t value : {10, 20})
            writer.Add(new TestRecord(value, "stored"));
        ASSERT_TRUE(writer.SaveAs(path, 48, 64));
    }
    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    // Opening read-only does not stop objects from being added in memory. This record is not in
    // the file, so the loop has to merge it with the two stored ones.
    database.Add(new TestRecord(30, "added"));

    std::vector<int32_t> values;
    for (CKepClassLoop loop(&database, TestRecord::kClassID); !loop.IsFinished(); loop.Next()) {
        // Fetching the object is what must bring a stored record in from the file. The assertion
        // after it stops the test before a null record could be dereferenced.
        const auto* record = dynamic_cast<TestRecord*>(loop.GetObject());
        ASSERT_NE(record, nullptr) << loop.GetObjectID();
        values.push_back(record->GetValue());
    }
    EXPECT_EQ(values, (std::vector<int32_t>{10, 20, 30}));
}

} // namespace
