// A save interrupted at any write must leave a file that opens with every object as it was before
// the save or as the save meant to leave it, and that passes the integrity check.
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {
struct ObjectState {
    int32_t value = 0;
    size_t payloadSize = 0;
    bool operator==(const ObjectState&) const = default;
};

// Object IDs 1-4 are records, 5-8 payloads of one to several nodes.
constexpr int32_t kRecords = 4;
constexpr int32_t kPayloads = 4;

void WriteOriginal(const std::string& path) {
    CKepDatabase database;
    for (int32_t i = 1; i <= kRecords; ++i)
        database.Add(new TestRecord(i * 10, "record " + std::to_string(i)));
    for (int32_t i = 1; i <= kPayloads; ++i)
        database.Add(new TestPayload(static_cast<size_t>(100 * i * i), static_cast<uint8_t>(i)));
    ASSERT_TRUE(database.SaveAs(path, 48, 128));
}

// Changes values, grows and shrinks payloads, removes one object and adds two.
void ApplyChanges(CKepDatabase& database) {
    for (int32_t id = 1; id <= kRecords; id += 2)
        static_cast<TestRecord*>(database.LoadByID(TestRecord::kClassID, id))->SetValue(-id);
    static_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, 5))->Resize(900, 0x55);
    static_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, 8))->Resize(10, 0x66);
    database.Remove(TestRecord::kClassID, 2);
    database.Add(new TestRecord(99, "added"));
    database.Add(new TestPayload(500, 0x77));
}

std::optional<ObjectState> StateOf(CKepDatabase& database, int32_t objectID) {
    if (auto* record = static_cast<TestRecord*>(database.LoadByID(TestRecord::kClassID, objectID)))
        return ObjectState{record->GetValue(), 0};
    if (auto* payload = static_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, objectID)))
        return ObjectState{0, payload->bytes.size()};
    return std::nullopt;
}

std::vector<std::optional<ObjectState>> StatesInFile(const std::string& path) {
    CKepDatabase database;
    EXPECT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    EXPECT_TRUE(database.CheckIntegrity());
    std::vector<std::optional<ObjectState>> states;
    for (int32_t id = 1; id <= kRecords + kPayloads + 2; ++id)
        states.push_back(StateOf(database, id));
    return states;
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteOriginal(original);
        std::filesystem::copy_file(original, work);
        {
            CKepDatabase database;
            ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
            ApplyChanges(database);
            SetKepWriteFailureHook([this] { return ++writes, false; });
            ASSERT_TRUE(database.Commit());
            SetKepWriteFailureHook({});
        }
        before = StatesInFile(original);
        after = StatesInFile(work);
        ASSERT_NE(before, after);
        ASSERT_GT(writes, 20);
    }

    void TearDown() override { SetKepWriteFailureHook({}); }

    TempDir folder;
    const std::string original = folder.File("original.crs");
    const std::string work = folder.File("work.crs");
    int writes = 0;
    std::vector<std::optional<ObjectState>> before;
    std::vector<std::optional<ObjectState>> after;
};

TEST_F(CrashSafetyTest, EveryInterruptedCommitLeavesTheOldFileWhole) {
    const std::vector<uint8_t> originalBytes = kepbytes::ReadFileBytes(original);
    for (int failAt = 0; failAt < writes; ++failAt) {
        SCOPED_TRACE("writes fail from number " + std::to_string(failAt));
        std::filesystem::copy_file(original, work, std::filesystem::copy_options::overwrite_existing);
        {
            CKepDatabase database;
            ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
            ApplyChanges(database);
            int count = 0;
            SetKepWriteFailureHook([&count, failAt] { return count++ >= failAt; });
            EXPECT_FALSE(database.Commit());
            SetKepWriteFailureHook({});
        }
        EXPECT_EQ(kepbytes::ReadFileBytes(work), originalBytes);
        EXPECT_EQ(StatesInFile(work), before);
    }
}

TEST_F(CrashSafetyTest, ACommitThatFailedCanBeRepeatedOnceWritesWorkAgain) {
    std::filesystem::copy_file(original, work, std::filesystem::copy_options::overwrite_existing);
    {
        CKepDatabase database;
        ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
        ApplyChanges(database);
        int count = 0;
        SetKepWriteFailureHook([&count, this] { return count++ >= writes / 2; });
        EXPECT_FALSE(database.Commit());
        SetKepWriteFailureHook({});
        EXPECT_TRUE(database.Commit());
    }
    EXPECT_EQ(StatesInFile(work), after);
}

TEST_F(CrashSafetyTest, AnInterruptedSaveAsLeavesTheOldFileWhole) {
    const std::vector<uint8_t> originalBytes = kepbytes::ReadFileBytes(original);
    std::filesystem::copy_file(original, work, std::filesystem::copy_options::overwrite_existing);
    CKepDatabase database;
    ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
    ApplyChanges(database);
    int count = 0;
    SetKepWriteFailureHook([&count] { return count++ >= 5; });
    EXPECT_FALSE(database.SaveAs(work, 48, 128));
    SetKepWriteFailureHook({});
    EXPECT_EQ(kepbytes::ReadFileBytes(work), originalBytes);
    EXPECT_TRUE(database.SaveAs(work, 48, 128));
    database.Close();
    EXPECT_EQ(StatesInFile(work), after);
}
} // namespace
