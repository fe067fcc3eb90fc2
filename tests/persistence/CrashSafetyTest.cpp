// A save that fails at any file operation, or whose process is killed at any of them, leaves the
// file holding one whole state: the old one, or the new one once the save has answered true or got
// past the point where it can no longer be undone. The file passes the integrity check either way.
#include "persistence/CKepDatabase.h"
#include "persistence/KepChecksum.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/FileHookScope.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TestObjects.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {
struct ObjectState {
    int32_t value = 0;
    size_t payloadSize = 0;
    bool operator==(const ObjectState&) const = default;
};

using States = std::vector<std::optional<ObjectState>>;
using Save = std::function<bool(CKepDatabase&)>;

// Object IDs 1-12 are records, 13-16 payloads of one to several nodes, 17 and 18 added by the
// changes.
constexpr int32_t kRecords = 12;
constexpr int32_t kPayloads = 4;
constexpr int32_t kObjectIDs = kRecords + kPayloads + 2;

// Record 4 is removed again by a commit, so the file has a free node.
void WriteOriginal(const std::string& path) {
    CKepDatabase database;
    for (int32_t i = 1; i <= kRecords; ++i)
        database.Add(new TestRecord(i * 10, "record " + std::to_string(i)));
    for (int32_t i = 1; i <= kPayloads; ++i)
        database.Add(new TestPayload(static_cast<size_t>(100 * i * i), static_cast<uint8_t>(i)));
    ASSERT_TRUE(database.SaveAs(path, 48, 128));
    database.Remove(TestRecord::kClassID, 4);
    ASSERT_TRUE(database.Commit());
}

// Changes every third record, grows one payload and shrinks another, removes one object and adds
// two, the second so large that the node area grows over the old meta data.
void ApplyChanges(CKepDatabase& database) {
    for (int32_t id = 3; id <= kRecords; id += 3)
        static_cast<TestRecord*>(database.LoadByID(TestRecord::kClassID, id))->SetValue(-id);
    static_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, kRecords + 1))->Resize(900, 0x55);
    static_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, kRecords + 4))->Resize(10, 0x66);
    database.Remove(TestRecord::kClassID, 2);
    database.Add(new TestRecord(99, "added"));
    database.Add(new TestPayload(2500, 0x77));
}

std::optional<ObjectState> StateOf(CKepDatabase& database, int32_t objectID) {
    if (auto* record = static_cast<TestRecord*>(database.LoadByID(TestRecord::kClassID, objectID)))
        return ObjectState{record->GetValue(), 0};
    if (auto* payload = static_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, objectID)))
        return ObjectState{0, payload->bytes.size()};
    return std::nullopt;
}

// The states the file holds, opened as any reader opens it (undoing an unfinished commit first).
States StatesInFile(const std::string& path) {
    CKepDatabase database;
    EXPECT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    EXPECT_TRUE(database.CheckIntegrity());
    EXPECT_FALSE(fs::exists(path + "-journal"));
    States states;
    for (int32_t id = 1; id <= kObjectIDs; ++id)
        states.push_back(StateOf(database, id));
    return states;
}

// Copies the file and its journal, if there is one, into another folder: what a crash at this
// moment would leave, to be opened without disturbing the database that made it.
std::string Snapshot(const std::string& path, const TempDir& into) {
    const std::string copy = into.File(fs::path(path).filename().string());
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    fs::remove(copy + "-journal");
    if (fs::exists(path + "-journal"))
        fs::copy_file(path + "-journal", copy + "-journal");
    return copy;
}

const char* NameOf(KepFileOperation operation) {
    switch (operation) {
    case KepFileOperation::kOpen:
        return "open";
    case KepFileOperation::kRead:
        return "read";
    case KepFileOperation::kSeek:
        return "seek";
    case KepFileOperation::kWrite:
        return "write";
    case KepFileOperation::kSync:
        return "sync";
    case KepFileOperation::kTruncate:
        return "truncate";
    case KepFileOperation::kClose:
        return "close";
    case KepFileOperation::kRename:
        return "rename";
    case KepFileOperation::kRemove:
        return "remove";
    case KepFileOperation::kSyncFolder:
        return "folder sync";
    }
    return "?";
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteOriginal(original);
        originalBytes = kepbytes::ReadFileBytes(original);
        before = StatesInFile(original);
        for (const auto& [save, operations] :
             {std::pair{commit, &commitOperations}, {saveAs, &saveAsOperations}}) {
            StartFromTheOriginal();
            CKepDatabase database;
            ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
            ApplyChanges(database);
            FileOperationLog log;
            ASSERT_TRUE(save(database));
            *operations = log.seen;
            database.Close();
            // Both saves leave the same objects.
            if (after.empty())
                after = StatesInFile(work);
            EXPECT_EQ(StatesInFile(work), after);
        }
        ASSERT_NE(before, after);
    }

    void StartFromTheOriginal() {
        fs::copy_file(original, work, fs::copy_options::overwrite_existing);
        fs::remove(work + "-journal");
        fs::remove(work + ".saving");
    }

    static int CountOf(const std::vector<FileOperationSeen>& operations, KepFileOperation operation) {
        int count = 0;
        for (const FileOperationSeen& seen : operations)
            count += seen.operation == operation;
        return count;
    }

    // Runs the save in a child process that is killed just before its file operation number step
    // (or finishes when there are fewer); answers the states the file is left with.
    States StatesAfterAKill(const Save& save, size_t step) {
        StartFromTheOriginal();
        const pid_t child = fork();
        if (child == 0) {
            CKepDatabase database;
            if (!database.Open(work, CKepDatabase::kReadWrite))
                _exit(2);
            ApplyChanges(database);
            size_t seen = 0;
            SetKepFileHook([&seen, step](const KepFileEvent&) {
                if (seen++ == step)
                    std::raise(SIGKILL);
                return false;
            });
            _exit(save(database) ? 0 : 3);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "status " << status;
        return StatesInFile(work);
    }

    // Every kill point in turn: the file holds the old state up to some point and the new one from
    // there on.
    void ExpectEveryKillLeavesOneWholeState(const Save& save,
                                            const std::vector<FileOperationSeen>& operations) {
        std::optional<size_t> firstNew;
        for (size_t step = 0; step <= operations.size(); ++step) {
            SCOPED_TRACE(testing::Message()
                         << "killed before operation " << step << " of " << operations.size()
                         << (step < operations.size() ? NameOf(operations[step].operation) : ""));
            const States states = StatesAfterAKill(save, step);
            if (states == after) {
                firstNew = firstNew.value_or(step);
            } else {
                EXPECT_EQ(states, before);
                EXPECT_FALSE(firstNew) << "the old state came back after the new one from " << *firstNew;
            }
        }
        EXPECT_TRUE(firstNew);
        EXPECT_GT(firstNew.value_or(0), operations.size() / 2);
    }

    TempDir folder;
    const std::string original = folder.File("original.crs");
    const std::string work = folder.File("work.crs");
    const Save commit = [](CKepDatabase& database) { return database.Commit(); };
    const Save saveAs = [this](CKepDatabase& database) { return database.SaveAs(work, 48, 128); };
    std::vector<uint8_t> originalBytes;
    std::vector<FileOperationSeen> commitOperations;
    std::vector<FileOperationSeen> saveAsOperations;
    States before;
    States after;
};

// One failing operation, or every one from some point on, of each kind a commit makes. The commit
// answers false with the old state in the file and in memory (and succeeds once the file system
// works again), or answers true with the new state in the file.
TEST_F(CrashSafetyTest, EveryFailingOperationOfACommitLeavesOneWholeState) {
    TraceCapture quiet;
    for (const KepFileOperation kind :
         {KepFileOperation::kRead, KepFileOperation::kSeek, KepFileOperation::kWrite, KepFileOperation::kSync,
          KepFileOperation::kOpen, KepFileOperation::kClose, KepFileOperation::kRemove,
          KepFileOperation::kSyncFolder}) {
        const int count = CountOf(commitOperations, kind);
        EXPECT_GT(count, 0) << NameOf(kind);
        int refused = 0;
        for (const bool fromThereOn : {false, true}) {
            for (int failing = 0; failing < count; ++failing) {
                SCOPED_TRACE(testing::Message()
                             << NameOf(kind) << (fromThereOn ? " from number " : " number ") << failing
                             << " of " << count << " fails");
                StartFromTheOriginal();
                TempDir snapshots;
                CKepDatabase database;
                ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
                ApplyChanges(database);
                const int32_t freeNode = database.GetFreeNodePointer();
                const int32_t lastNode = database.GetLastNode();
                const int32_t saveCounter = database.GetSaveCounter();
                TraceCapture trace;
                bool committed = false;
                {
                    int seen = 0;
                    FileHookScope failures([&](const KepFileEvent& event) {
                        if (event.operation != kind)
                            return false;
                        const int number = seen++;
                        return fromThereOn ? number >= failing : number == failing;
                    });
                    committed = database.Commit();
                }
                const std::string snapshot = Snapshot(work, snapshots);
                if (committed || trace.Contains("did not confirm")) {
                    // Past the journal's removal only the folder's sync can still fail: the new state
                    // is in place, but the system did not confirm that it lasts.
                    EXPECT_TRUE(committed || kind == KepFileOperation::kSyncFolder);
                    EXPECT_EQ(StatesInFile(snapshot), after);
                    continue;
                }
                ++refused;
                EXPECT_EQ(database.GetFreeNodePointer(), freeNode);
                EXPECT_EQ(database.GetLastNode(), lastNode);
                EXPECT_EQ(database.GetSaveCounter(), saveCounter);
                EXPECT_EQ(StatesInFile(snapshot), before);
                EXPECT_EQ(kepbytes::ReadFileBytes(snapshot), originalBytes);
                EXPECT_TRUE(database.Commit());
                EXPECT_EQ(StatesInFile(Snapshot(work, snapshots)), after);
            }
        }
        EXPECT_GT(refused, 0) << NameOf(kind);
    }
}

// A save whose only failure is the folder's last sync has put the new state in place, in the file
// and in memory; its caller is told so, apart from a save that failed.
TEST_F(CrashSafetyTest, ASaveWhoseLastFolderSyncFailsIsToldApartFromAFailedSave) {
    for (const auto& [save, operations, name] : {std::tuple{commit, &commitOperations, "commit"},
                                                 std::tuple{saveAs, &saveAsOperations, "save as"}}) {
        SCOPED_TRACE(name);
        const int folderSyncs = CountOf(*operations, KepFileOperation::kSyncFolder);
        for (const KepFileOperation failing : {KepFileOperation::kSyncFolder, KepFileOperation::kWrite}) {
            StartFromTheOriginal();
            CKepDatabase database;
            ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
            ApplyChanges(database);
            TraceCapture trace;
            bool saved = false;
            {
                int seen = 0;
                FileHookScope failures([&](const KepFileEvent& event) {
                    if (event.operation != failing)
                        return false;
                    const int number = seen++;
                    return failing == KepFileOperation::kWrite || number == folderSyncs - 1;
                });
                saved = save(database);
            }
            EXPECT_FALSE(saved);
            if (failing == KepFileOperation::kSyncFolder) {
                EXPECT_EQ(database.GetLastSaveResult(), CKepDatabase::SaveResult::kSavedNotDurable);
                EXPECT_TRUE(trace.Contains("did not confirm that it survives a power cut"));
                EXPECT_TRUE(save(database));
                EXPECT_EQ(database.GetLastSaveResult(), CKepDatabase::SaveResult::kSaved);
                database.Close();
                EXPECT_EQ(StatesInFile(work), after);
            } else {
                EXPECT_EQ(database.GetLastSaveResult(), CKepDatabase::SaveResult::kNotSaved);
                database.Close();
                EXPECT_EQ(StatesInFile(work), before);
            }
        }
    }
}

TEST_F(CrashSafetyTest, AKillAtAnyStepOfACommitLeavesOneWholeState) {
    ExpectEveryKillLeavesOneWholeState(commit, commitOperations);
}

TEST_F(CrashSafetyTest, AKillAtAnyStepOfASaveAsLeavesOneWholeState) {
    ExpectEveryKillLeavesOneWholeState(saveAs, saveAsOperations);
    // The sibling the killed save left is cleared away by the next open for writing.
    StatesAfterAKill(saveAs, saveAsOperations.size() / 2);
    ASSERT_TRUE(fs::exists(work + ".saving"));
    CKepDatabase database;
    ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
    EXPECT_FALSE(fs::exists(work + ".saving"));
}

// A commit whose undoing failed leaves its journal; a SaveAs over the file replaces file and
// journal, and a journal of another state of the file is removed at the next open, not applied.
TEST_F(CrashSafetyTest, SaveAsOverAFileWithAnUnfinishedCommitReplacesItWhole) {
    StartFromTheOriginal();
    CKepDatabase database;
    ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
    ApplyChanges(database);
    {
        FileHookScope failWrites([this](const KepFileEvent& event) {
            return event.operation == KepFileOperation::kWrite && event.path == work;
        });
        EXPECT_FALSE(database.Commit());
    }
    const std::string journal = work + "-journal";
    ASSERT_TRUE(fs::exists(journal));
    const std::vector<uint8_t> journalBytes = kepbytes::ReadFileBytes(journal);
    ASSERT_TRUE(database.SaveAs(work, 48, 128));
    EXPECT_FALSE(fs::exists(journal));
    database.Close();
    EXPECT_EQ(StatesInFile(work), after);
    kepbytes::WriteFileBytes(journal, journalBytes);
    TraceCapture trace;
    EXPECT_EQ(StatesInFile(work), after);
    EXPECT_TRUE(trace.Contains("which belongs to another state of the file"))
        << testing::PrintToString(trace.lines);
}

// The journal of a commit cut short after it began to write the file, and that journal with its
// header's database length changed and its checksum made good again: only the journal the save
// wrote undoes the commit; each changed one is refused, naming the journal, and leaves file and
// journal as they are. A journal written before headers carried their check (version 1, whose
// checksum follows the fields at once) is still undone when what it records fits the file.
TEST_F(CrashSafetyTest, OnlyTheJournalASaveWroteUndoesItsCommit) {
    constexpr size_t kFields = 36;
    constexpr size_t kHeaderSize = 52;
    StartFromTheOriginal();
    {
        CKepDatabase database;
        ASSERT_TRUE(database.Open(work, CKepDatabase::kReadWrite));
        ApplyChanges(database);
        int writes = 0;
        FileHookScope cutShort([&](const KepFileEvent& event) {
            return event.operation == KepFileOperation::kWrite && event.path == work && ++writes > 2;
        });
        TraceCapture quiet;
        EXPECT_FALSE(database.Commit());
    }
    const std::string journal = work + "-journal";
    ASSERT_TRUE(fs::exists(journal));
    const std::vector<uint8_t> cutFile = kepbytes::ReadFileBytes(work);
    const std::vector<uint8_t> saved = kepbytes::ReadFileBytes(journal);
    ASSERT_NE(cutFile, originalBytes);
    ASSERT_EQ(kepbytes::WordAt(saved, 4), 2);

    // A journal of records under a header (without its checksum) that names the database length,
    // the record count and the record bytes, summed as a save sums it. A forger's journal holds
    // only the database's header, as it was, so that every record lies within any length named.
    const std::vector<uint8_t> allRecords(saved.begin() + static_cast<std::ptrdiff_t>(kHeaderSize),
                                          saved.end());
    std::vector<uint8_t> headerRecord = kepbytes::Words({0, 0, 32});
    headerRecord.insert(headerRecord.end(), originalBytes.begin(), originalBytes.begin() + 32);
    const auto summed = [](std::vector<uint8_t> head, int64_t databaseSize,
                           const std::vector<uint8_t>& records, int32_t recordCount) {
        const auto put = [&head](size_t at, uint64_t value, size_t size) {
            for (size_t b = 0; b < size; ++b)
                head[at + b] = static_cast<uint8_t>(value >> (8 * b));
        };
        put(8, static_cast<uint64_t>(databaseSize), 8);
        put(24, static_cast<uint64_t>(recordCount), 4);
        put(28, records.size(), 8);
        KepChecksum checksum;
        checksum.Add(head.data(), head.size());
        checksum.Add(records.data(), records.size());
        std::vector<uint8_t> bytes = head;
        for (size_t b = 0; b < 8; ++b)
            bytes.push_back(static_cast<uint8_t>(checksum.Value() >> (8 * b)));
        bytes.insert(bytes.end(), records.begin(), records.end());
        return bytes;
    };
    const std::vector<uint8_t> head(saved.begin(),
                                    saved.begin() + static_cast<std::ptrdiff_t>(kHeaderSize - 8));
    std::vector<uint8_t> firstVersionHead(saved.begin(),
                                          saved.begin() + static_cast<std::ptrdiff_t>(kFields));
    firstVersionHead[4] = 1;
    const auto forged = [&](const std::vector<uint8_t>& forgedHead, int64_t databaseSize) {
        return summed(forgedHead, databaseSize, headerRecord, 1);
    };
    const auto originalSize = static_cast<int64_t>(originalBytes.size());
    const struct {
        const char* name;
        std::vector<uint8_t> journal;
        bool undoes;
    } cases[] = {
        {"35 bytes", forged(head, 35), false},
        {"a header's length", forged(head, 32), false},
        {"half the file", forged(head, originalSize / 2), false},
        {"the end of its nodes", forged(head, kepbytes::MetaOffset(kepbytes::WordAt(originalBytes, 28))),
         false},
        {"one byte short", forged(head, originalSize - 1), false},
        {"the file's own length", forged(head, originalSize), false},
        {"version 1 naming 35 bytes", forged(firstVersionHead, 35), false},
        {"version 1 as a save wrote it",
         summed(firstVersionHead, originalSize, allRecords, kepbytes::WordAt(saved, 24)), true},
        {"as the save wrote it", saved, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t>& written = c.journal;
        kepbytes::WriteFileBytes(work, cutFile);
        kepbytes::WriteFileBytes(journal, written);
        if (c.undoes) {
            EXPECT_EQ(StatesInFile(work), before);
            EXPECT_EQ(kepbytes::ReadFileBytes(work), originalBytes);
            continue;
        }
        TraceCapture trace;
        CKepDatabase database;
        EXPECT_FALSE(database.Open(work, CKepDatabase::kReadWrite));
        EXPECT_EQ(kepbytes::ReadFileBytes(work), cutFile);
        EXPECT_EQ(kepbytes::ReadFileBytes(journal), written);
        EXPECT_TRUE(
            trace.Contains("KEP ERROR: The journal \"" + journal + "\" records a save that no commit"))
            << testing::PrintToString(trace.lines);
    }
}

// Where a power cut could lose what was written but not synced: the journal must be durable
// before the file is touched, and the file before the journal goes.
TEST_F(CrashSafetyTest, CommitSyncsTheJournalBeforeTheFileAndTheFileBeforeRemovingTheJournal) {
    const std::string journal = work + "-journal";
    std::vector<std::string> steps;
    for (const FileOperationSeen& seen : commitOperations) {
        const bool ofJournal = seen.path == journal;
        const bool ofFile = seen.path == work;
        std::string step;
        if (seen.operation == KepFileOperation::kWrite && (ofJournal || ofFile))
            step = ofJournal ? "write journal" : "write file";
        else if (seen.operation == KepFileOperation::kSync && (ofJournal || ofFile))
            step = ofJournal ? "sync journal" : "sync file";
        else if (seen.operation == KepFileOperation::kRemove && ofJournal)
            step = "remove journal";
        else if (seen.operation == KepFileOperation::kSyncFolder)
            step = "sync folder";
        if (!step.empty() && (steps.empty() || steps.back() != step))
            steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"write journal", "sync journal", "sync folder", "write file",
                                               "sync file", "remove journal", "sync folder"}));
}

TEST_F(CrashSafetyTest, SaveAsSyncsTheNewFileBeforeItReplacesTheOldAndTheFolderAfter) {
    std::vector<std::string> steps;
    bool renamed = false;
    for (const FileOperationSeen& seen : saveAsOperations) {
        if (seen.operation == KepFileOperation::kWrite || seen.operation == KepFileOperation::kSync) {
            EXPECT_EQ(seen.path, work + ".saving");
            const std::string step = seen.operation == KepFileOperation::kWrite ? "write" : "sync";
            if (steps.empty() || steps.back() != step)
                steps.push_back(step);
        } else if (seen.operation == KepFileOperation::kRename) {
            steps.push_back("rename");
            renamed = true;
        } else if (seen.operation == KepFileOperation::kSyncFolder) {
            steps.push_back("sync folder");
        } else if (renamed) {
            // The file stays open under its new name: nothing is opened again after the rename.
            EXPECT_NE(seen.operation, KepFileOperation::kOpen) << seen.path;
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"write", "sync", "rename", "sync folder"}));
}

// Three objects of two nodes each; one changes, and the first write to the file fails: the write
// that frees the changed object's old chain among others.
TEST(CommitFailure, AFailedWriteWhileOldChainsAreFreedFailsTheCommit) {
    TempDir folder;
    const std::string path = folder.File("three.crs");
    {
        CKepDatabase database;
        for (uint8_t fill : {1, 2, 3})
            database.Add(new TestPayload(200, fill));
        ASSERT_TRUE(database.SaveAs(path, 48, 128));
    }
    const std::vector<uint8_t> original = kepbytes::ReadFileBytes(path);
    {
        CKepDatabase database;
        ASSERT_TRUE(database.Open(path, CKepDatabase::kReadWrite));
        static_cast<TestPayload*>(database.LoadByID(TestPayload::kClassID, 2))->Resize(220, 9);
        bool first = true;
        FileHookScope failFirstWrite([&](const KepFileEvent& event) {
            return event.operation == KepFileOperation::kWrite && event.path == path &&
                   std::exchange(first, false);
        });
        EXPECT_FALSE(database.Commit());
    }
    EXPECT_EQ(kepbytes::ReadFileBytes(path), original);
    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    EXPECT_TRUE(database.CheckIntegrity());
}
} // namespace
