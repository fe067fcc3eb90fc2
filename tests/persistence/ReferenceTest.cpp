/*
 * Checks how persistent objects are held and found again, from plain counted pointers up to
 * references that go through a database. CPtr and CKepPtr share a count kept in the object, so the
 * last of either kind destroys it. CKepIDPtr and CKepObjectRef instead count uses of the
 * database's entry, which can outlast the object. The storage tests write a pointer to bytes, then
 * read those or hand-made words back, and a source set on the pointer or taken from the archive
 * decides which database answers. ReferenceTest gives its tests a fresh database, while the
 * function source tests share two globals that must be set before a lookup.
 */
#include "persistence/CKepDatabase.h"
#include "persistence/CKepDerivedKinds.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepObjectRef.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepStreamArchive.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TestObjects.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Counts its own destruction, so a test sees exactly when the last holder lets go.
class CountedRecord : public TestRecord {
public:
    explicit CountedRecord(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedRecord() override { ++m_destroyed; }

private:
    // Held by reference, so the counter has to outlive the record. Tests declare it before the
    // pointers; a record given to the fixture's database, which outlives the test body's locals,
    // has to be removed before the test ends.
    int& m_destroyed;
};

// Reads from a stream but, like a database archive, hands ID pointers the database that
// SerializeWithDatabase sets; the plain stream archives never have one.
class DatabaseStreamReadArchive : public CKepStreamReadArchive {
public:
    using CKepStreamReadArchive::CKepStreamReadArchive;
    // The qualified call goes past CKepStreamReadArchive's version to that of CKepArchive. Without
    // the qualifier the function would call itself without end.
    CKepDatabase* GetDatabase() const override { return CKepArchive::GetDatabase(); }
};

// Takes a non-const value because SerializeStorable serves reading and writing alike. The result
// may hold zero bytes, so expected strings need an explicit length; a bare literal would end at
// its first zero.
std::string Store(CKepStorable& value) {
    std::ostringstream stream;
    CKepStreamWriteArchive archive(stream);
    archive.SerializeStorable(value);
    return stream.str();
}

// Passes no database along, so an ID pointer can be resolved here only through a source it was
// given beforehand.
void ReadFromStream(CKepStorable& value, const std::string& bytes) {
    std::istringstream stream(bytes);
    CKepStreamReadArchive archive(stream);
    archive.SerializeStorable(value);
}

// The archive type decides who sees the database. A CKepPtr finds its object with the default
// archive, but an ID pointer asks the archive itself and needs DatabaseStreamReadArchive. The
// database may be null, which tests a read that can find nothing.
template <class Archive = CKepStreamReadArchive>
void ReadWithDatabase(CKepStorable& value, const std::string& bytes, CKepDatabase* database) {
    std::istringstream stream(bytes);
    Archive archive(stream);
    archive.SerializeWithDatabase(value, database);
}

// ---------------------------------------------------------------------------------------------
// Counted pointers

TEST(CountedPointer, LastReleaseDestroysTheObject) {
    int destroyed = 0;
    CountedRecord* record = new CountedRecord(destroyed);
    // A new object starts with a count of 0 and belongs to nobody until the first pointer takes
    // it, which brings the count to 1.
    EXPECT_EQ(record->GetRefCount(), 0);

    CPtr<TestRecord> first = record;
    EXPECT_EQ(record->GetRefCount(), 1);
    {
        CPtr<TestRecord> copy = first;
        // Built from the raw pointer rather than from another holder. This works because the count
        // lives in the object: first, copy and stored make 3, although they are of two pointer
        // types and two target classes.
        CKepPtr<CKepPersistent> stored = record;
        EXPECT_EQ(record->GetRefCount(), 3);
    }
    EXPECT_EQ(record->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);

    // Released through a base pointer, the object still dies as its own class.
    CPtr<CKepPersistent> base = record;
    first = nullptr;
    // Two holders were left, first and base, so letting go of first brings the count from 2 to 1
    // and destroys nothing.
    EXPECT_EQ(destroyed, 0);
    base = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(CountedPointer, SelfAssignmentKeepsTheObject) {
    int destroyed = 0;
    CPtr<TestRecord> plain = new CountedRecord(destroyed);
    CPtr<TestRecord>& plainAlias = plain;
    // An assignment that released the old object before counting the new one would drop the count
    // from 1 to 0 here and destroy the very object it is about to hold.
    plain = plainAlias;
    // Comparing the addresses of the two holders cannot catch this form, as the right side is a
    // raw pointer. The object itself has to survive the release and the new count in either order.
    plain = plain.Get();
    EXPECT_EQ(plain->GetRefCount(), 1);

    CKepPtr<TestRecord> stored = new CountedRecord(destroyed);
    CKepPtr<TestRecord>& storedAlias = stored;
    stored = storedAlias;
    stored = stored.Get();
    EXPECT_EQ(stored->GetRefCount(), 1);
    // Both records report to the same counter, so a single 0 covers the CPtr and the CKepPtr half
    // of the test.
    EXPECT_EQ(destroyed, 0);
}

TEST(CountedPointer, ReassigningTheLastHolderDestroysTheOldObject) {
    int destroyedFirst = 0;
    int destroyedSecond = 0;
    CKepPtr<TestRecord> holder = new CountedRecord(destroyedFirst);
    CountedRecord* second = new CountedRecord(destroyedSecond);
    // One assignment moves both counts: the first record goes from 1 to 0 and dies, the second
    // from 0 to 1.
    holder = second;
    EXPECT_EQ(destroyedFirst, 1);
    EXPECT_EQ(destroyedSecond, 0);
    EXPECT_EQ(second->GetRefCount(), 1);

    CKepPtr<TestRecord> other = holder;
    holder = other; // both hold the same object: nothing to destroy
    EXPECT_EQ(second->GetRefCount(), 2);
    EXPECT_EQ(destroyedSecond, 0);
}

TEST(CountedPointer, AssigningADescriptorHoldsANewObjectOfThatClass) {
    int destroyed = 0;
    CKepPtr<TestRecord> record = new CountedRecord(destroyed);
    // Assigning a class descriptor makes the pointer create an object of that class. The old
    // record is released in the same step, and the new one has no object ID yet, which reads as
    // -1.
    record = TestRecord::StaticClass();
    EXPECT_EQ(destroyed, 1);
    ASSERT_NE(record.Get(), nullptr);
    EXPECT_EQ(record->GetClassID(), TestRecord::kClassID);
    EXPECT_EQ(record->GetObjectID(), -1);
    EXPECT_EQ(record->GetRefCount(), 1);

    CKepPtr<CKepPersistent> any;
    any = TestLeaf::StaticClass();
    EXPECT_NE(dynamic_cast<TestLeaf*>(any.Get()), nullptr);
    // A descriptor held as its base still creates the derived class.
    any = *CKepClassRegistry::Instance()->GetClass(TestMiddle::kClassID);
    EXPECT_EQ(any->GetClassID(), TestMiddle::kClassID);

    CKepPtr<TestBase> abstract = new TestLeaf;
    // An abstract class has nothing to create. The pointer still lets go of the TestLeaf it held
    // and ends up null instead of keeping the old object.
    abstract = TestBase::StaticClass();
    EXPECT_EQ(abstract.Get(), nullptr);

    // An object of the wrong kind for the pointer is not kept (and must not leak).
    CKepPtr<TestLeaf> leaf;
    leaf = TestRecord::StaticClass();
    EXPECT_EQ(leaf.Get(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// References into a database

class ReferenceTest : public testing::Test {
protected:
    // A record added to the database; the database then holds one count on it.
    CPtr<TestRecord> Add(int32_t objectID = CKepPersistent::kNoObjectID) {
        // Once added, the record has two holders, the database and the returned pointer. Callers
        // that write Add().Get() drop the second at the end of their statement, and the database
        // is then the sole owner.
        CPtr<TestRecord> record = new TestRecord;
        // Has to come before Add, which files the object under its ID. With the default value the
        // database picks the number itself.
        record->SetObjectID(objectID);
        database.Add(record);
        return record;
    }

    // Counts uses of the database entry, which is separate from the object's own reference count.
    // The pointer has to be bound: a dangling one has no entry, and this would dereference null.
    int32_t UseCount(const CKepIDPtrBase& pointer) const { return pointer.GetRef().GetEntry()->useCount; }

    CKepDatabase database;
};

TEST_F(ReferenceTest, StoredPointerWritesClassAndObjectID) {
    CPtr<TestRecord> record = Add(0x01020304);
    CKepPtr<TestRecord> pointer = record.Get();
    // Class ID 36 (0x24) comes first, then the object ID, both as four bytes with the lowest
    // first, so 0x01020304 becomes 04 03 02 01. The length 8 keeps the zero bytes inside the
    // string.
    EXPECT_EQ(Store(pointer), std::string("\x24\0\0\0\x04\x03\x02\x01", 8));

    CKepPtr<TestRecord> null;
    // A null CKepPtr still takes eight bytes, the pair -255 and -1. A null CKepIDPtr is stored
    // differently, as four zero bytes.
    EXPECT_EQ(Store(null), kepbytes::WordString({-255, -1}));
}

TEST_F(ReferenceTest, StoredPointerReadsBackThroughTheDatabase) {
    CPtr<TestRecord> record = Add();
    CPtr<TestPayload> payload = new TestPayload(3);
    database.Add(payload);
    const std::string bytes = kepbytes::WordString({TestRecord::kClassID, record->GetObjectID()});

    CKepPtr<TestRecord> read;
    ReadWithDatabase(read, bytes, &database);
    EXPECT_EQ(read.Get(), record.Get());
    // The three holders are the local pointer, the database and the pointer just read.
    EXPECT_EQ(record->GetRefCount(), 3);

    // Without a database nothing can be found; a stored null reads as null.
    read = nullptr;
    ReadWithDatabase(read, bytes, nullptr);
    EXPECT_EQ(read.Get(), nullptr);
    // Filled again before the read, so that the null seen afterwards must come from the stored
    // pair and not from an earlier step.
    read = record.Get();
    ReadWithDatabase(read, kepbytes::WordString({-255, -1}), &database);
    EXPECT_EQ(read.Get(), nullptr);

    // The stored pair names an object of another class than the pointer holds.
    read = record.Get();
    ReadWithDatabase(read, kepbytes::WordString({TestPayload::kClassID, payload->GetObjectID()}), &database);
    EXPECT_EQ(read.Get(), nullptr);
    // The local pointer and the database account for both counts, so the read that turned the
    // payload down left no count behind.
    EXPECT_EQ(payload->GetRefCount(), 2);
}

TEST(IDPointer, NewPointerIsNull) {
    CKepIDPtr<TestRecord> pointer;
    EXPECT_TRUE(pointer.IsNull());
    // Null and dangling are different states. A null pointer has class ID 0, while one whose
    // stored pair could not be found reports -255.
    EXPECT_FALSE(pointer.IsDangling());
    EXPECT_EQ(pointer.GetClassID(), 0);
    EXPECT_EQ(pointer.GetKind(), CKepDatabaseSource::kNone);
    EXPECT_EQ(pointer.Get(), nullptr);
    EXPECT_TRUE(pointer == CKepIDPtr<TestRecord>());
    EXPECT_TRUE(pointer == static_cast<CKepPersistent*>(nullptr));
    // Just the class word is written for null; no object ID follows it.
    EXPECT_EQ(Store(pointer), std::string(4, '\0'));
}

TEST_F(ReferenceTest, IDPointerBindsToTheDatabaseEntry) {
    CPtr<TestRecord> record = Add();
    CPtr<TestRecord> other = Add();

    // Binding to an object also takes over the database it belongs to as the source, so no
    // SetDatabase is needed here.
    CKepIDPtr<TestRecord> pointer = record.Get();
    EXPECT_EQ(pointer.GetKind(), CKepDatabaseSource::kDatabase);
    EXPECT_EQ(pointer.GetDatabase(), &database);
    EXPECT_EQ(pointer.GetClassID(), TestRecord::kClassID);
    EXPECT_EQ(pointer.GetObjectID(), record->GetObjectID());
    EXPECT_EQ(pointer.Get(), record.Get());
    EXPECT_TRUE(pointer == record.Get());
    EXPECT_FALSE(pointer == other.Get());
    EXPECT_FALSE(pointer == static_cast<CKepPersistent*>(nullptr));
    EXPECT_FALSE(pointer == CKepIDPtr<TestRecord>());
    EXPECT_FALSE(pointer == CKepIDPtr<TestRecord>(other.Get()));
    // The pointer pins the entry, not the object.
    EXPECT_EQ(record->GetRefCount(), 2);
    EXPECT_EQ(UseCount(pointer), 1);

    CKepIDPtr<TestRecord> copy = pointer;
    EXPECT_TRUE(copy == pointer);
    EXPECT_EQ(UseCount(pointer), 2);
    CKepIDPtr<TestRecord> assigned;
    assigned = copy;
    EXPECT_EQ(UseCount(pointer), 3);

    CKepIDPtr<TestRecord>& alias = pointer;
    // Self-assignment must neither release the entry nor lose the source; the use count stays at
    // the 3 held by pointer, copy and assigned.
    pointer = alias;
    EXPECT_EQ(pointer.GetClassID(), TestRecord::kClassID);
    EXPECT_EQ(pointer.Get(), record.Get());
    EXPECT_EQ(UseCount(pointer), 3);

    // Reset keeps the source; assigning null clears it.
    copy.Reset();
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(copy.GetKind(), CKepDatabaseSource::kDatabase);
    assigned = nullptr;
    EXPECT_TRUE(assigned.IsNull());
    EXPECT_EQ(assigned.GetKind(), CKepDatabaseSource::kNone);
    // Both ways of letting go, Reset and assigning null, gave back their use: 3 minus 2 leaves the
    // one of pointer.
    EXPECT_EQ(UseCount(pointer), 1);

    // Rebinding moves the use from the first record's entry to that of other, whose count becomes
    // 1.
    pointer = other.Get();
    EXPECT_EQ(pointer.Get(), other.Get());
    EXPECT_EQ(UseCount(pointer), 1);
    // Only the lookup itself uses the first entry now.
    EXPECT_EQ(database.Find(TestRecord::kClassID, record->GetObjectID(), false).GetEntry()->useCount, 1);
}

TEST_F(ReferenceTest, IDPointerStoresClassThenObjectID) {
    CPtr<TestRecord> record = Add(0x01020304);
    CKepIDPtr<TestRecord> pointer = record.Get();
    EXPECT_EQ(Store(pointer), std::string("\x24\0\0\0\x04\x03\x02\x01", 8));
    pointer = nullptr;
    EXPECT_EQ(Store(pointer), std::string(4, '\0'));
}

// A stored game reads a pointer to a removed object back as dangling, so it is stored as null.
TEST_F(ReferenceTest, IDPointerToARemovedObjectIsStoredAsNull) {
    CKepIDPtr<TestRecord> pointer = Add().Get();
    // The database was the last owner, so the record is destroyed here. Its entry stays because
    // the pointer still uses it, which leaves the pointer a class and object ID to hold but no
    // object.
    database.Remove(TestRecord::kClassID, pointer.GetObjectID());
    EXPECT_EQ(Store(pointer), std::string(4, '\0'));
}

TEST_F(ReferenceTest, IDPointerReadsBackToTheSameEntry) {
    CPtr<TestRecord> record = Add();
    CKepIDPtr<TestRecord> original = record.Get();
    const std::string bytes = Store(original);

    // The stream archives have no database, so the pointer is told where to look.
    CKepIDPtr<TestRecord> toldWhere;
    // Must come before the read, because the stored pair is looked up while it is being read.
    toldWhere.SetDatabase(&database);
    ReadFromStream(toldWhere, bytes);
    EXPECT_EQ(toldWhere.GetClassID(), TestRecord::kClassID);
    EXPECT_TRUE(toldWhere == original);
    EXPECT_EQ(toldWhere.Get(), record.Get());

    // A pointer with no source takes the archive's database.
    CKepIDPtr<TestRecord> fromArchive;
    ReadWithDatabase<DatabaseStreamReadArchive>(fromArchive, bytes, &database);
    EXPECT_EQ(fromArchive.GetKind(), CKepDatabaseSource::kDatabase);
    EXPECT_EQ(fromArchive.GetDatabase(), &database);
    EXPECT_TRUE(fromArchive == original);
    EXPECT_EQ(fromArchive.Get(), record.Get());
    // The uses are those of original, toldWhere and fromArchive, so reading a stored pointer adds
    // one use just as copying does.
    EXPECT_EQ(UseCount(original), 3);

    // A pointer that has a source keeps it.
    CKepDatabase elsewhere;
    // The other database is empty. Had the pointer switched to it, the pair would not be found and
    // Get would return null.
    ReadWithDatabase<DatabaseStreamReadArchive>(toldWhere, bytes, &elsewhere);
    EXPECT_EQ(toldWhere.GetDatabase(), &database);
    EXPECT_EQ(toldWhere.Get(), record.Get());

    // A stored null releases the entry and forgets the source.
    ReadFromStream(toldWhere, std::string(4, '\0'));
    EXPECT_TRUE(toldWhere.IsNull());
    EXPECT_EQ(toldWhere.GetKind(), CKepDatabaseSource::kNone);
    // Reading null gave back the use of toldWhere, which leaves original and fromArchive.
    EXPECT_EQ(UseCount(original), 2);
}

TEST_F(ReferenceTest, UnresolvedIDPointerIsDangling) {
    CPtr<TestRecord> record = Add();
    const int32_t recordID = record->GetObjectID();
    CKepIDPtr<TestRecord> removed = Add().Get();
    const int32_t removedID = removed.GetObjectID();
    database.Remove(TestRecord::kClassID, removedID);
    CKepIDPtr<TestRecord> bound = record.Get();

    struct Case {
        const char* what;
        int32_t classID;
        int32_t objectID;
    };
    const Case cases[] = {
        {"unknown object", TestRecord::kClassID, 999},
        {"object of another class", TestPayload::kClassID, recordID},
        {"class out of range", 500, recordID},
        {"removed object", TestRecord::kClassID, removedID},
    };
    // Entries are found by class and object ID together, so a valid object ID under another class
    // finds nothing. The four cases end in the same state: class -255, no entry and no object.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKepIDPtr<TestRecord> pointer;
        pointer.SetDatabase(&database);
        ReadFromStream(pointer, kepbytes::WordString({c.classID, c.objectID}));
        EXPECT_TRUE(pointer.IsDangling());
        EXPECT_EQ(pointer.GetClassID(), -255);
        EXPECT_EQ(pointer.GetRef().GetEntry(), nullptr);
        EXPECT_EQ(pointer.Get(), nullptr);

        CKepIDPtr<TestRecord> another;
        another.SetDatabase(&database);
        ReadFromStream(another, kepbytes::WordString({TestRecord::kClassID, 12345}));
        // Dangling pointers compare equal whatever pair they were read from, here even with ID
        // 12345. They still differ from a null pointer and from a bound one.
        EXPECT_TRUE(pointer == another);
        EXPECT_FALSE(pointer == CKepIDPtr<TestRecord>());
        EXPECT_FALSE(pointer == bound);
    }
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 1);
    // The last case reads the very pair that removed still pins. The failed lookups must add no
    // use to that entry, so the count stays 1.
    EXPECT_EQ(UseCount(removed), 1);
}

TEST_F(ReferenceTest, IDPointerCastsToItsOwnClass) {
    CPtr<TestMiddle> middle = new TestMiddle;
    CPtr<TestLeaf> leaf = new TestLeaf;
    database.Add(middle);
    database.Add(leaf);
    const CKepIDPtr<TestBase> toMiddle(middle.Get());
    const CKepIDPtr<TestBase> toLeaf(leaf.Get());
    CKepIDPtr<TestLeaf> leafToMiddle;
    leafToMiddle.SetDatabase(&database);
    // The pair names an object that exists, but a TestMiddle is no TestLeaf. Get therefore has to
    // return null in the first round and again once the class has been seen.
    ReadFromStream(leafToMiddle, kepbytes::WordString({TestMiddle::kClassID, middle->GetObjectID()}));

    // The first round walks the class hierarchy, the later ones go by the classes it has seen.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(toMiddle.Get(), static_cast<TestBase*>(middle.Get()));
        EXPECT_EQ(toLeaf.Get(), static_cast<TestBase*>(leaf.Get()));
        EXPECT_EQ(leafToMiddle.Get(), nullptr);
    }
}

TEST(DerivedKinds, NotesEachClassOnceUpToItsCapacity) {
    const std::type_info* types[] = {&typeid(char), &typeid(short),    &typeid(int),
                                     &typeid(long), &typeid(float),    &typeid(double),
                                     &typeid(bool), &typeid(unsigned), &typeid(long long)};
    // Keeps the list one type longer than the capacity: nine types for eight places. If the
    // capacity changes, the list has to change with it.
    static_assert(std::size(types) == CKepDerivedKinds::kCapacity + 1);
    CKepDerivedKinds kinds;
    for (const std::type_info* type : types) {
        EXPECT_FALSE(kinds.Contains(*type));
        kinds.Note(*type);
        // Noting a type twice must not take a second place. If it did, eight places would be full
        // after four types and the checks below would fail from index 4 on.
        kinds.Note(*type);
    }
    // Indexes 0 to 7 are found and index 8 is not: a full set ignores a new type and does not push
    // out an old one.
    for (size_t index = 0; index < std::size(types); ++index)
        EXPECT_EQ(kinds.Contains(*types[index]), index < CKepDerivedKinds::kCapacity) << types[index]->name();
}

TEST_F(ReferenceTest, RemovedObjectStaysKnownWhileReferenced) {
    int destroyed = 0;
    CountedRecord* record = new CountedRecord(destroyed);
    database.Add(record);
    const int32_t id = record->GetObjectID();
    CKepIDPtr<TestRecord> pointer = record;
    CKepIDPtr<TestRecord> copy = pointer;

    // The database held the one count on the record, so it dies at once. The entry stays for
    // pointer and copy, is still part of GetObjectCount, and is found only when Find is asked with
    // true.
    database.Remove(record);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 1);
    EXPECT_EQ(database.Find(TestRecord::kClassID, id, false).GetClassID(), -255);
    EXPECT_EQ(database.Find(TestRecord::kClassID, id, true).GetClassID(), TestRecord::kClassID);
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 1);
    EXPECT_EQ(pointer.Get(), nullptr);

    {
        TraceCapture trace;
        EXPECT_TRUE(database.ReportDanglingReferences());
        EXPECT_EQ(trace.lines, (std::vector<std::string>{
                                   "KEP WARNING: TestRecord with id:" + std::to_string(id) +
                                   " has been removed from the database but is still referenced.\n"}));
    }

    // Gives back one of two uses, so the entry stays. The assignment of null below gives back the
    // last one, and that erases the entry.
    copy.Reset();
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 1);
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 1);

    pointer = nullptr;
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 0);
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 0);
    EXPECT_EQ(database.Find(TestRecord::kClassID, id, true).GetClassID(), -255);

    TraceCapture trace;
    EXPECT_FALSE(database.ReportDanglingReferences());
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(ReferenceTest, RemovingAnUnreferencedObjectErasesItAtOnce) {
    int destroyed = 0;
    CountedRecord* record = new CountedRecord(destroyed);
    database.Add(record);
    // No pointer uses the entry, so unlike in the test above nothing is kept and the counts drop
    // to 0 in the same call.
    database.Remove(record);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 0);
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 0);
    EXPECT_FALSE(database.ReportDanglingReferences());
}

TEST_F(ReferenceTest, ObjectRefCountsUsesOfItsEntry) {
    CKepObjectRef none;
    EXPECT_EQ(none.GetDatabase(), nullptr);
    EXPECT_EQ(none.GetClassID(), -255);
    EXPECT_EQ(none.GetObject(), nullptr);
    EXPECT_FALSE(none.IsLive());
    EXPECT_TRUE(none == CKepObjectRef());

    CPtr<TestRecord> record = Add();
    const int32_t id = record->GetObjectID();
    CKepObjectRef ref = database.Find(TestRecord::kClassID, id, false);
    ASSERT_TRUE(ref.IsLive());
    // A bare pointer, kept to read the use count directly. It is valid as long as some reference
    // uses the entry, so it must not be read after the release at the end.
    CKepCacheEntry* entry = ref.GetEntry();
    EXPECT_EQ(ref.GetDatabase(), &database);
    EXPECT_EQ(ref.GetObject(), record.Get());
    EXPECT_EQ(ref.GetObjectID(), id);
    EXPECT_EQ(entry->useCount, 1);
    EXPECT_FALSE(ref == none);

    CKepObjectRef copy = ref;
    CKepObjectRef assigned;
    assigned = copy;
    // The three uses are ref, copy and assigned. Giving two of them the empty reference below
    // brings the count back to 1.
    EXPECT_EQ(entry->useCount, 3);
    EXPECT_TRUE(assigned == ref);
    CKepObjectRef& alias = assigned;
    assigned = alias;
    EXPECT_TRUE(assigned == ref);
    EXPECT_EQ(entry->useCount, 3);
    assigned = none;
    copy = none;
    EXPECT_EQ(entry->useCount, 1);

    database.Remove(ref);
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 1);
    EXPECT_EQ(ref.GetObject(), nullptr);
    // Empties the reference and gives back the last use. As the object was already removed, the
    // entry is erased with it.
    database.ReleaseRef(ref);
    EXPECT_FALSE(ref.IsLive());
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 0);
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 0);
}

TEST_F(ReferenceTest, CloseKeepsEntriesThatAreStillReferenced) {
    CPtr<TestRecord> kept = Add();
    CKepIDPtr<TestRecord> keptPointer = kept.Get();
    CKepIDPtr<TestRecord> removedPointer = Add().Get();
    database.Remove(TestRecord::kClassID, removedPointer.GetObjectID());
    ASSERT_EQ(database.GetRemovedButReferencedCount(), 1);

    // Close drops the objects but has to keep both entries, since a pointer still uses each of
    // them. Erasing them would leave keptPointer and removedPointer with entries that no longer
    // exist.
    database.Close();
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 2);
    // The removed entry is no longer counted after Close, although removedPointer still uses it,
    // so the report below stays silent.
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 0);
    EXPECT_EQ(kept->GetDatabase(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1);
    // The entry no longer holds the object, so the pointer cannot reach it.
    EXPECT_EQ(keptPointer.Get(), nullptr);
    EXPECT_FALSE(keptPointer == kept.Get());
    {
        TraceCapture trace;
        EXPECT_FALSE(database.ReportDanglingReferences());
        EXPECT_TRUE(trace.lines.empty());
    }

    keptPointer.Reset();
    removedPointer.Reset();
    EXPECT_EQ(database.GetObjectCount(TestRecord::kClassID), 0);
    EXPECT_EQ(database.GetRemovedButReferencedCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Database sources

CKepDatabase* g_functionDatabase = nullptr;
// Remembers which source asked last, so a test can check that the function is handed the source
// object itself.
const CKepDatabaseSource* g_askedBy = nullptr;

// A plain function cannot capture a test's database, so its answer comes from a global. A test has
// to set that global first, because the database of an earlier fixture is already gone.
CKepDatabase* FunctionDatabase(const CKepDatabaseSource& source) {
    g_askedBy = &source;
    return g_functionDatabase;
}

// Exposes following a persistent owner, which only holders set up themselves.
class OwnedSource : public CKepDatabaseSource {
public:
    using CKepDatabaseSource::SetOwner;
};

TEST_F(ReferenceTest, DatabaseSourceKinds) {
    CKepDatabaseSource source;
    EXPECT_EQ(source.GetKind(), CKepDatabaseSource::kNone);
    EXPECT_EQ(source.GetDatabase(), nullptr);

    source.SetDatabase(&database);
    EXPECT_EQ(source.GetKind(), CKepDatabaseSource::kDatabase);
    EXPECT_EQ(source.GetDatabase(), &database);
    const CKepDatabaseSource copy = source;
    EXPECT_EQ(copy.GetKind(), CKepDatabaseSource::kDatabase);
    EXPECT_EQ(copy.GetDatabase(), &database);

    g_functionDatabase = &database;
    source.SetFunction(FunctionDatabase);
    EXPECT_EQ(source.GetKind(), CKepDatabaseSource::kFunction);
    EXPECT_EQ(source.GetDatabase(), &database);
    EXPECT_EQ(g_askedBy, &source);

    source.Clear();
    EXPECT_EQ(source.GetKind(), CKepDatabaseSource::kNone);
    EXPECT_EQ(source.GetDatabase(), nullptr);

    // An owner's database is looked up each time, so it follows the owner in and out.
    CPtr<TestRecord> owner = new TestRecord;
    OwnedSource owned;
    owned.SetOwner(owner);
    EXPECT_EQ(owned.GetKind(), CKepDatabaseSource::kOwner);
    EXPECT_EQ(owned.GetDatabase(), nullptr);
    database.Add(owner);
    EXPECT_EQ(owned.GetDatabase(), &database);
    // The local pointer keeps the owner alive after its removal, so the source can still ask it
    // and gets no database.
    database.Remove(owner);
    EXPECT_EQ(owned.GetDatabase(), nullptr);
}

TEST_F(ReferenceTest, IDPointerResolvesThroughAFunctionSource) {
    CPtr<TestRecord> record = Add();
    g_functionDatabase = &database;
    CKepIDPtr<TestRecord> pointer;
    pointer.SetFunction(FunctionDatabase);
    ReadFromStream(pointer, kepbytes::WordString({TestRecord::kClassID, record->GetObjectID()}));
    EXPECT_EQ(pointer.GetKind(), CKepDatabaseSource::kFunction);
    EXPECT_EQ(pointer.Get(), record.Get());

    // The object stays loaded, but it is the source's answer of the moment that counts.
    CKepDatabase other;
    TraceCapture trace;
    // An empty database, no database at all and the right one are given in turn. The record is
    // returned in the last round alone, so Get must ask the function again and not reuse an
    // earlier answer.
    for (CKepDatabase* source : {&other, static_cast<CKepDatabase*>(nullptr), &database}) {
        g_functionDatabase = source;
        EXPECT_EQ(pointer.Get(), source == &database ? record.Get() : nullptr);
    }
    // The global outlives the fixture, whose database is destroyed after this test.
    g_functionDatabase = nullptr;
}

} // namespace
