#pragma once

#include "persistence/CKepBlob.h"
#include "persistence/CKepCacheEntry.h"
#include "persistence/CKepFile.h"
#include "persistence/CKepObjectRef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKepClassRegistry;
class KepJournal;
class KepWriteOut;

// One database file with an in-memory cache of its objects. Objects are read on demand, one
// object graph at a time, and stay cached until the database is closed. Only Commit and SaveAs
// write; closing discards unsaved changes. One thread at a time uses a database.
class CKepDatabase {
public:
    enum OpenMode { kReadWrite = 0, kReadOnly = 1 };
    enum class SaveResult {
        kNotSaved,
        kSaved,
        // Written, but the system did not confirm that the new state survives a power cut.
        kSavedNotDurable,
    };
    static constexpr int32_t kIndexKey = -1;
    // The data version of the layout the stored classes write.
    static constexpr int32_t kCurrentDataVersion = 48;

    explicit CKepDatabase(CKepClassRegistry* registry = CKepClassRegistry::Instance());
    ~CKepDatabase();
    CKepDatabase(const CKepDatabase&) = delete;
    CKepDatabase& operator=(const CKepDatabase&) = delete;

    // An unfinished commit found beside the file (its journal) is undone first.
    bool Open(const std::string& path, int mode);
    bool Close();
    bool IsOpen() const { return m_dataFile.IsOpen(); }
    const std::string& GetFileName() const { return m_fileName; }
    int32_t GetDataVersion() const { return m_dataFile.GetHeader().dataVersion; }
    int32_t GetSaveCounter() const { return m_dataFile.GetHeader().saveCounter; }
    int32_t GetFormatVersion() const { return m_dataFile.GetHeader().formatVersion; }
    int32_t GetNodeDataSize() const { return m_nodeDataSize; }
    int32_t GetLastNode() const { return m_lastNode; }
    int32_t GetFreeNodePointer() const { return m_freeNodePointer; }
    int32_t GetNextObjectID() const { return m_nextObjectID; }
    int32_t GetRemovedButReferencedCount() const { return m_removedButReferenced; }
    CKepClassRegistry* GetRegistry() const { return m_registry; }

    // The meta-data blob under a key, or null.
    CKepBlob* GetMetaData(int32_t key) const;
    // Stores a copy of the blob's bytes under a key; written at the next write-out.
    void SetMetaData(int32_t key, CKepBlob& blob);

    // Null for a class ID out of range.
    CKepClassTable* GetClassTable(int32_t classID);
    CKepObjectRef Find(int32_t classID, int32_t objectID, bool includeRemoved);
    CKepObjectRef FindInKind(int32_t baseClassID, int32_t objectID, bool includeRemoved);
    // The entry, created if missing; null for a class ID out of range.
    CKepCacheEntry* FindOrAddEntry(int32_t classID, int32_t objectID);
    int32_t GetObjectCount(int32_t classID);
    int32_t CountObjectsOfKind(int32_t classID);

    CKepPersistent* Load(const CKepObjectRef& ref);
    CKepPersistent* LoadByID(int32_t classID, int32_t objectID);
    // Makes the object of a reference's entry and stores it there, unread.
    CKepPersistent* CreateObject(const CKepObjectRef& ref);

    void Add(CKepPersistent* object);
    void Remove(int32_t classID, int32_t objectID);
    void Remove(CKepPersistent* object);
    void Remove(const CKepObjectRef& ref);
    void ReleaseRef(CKepObjectRef& ref) { ref.Release(); }
    // Erases a removed entry once nothing uses it any more.
    void EraseRemovedEntry(int32_t classID, int32_t objectID);
    bool ReportDanglingReferences();

    // Writes the changes into the open file in place, guarded by a rollback journal: a commit that
    // fails or is cut short leaves the file as it was. True only once the new state is durable.
    bool Commit();
    // Writes the whole database into a new file beside the path and puts it in place once it is
    // complete and durable. The new file's save counter starts from a random value.
    bool SaveAs(const std::string& path, int32_t dataVersion, int32_t nodeDataSize);
    // The same, starting from the given counter: for files that must come out alike every time.
    bool SaveAs(const std::string& path, int32_t dataVersion, int32_t nodeDataSize, int32_t firstSaveCounter);
    // What the last Commit or SaveAs did. One that answered false may still have put the new state in
    // place, in the file and in memory, with only the confirmation that it lasts missing.
    SaveResult GetLastSaveResult() const { return m_lastSaveResult; }
    bool CheckIntegrity();
    bool RebuildIndex();

    // The serialised bytes of an object's chain, whole nodes; false when the chain is broken.
    bool ReadChain(int32_t classID, int32_t objectID, std::vector<uint8_t>& buffer);
    // Places an object's chain in the write-out being made; only a write-out calls it.
    bool WriteChain(int32_t classID, int32_t objectID, const uint8_t* data, size_t length);

    // Drops an object whose read failed, so the entry is left without it.
    void DropObject(int32_t classID, int32_t objectID);

private:
    struct ChainStart {
        int32_t classID;
        int32_t objectID;
        int32_t firstNode;
    };

    // The entries of objects changed since the last write-out, in class-table order.
    using ChangedEntries = std::vector<std::pair<int32_t, CKepCacheEntry*>>;

    // What a write-out changes in memory, kept so that a failed save can be undone.
    struct StorageState {
        KepFileHeader header;
        int32_t freeNodePointer;
        int32_t lastNode;
        std::vector<ChainStart> pendingFrees;
        std::vector<std::pair<CKepCacheEntry*, std::pair<int32_t, int32_t>>> entries;
    };

    void EnsureIndexLoaded();
    void EmptyCache();
    bool LoadIndex();
    bool LoadMetaIndex();
    bool LoadIndexFile();
    bool LoadIndexRecords(const std::vector<KepIndexRecord>& records);
    void ReadMetaData();
    bool ReadAllNodeHeaders(std::vector<KepNodeHeader>& headers);
    // Checks the chains starting at the given nodes, in the order given, and the free chain
    // against the headers of every node.
    bool CheckIntegrity(const std::vector<KepNodeHeader>& headers, const std::vector<ChainStart>& chains);

    bool RecoverUnfinishedSave();
    void RemoveStaleSibling();
    SaveResult CommitChanges();
    SaveResult CommitLocked();
    SaveResult WriteNewFile(const std::string& path, int32_t dataVersion, int32_t nodeDataSize,
                            int32_t firstSaveCounter);
    // Keeps the result for GetLastSaveResult and answers whether the save is complete and durable.
    bool Answer(SaveResult result);
    bool FinishPendingRollback();
    bool IsStillTheOpenedFile();
    ChangedEntries CollectChanged();
    SaveResult WriteChanges(const ChangedEntries& changed);
    bool PlanWriteOut(KepWriteOut& out, const ChangedEntries& changed);
    bool FreeChain(const ChainStart& chain);
    bool AllocateNode(int32_t& node);
    bool PlaceChain(CKepCacheEntry& entry, int32_t classID, const uint8_t* data, size_t length);
    bool ReadFreeNode(int32_t node, KepNodeHeader& header, std::vector<uint8_t>& bytes);
    CPtr<CKepBlob> WriteIndex();
    // The stored index with the free-node pointer and the changed objects' first nodes written
    // over; null when it does not hold every changed object.
    CPtr<CKepBlob> PatchIndex(const ChangedEntries& changed);
    bool KeepOriginals(KepWriteOut& out, int32_t oldNodeCount, int64_t oldSize, KepJournal& journal,
                       int32_t& counterBefore);
    bool WritePlanned(KepWriteOut& out);
    SaveResult WriteJournaled(KepWriteOut& out, int32_t oldNodeCount, int64_t oldSize);
    void SaveFailed(const std::string& path, const std::string& siblingPath);
    StorageState SaveStorageState(const ChangedEntries& changed);
    void RestoreStorageState(const StorageState& state);

    bool ReadObject(const CKepObjectRef& ref);
    // False when no object could be numbered after the ID.
    bool RaiseNextObjectID(int32_t objectID);
    bool IsChanged(const CKepCacheEntry& entry) const;
    const char* ClassName(int32_t classID) const;
    CKepClassTable& TableAt(int32_t classID) {
        return m_classTables[classID - CKepClassRegistry::kLowestClassID];
    }

    template <class Visit>
    void ForEachEntry(bool includeRemoved, Visit visit);

    friend class CKepDatabaseIterator;

    CKepClassRegistry* m_registry;
    std::vector<ChainStart> m_pendingFrees;
    std::map<int32_t, CPtr<CKepBlob>> m_metaData;
    CKepDataFile m_dataFile;
    std::string m_fileName;
    // The file name made absolute when it was given, so that changing the current folder cannot
    // send a save or its journal elsewhere.
    std::string m_path;
    bool m_readOnly = false;
    std::vector<CKepClassTable> m_classTables;
    bool m_indexLoaded = true;
    // Whether the index under the meta-data key holds, in order, a record for every object that
    // has a chain, as after loading it or a write-out: a write-out that neither adds nor removes
    // objects then patches it instead of building it again.
    bool m_storedIndexMatches = false;
    int32_t m_freeNodePointer = -1;
    int32_t m_lastNode = -1;
    int32_t m_nextObjectID = 1;
    int32_t m_nodeDataSize = 0;
    int32_t m_removedButReferenced = 0;
    SaveResult m_lastSaveResult = SaveResult::kNotSaved;
    // The write-out being made, while one is.
    KepWriteOut* m_writeOut = nullptr;
    // The journal of a failed commit that could not be undone at once; undone before the next.
    std::unique_ptr<KepJournal> m_pendingRollback;
};

// Visits every entry of every class table in ascending class ID, then ascending object ID.
class CKepDatabaseIterator {
public:
    CKepDatabaseIterator(CKepDatabase& database, bool includeRemoved);

    bool AtEnd() const { return m_classID > CKepClassRegistry::kHighestClassID; }
    void Next();
    int32_t GetClassID() const { return m_classID; }
    int32_t GetObjectID() const { return m_position->first; }
    CKepCacheEntry& GetEntry() const { return m_position->second; }

private:
    void SkipToVisible();

    CKepDatabase& m_database;
    bool m_includeRemoved;
    int32_t m_classID;
    CKepClassTable::iterator m_position;
};

template <class Visit>
void CKepDatabase::ForEachEntry(bool includeRemoved, Visit visit) {
    for (CKepDatabaseIterator entry(*this, includeRemoved); !entry.AtEnd(); entry.Next())
        visit(entry.GetClassID(), entry.GetEntry());
}

// True when the name is longer than three characters and ends in the four-character extension,
// ignoring letter case; the extension is then cut from the name.
bool HasExtension(std::string& name, const char* extension);
