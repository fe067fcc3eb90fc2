/*
 * Pins down the exact bytes that the stream and database archives write and what they make of them
 * on reading. The stream tests write into memory, compare bytes and read them back, often from
 * hand-made input. The database tests save records to a temporary file with a fixed node size, so
 * that the place of each field can be computed, and then reopen the file. Object pointers are
 * stored as a class ID and an object ID, so what they resolve to depends on the database the
 * archive has at that moment.
 */
#include "persistence/CKepDatabase.h"
#include "persistence/CKepDatabaseArchive.h"
#include "persistence/CKepException.h"
#include "persistence/CKepStreamArchive.h"
#include "persistence/CKepTextFilter.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kDataVersion = 48;
// Passed to SaveAs and used again in NodeDataOffset; the two must agree or the byte checks look in
// the wrong place.
constexpr int32_t kNodeDataSize = 128;
constexpr size_t kFileHeaderSize = 32;
constexpr size_t kNodeHeaderSize = 16;

// Runs the callback on a fresh stream archive and returns all it wrote. The text is taken while
// the archive still exists, so the bytes must have reached the stream by then.
template <class Write>
Bytes WriteToStream(Write write) {
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    write(archive);
    const std::string text = stream.str();
    return Bytes(text.begin(), text.end());
}

std::istringstream StreamOf(const Bytes& bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()), std::ios::binary);
}

// The left side is taken by value, so appending to it leaves the caller's bytes as they were.
Bytes operator+(Bytes left, const Bytes& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The data part of one node of a file saved with kNodeDataSize.
size_t NodeDataOffset(int32_t node) {
    // Skips the file header, the whole nodes before this one and this node's own header. Node 0
    // starts at 32 + 16 = 48, node 1 at 32 + 144 + 16 = 192 and node 2 at 336.
    return kFileHeaderSize + static_cast<size_t>(node) * (kNodeHeaderSize + kNodeDataSize) + kNodeHeaderSize;
}

// The range is not checked and must lie inside the bytes, which is why the file tests assert the
// file's size before they slice it.
Bytes Slice(const Bytes& bytes, size_t offset, size_t length) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// Marks the direction a text took, so a test sees which filter operations ran and in which order.
class MarkingFilter : public CKepTextFilter {
public:
    // The marks nest, so "abc" saved and then loaded becomes "r(w(abc))"; a filter that ran twice
    // or not at all would show.
    void FilterOnWrite(std::string& text) override { text = "w(" + text + ")"; }
    void FilterOnRead(std::string& text) override { text = "r(" + text + ")"; }
};

// Installs a filter for one test and puts the previous one back even when an assertion fails.
class InstalledFilter {
public:
    // SetTextFilter hands back the filter it replaces, which the destructor needs in order to
    // restore it.
    explicit InstalledFilter(CKepTextFilter* filter) : m_previous(SetTextFilter(filter)) {}
    ~InstalledFilter() { SetTextFilter(m_previous); }
    // A copy would put the previous filter back a second time, perhaps after another one had been
    // installed.
    InstalledFilter(const InstalledFilter&) = delete;
    InstalledFilter& operator=(const InstalledFilter&) = delete;

private:
    CKepTextFilter* m_previous;
};

// Reads one object pointer and keeps what it resolved to.
class PointerProbe : public CKepStorable {
public:
    void Serialize(CKepArchive& archive) override {
        archive.SerializeObjectPointer(object);
        // Noted during the read, because a database given through SerializeWithDatabase is in
        // force only for the length of that call.
        seenDatabase = archive.GetDatabase();
    }

    CKepPersistent* object = nullptr;
    CKepDatabase* seenDatabase = nullptr;
};

// Fails before it reads anything, so the stream stays where it was.
class ThrowingProbe : public CKepStorable {
public:
    void Serialize(CKepArchive&) override { throw CKepBadDataException(); }
};

// The values are chosen to reveal byte order and sign: -2 becomes FE FF FF FF, and 0x80000001 has
// its top bit set. Three longs, two shorts and three single bytes make 19 bytes in all.
TEST(StreamArchive, NumbersAreWrittenLittleEndianAndReadBack) {
    int32_t positive = 0x12345678;
    int32_t negative = -2;
    uint32_t high = 0x80000001u;
    int16_t shortValue = static_cast<int16_t>(0xABCD);
    uint16_t unsignedShort = 0x0102;
    uint8_t byte = 0x7F;
    bool flag = true;
    // Wider than a byte on purpose: 0x1FF is written as FF and its ninth bit is lost.
    int32_t code = 0x1FF;
    const Bytes bytes = WriteToStream([&](CKepArchive& archive) {
        archive.SerializeLong(positive);
        archive.SerializeLong(negative);
        archive.SerializeLong(high);
        archive.SerializeShort(shortValue);
        archive.SerializeShort(unsignedShort);
        archive.SerializeByte(byte);
        archive.SerializeByte(flag);
        archive.SerializeAsByte(code);
    });
    EXPECT_EQ(bytes, (Bytes{0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x80, 0xCD,
                            0xAB, 0x02, 0x01, 0x7F, 0x01, 0xFF}));

    std::istringstream stream = StreamOf(bytes);
    CKepStreamReadArchive archive(stream);
    int32_t readPositive = 0, readNegative = 0, readCode = 0;
    uint32_t readHigh = 0;
    int16_t readShort = 0;
    uint16_t readUnsignedShort = 0;
    uint8_t readByte = 0;
    bool readFlag = false;
    archive.SerializeLong(readPositive);
    archive.SerializeLong(readNegative);
    archive.SerializeLong(readHigh);
    archive.SerializeShort(readShort);
    archive.SerializeShort(readUnsignedShort);
    archive.SerializeByte(readByte);
    archive.SerializeByte(readFlag);
    archive.SerializeAsByte(readCode);
    EXPECT_EQ(readPositive, positive);
    EXPECT_EQ(readNegative, -2);
    EXPECT_EQ(readHigh, high);
    EXPECT_EQ(readShort, shortValue);
    EXPECT_EQ(readUnsignedShort, 0x0102);
    EXPECT_EQ(readByte, 0x7F);
    EXPECT_TRUE(readFlag);
    // Only the low byte of a code kept as a byte survives, read back zero-extended.
    EXPECT_EQ(readCode, 0xFF);
}

// The length is a four-byte word, so an empty string still takes four zero bytes.
TEST(StreamArchive, StringIsLengthThenBytesWithoutTerminator) {
    std::string text = "abc";
    std::string empty;
    EXPECT_EQ(WriteToStream([&](CKepArchive& archive) {
                  archive.SerializeString(text);
                  archive.SerializeString(empty);
              }),
              (Bytes{3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0}));
}

TEST(StreamArchive, StringOfTheLongestLengthRoundTrips) {
    std::string longest(CKepArchive::kMaxStringLength, 'x');
    // A different last character shows that the end of the string survived, not just its length.
    longest.back() = 'y';
    const Bytes bytes = WriteToStream([&](CKepArchive& archive) { archive.SerializeString(longest); });
    ASSERT_EQ(bytes.size(), 4u + 65536u);
    // 65536 is 0x00010000, which is 00 00 01 00 with the low byte first.
    EXPECT_EQ(Slice(bytes, 0, 4), (Bytes{0x00, 0x00, 0x01, 0x00}));

    std::istringstream stream = StreamOf(bytes);
    CKepStreamReadArchive archive(stream);
    std::string read;
    archive.SerializeString(read);
    EXPECT_EQ(read, longest);
}

// One character over the limit. The length goes out before the check fails and is not taken back,
// so a stream that has thrown this way holds a partial string.
TEST(StreamArchive, OverlongStringThrowsAfterItsLengthWasWritten) {
    std::string overlong(65537, 'x');
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    try {
        archive.SerializeString(overlong);
        FAIL() << "an over-long string was written";
    } catch (const CKepBadDataException& error) {
        EXPECT_STREQ(error.what(), "Database is corrupt");
    }
    // 65537 with the low byte first. The explicit size of 4 is needed because the text contains
    // zero bytes, and a plain literal would end at the first of them.
    EXPECT_EQ(stream.str(), std::string("\x01\x00\x01\x00", 4));
}

TEST(StreamArchive, OverlongStoredLengthThrowsOnRead) {
    // The bytes are all there, so it is the length itself that is refused.
    const Bytes bytes = Bytes{0x01, 0x00, 0x01, 0x00} + Bytes(65537, 'x');
    std::istringstream stream = StreamOf(bytes);
    CKepStreamReadArchive archive(stream);
    // A starting value that shows the target is not touched when the length is refused.
    std::string read = "unchanged";
    try {
        archive.SerializeString(read);
        FAIL() << "an over-long string was read";
    } catch (const CKepBadDataException& error) {
        EXPECT_STREQ(error.what(), "Database is corrupt");
    }
    EXPECT_EQ(read, "unchanged");
}

TEST(StreamArchive, EmbeddedZeroCutsTheStringButAllItsBytesAreConsumed) {
    // The stored length is 5 but a zero comes third, so the text ends at "ab". The 7 behind it
    // reads correctly only if "c" and "d" were consumed too.
    const Bytes bytes = Bytes{5, 0, 0, 0, 'a', 'b', 0, 'c', 'd'} + Bytes{7, 0, 0, 0};
    std::istringstream stream = StreamOf(bytes);
    CKepStreamReadArchive archive(stream);
    std::string text;
    int32_t following = 0;
    archive.SerializeString(text);
    archive.SerializeLong(following);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(following, 7);
}

TEST(StreamArchive, VersionIsMinusOneAndThereIsNoDatabase) {
    std::istringstream input;
    std::ostringstream output;
    CKepStreamReadArchive reader(input);
    CKepStreamWriteArchive writer(output);
    EXPECT_EQ(reader.GetVersion(), -1);
    EXPECT_EQ(writer.GetVersion(), -1);
    EXPECT_FALSE(reader.IsStoring());
    EXPECT_TRUE(writer.IsStoring());
    EXPECT_EQ(reader.GetDatabase(), nullptr);
    EXPECT_EQ(writer.GetDatabase(), nullptr);
}

// Class ID -255 is 0xFFFFFF01, hence the leading 01 FF FF FF, and it is followed by object ID -1.
// The record is written as class 36 and object 9.
TEST(StreamArchive, ObjectPointersAreClassAndObjectIDWithNullAsMinus255) {
    CKepDatabase database;
    CKepPtr<TestRecord> record = new TestRecord(5);
    record->SetObjectID(9);
    database.Add(record);

    CKepPersistent* null = nullptr;
    CKepPersistent* object = record;
    const Bytes bytes = WriteToStream([&](CKepArchive& archive) {
        archive.SerializeObjectPointer(null);
        archive.SerializeObjectPointer(object);
    });
    EXPECT_EQ(bytes, (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 36, 0, 0, 0, 9, 0, 0, 0}));

    // Both null forms read back as null; an object resolves only against a database given for it.
    const Bytes nulls =
        Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF} + Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Four pointers in a row: the two null forms, then the record's pointer twice, once to be read
    // without a database and once with one.
    std::istringstream nullStream = StreamOf(nulls + Slice(bytes, 8, 8) + Slice(bytes, 8, 8));
    CKepStreamReadArchive reader(nullStream);
    PointerProbe first, second, withoutDatabase, withDatabase;
    // Preset to the record, so a null afterwards must have been put there by the read.
    first.object = second.object = withoutDatabase.object = record;
    reader.SerializeStorable(first);
    reader.SerializeStorable(second);
    reader.SerializeStorable(withoutDatabase);
    reader.SerializeWithDatabase(withDatabase, &database);
    EXPECT_EQ(first.object, nullptr);
    EXPECT_EQ(second.object, nullptr);
    EXPECT_EQ(withoutDatabase.object, nullptr);
    EXPECT_EQ(withDatabase.object, record.Get());
}

// Both databases hold an object with ID 3, so the same eight bytes resolve to a different record
// in each, and the result tells which database was in force. The four copies are used up by
// before, nested, after and outside, in that order.
TEST(StreamArchive, SerializeWithDatabaseRestoresThePreviousDatabase) {
    CKepDatabase outer, inner;
    CKepPtr<TestRecord> inOuter = new TestRecord(1);
    CKepPtr<TestRecord> inInner = new TestRecord(2);
    inOuter->SetObjectID(3);
    inInner->SetObjectID(3);
    outer.Add(inOuter);
    inner.Add(inInner);

    const Bytes pointer{36, 0, 0, 0, 3, 0, 0, 0};
    std::istringstream stream = StreamOf(pointer + pointer + pointer + pointer);
    CKepStreamReadArchive archive(stream);

    // A storable that reads one pointer itself, then one inside a nested database, then one more.
    struct Nested : CKepStorable {
        CKepDatabase* innerDatabase = nullptr;
        PointerProbe before, nested, after;
        void Serialize(CKepArchive& archive) override {
            archive.SerializeStorable(before);
            archive.SerializeWithDatabase(nested, innerDatabase);
            archive.SerializeStorable(after);
        }
    } nested;
    nested.innerDatabase = &inner;
    // The outer database is set for the whole of nested, which switches to the inner one for its
    // middle pointer only.
    archive.SerializeWithDatabase(nested, &outer);
    EXPECT_EQ(nested.before.object, inOuter.Get());
    EXPECT_EQ(nested.nested.object, inInner.Get());
    EXPECT_EQ(nested.after.object, inOuter.Get());

    PointerProbe outside;
    archive.SerializeStorable(outside);
    // The outer call has ended and the archive had no database before it, so the pointer cannot be
    // resolved.
    EXPECT_EQ(outside.object, nullptr);

    // An exception thrown inside leaves the previous database in place as well.
    ThrowingProbe throwing;
    // The throwing probe leaves this pointer unread, so the null checked below comes from the
    // missing database and not from a stream that has run out.
    std::istringstream again = StreamOf(pointer);
    CKepStreamReadArchive second(again);
    EXPECT_THROW(second.SerializeWithDatabase(throwing, &outer), CKepBadDataException);
    PointerProbe afterThrow;
    second.SerializeStorable(afterThrow);
    EXPECT_EQ(afterThrow.object, nullptr);
}

// Unlike a stream archive, this one has a database of its own to go back to, and the override must
// not replace it for good.
TEST(DatabaseArchive, GetDatabaseIsTheOverrideWhileOneIsSetElseItsOwn) {
    CKepDatabase own, other;
    CKepPtr<TestRecord> record = new TestRecord(1);
    CKepDatabaseWriteArchive archive(&own, record);
    EXPECT_EQ(archive.GetDatabase(), &own);
    PointerProbe probe;
    archive.SerializeWithDatabase(probe, &other);
    EXPECT_EQ(probe.seenDatabase, &other);
    EXPECT_EQ(archive.GetDatabase(), &own);
}

// A database file written by SaveAs and opened again, with helpers to look at its bytes.
class SavedDatabaseTest : public ::testing::Test {
protected:
    // Saves the objects as the only contents of a new file.
    bool Save(std::initializer_list<CKepPersistent*> objects) {
        // The writer is a separate database that is gone before the file is reopened, so the tests
        // see what was stored and not objects left in memory. They rely on the objects getting IDs
        // 1 and 2 in the order they are given.
        CKepDatabase writer;
        for (CKepPersistent* object : objects)
            writer.Add(object);
        return writer.SaveAs(m_path, kDataVersion, kNodeDataSize);
    }

    bool Reopen() {
        // Also lets a test open the file again after changing its bytes.
        m_database.Close();
        return m_database.Open(m_path, CKepDatabase::kReadOnly);
    }

    TestRecord* LoadRecord(int32_t objectID) {
        // The result is null both when nothing was loaded and when the object is of another class,
        // so callers assert it before use.
        return dynamic_cast<TestRecord*>(m_database.LoadByID(TestRecord::kClassID, objectID));
    }

    // The order matters: m_path is built from m_dir, and m_database comes last so that it is
    // destroyed before the folder.
    TempDir m_dir;
    std::string m_path = m_dir.File("archive.kep");
    CKepDatabase m_database;
};

TEST_F(SavedDatabaseTest, VersionIsTheFilesDataVersion) {
    CKepPtr<TestRecord> record = new TestRecord(1);
    ASSERT_TRUE(Save({record}));
    ASSERT_TRUE(Reopen());
    CKepDatabaseReadArchive reader(&m_database, record);
    CKepDatabaseWriteArchive writer(&m_database, record);
    EXPECT_EQ(reader.GetVersion(), kDataVersion);
    EXPECT_EQ(writer.GetVersion(), kDataVersion);
    EXPECT_EQ(reader.GetDatabase(), &m_database);
}

TEST_F(SavedDatabaseTest, NullPointerIsStoredAsZeroAndMinusOne) {
    // Laid out as value, name, next, link, numbers; with an empty name next is at bytes 8 to 15.
    CKepPtr<TestRecord> withNull = new TestRecord(0x11);
    CKepPtr<TestRecord> withOutsider = new TestRecord(0x22);
    // An object in no database has no identity to store, so it is written as object ID -1.
    withOutsider->next = new TestRecord(0x33);
    ASSERT_TRUE(Save({withNull, withOutsider}));
    withOutsider->next = nullptr;

    Bytes file = kepbytes::ReadFileBytes(m_path);
    ASSERT_GE(file.size(), NodeDataOffset(2));
    // The 20 bytes are the value 0x11, an empty name's length, next as class 0 and object -1, and
    // the start of link.
    EXPECT_EQ(Slice(file, NodeDataOffset(0), 20),
              (Bytes{0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    // The outsider keeps its class ID, 36; only its object ID is replaced by -1.
    EXPECT_EQ(Slice(file, NodeDataOffset(1) + 8, 8), (Bytes{36, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    ASSERT_TRUE(Reopen());
    for (int32_t objectID : {1, 2}) {
        TestRecord* record = LoadRecord(objectID);
        ASSERT_NE(record, nullptr) << objectID;
        EXPECT_EQ(record->next.Get(), nullptr) << objectID;
    }

    // The stream archives' null form reads back as null through a database archive as well.
    m_database.Close();
    const Bytes streamNull{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Overwrites next of the first record, at 48 + 8 = 56 in the file, and leaves the value before
    // it alone. The value is checked after loading, to show that the rest of the record still
    // reads correctly.
    std::copy(streamNull.begin(), streamNull.end(),
              file.begin() + static_cast<std::ptrdiff_t>(NodeDataOffset(0) + 8));
    kepbytes::WriteFileBytes(m_path, file);
    ASSERT_TRUE(Reopen());
    TestRecord* patched = LoadRecord(1);
    ASSERT_NE(patched, nullptr);
    EXPECT_EQ(patched->GetValue(), 0x11);
    EXPECT_EQ(patched->next.Get(), nullptr);
}

TEST_F(SavedDatabaseTest, CycleIsReadOnceWithEachObjectMadeOnce) {
    CKepPtr<TestRecord> first = new TestRecord(1, "first");
    CKepPtr<TestRecord> second = new TestRecord(2, "second");
    first->next = second;
    second->next = first;
    first->numbers = {1, 2};
    second->numbers = {3};
    // The result is kept and asserted only after the links are cleared, since a failed assertion
    // leaves the test at once and the two records would still point at each other.
    const bool saved = Save({first, second});
    first->next = nullptr;
    second->next = nullptr;
    ASSERT_TRUE(saved);

    ASSERT_TRUE(Reopen());
    TestRecord* a = LoadRecord(1);
    ASSERT_NE(a, nullptr);
    // The second record was made and read in the same pass, not on its own load.
    const CKepObjectRef secondRef = m_database.Find(TestRecord::kClassID, 2, false);
    ASSERT_NE(secondRef.GetObject(), nullptr);
    TestRecord* b = a->next.Get();
    // The same address, not just equal contents: the pointer inside the first record and the
    // database's own lookup must lead to one object.
    ASSERT_EQ(b, secondRef.GetObject());
    EXPECT_EQ(b->GetName(), "second");
    EXPECT_EQ(b->numbers, (std::vector<int16_t>{3}));
    EXPECT_EQ(b->next.Get(), a);
    EXPECT_EQ(a->GetName(), "first");
    EXPECT_EQ(a->numbers, (std::vector<int16_t>{1, 2}));
    // Loading the second record by its ID must return the object already made, not a fresh copy.
    EXPECT_EQ(LoadRecord(2), b);
    // Breaks the loop between the loaded records as well.
    a->next = nullptr;
}

TEST_F(SavedDatabaseTest, TextFilterAppliesToDatabaseArchivesOnly) {
    MarkingFilter filter;
    // Declared after the filter, so it is uninstalled before the filter is destroyed.
    InstalledFilter installed(&filter);

    std::string text = "abc";
    const Bytes streamed = WriteToStream([&](CKepArchive& archive) { archive.SerializeString(text); });
    EXPECT_EQ(streamed, (Bytes{3, 0, 0, 0, 'a', 'b', 'c'}));
    std::istringstream stream = StreamOf(streamed);
    CKepStreamReadArchive reader(stream);
    std::string read;
    reader.SerializeString(read);
    EXPECT_EQ(read, "abc");

    CKepPtr<TestRecord> record = new TestRecord(1, "abc");
    ASSERT_TRUE(Save({record}));
    // Saving filters only what goes into the file; the record in memory keeps its plain name.
    EXPECT_EQ(record->GetName(), "abc");
    const Bytes file = kepbytes::ReadFileBytes(m_path);
    ASSERT_GE(file.size(), NodeDataOffset(1));
    // The name follows the four-byte value. Its stored length is 6, counting "w(abc)" and not the
    // 3 characters of "abc", so the filter runs before the length is written.
    EXPECT_EQ(Slice(file, NodeDataOffset(0) + 4, 10), (Bytes{6, 0, 0, 0, 'w', '(', 'a', 'b', 'c', ')'}));

    ASSERT_TRUE(Reopen());
    TestRecord* loaded = LoadRecord(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), "r(w(abc))");
}

} // namespace
