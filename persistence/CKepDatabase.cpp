/*
 * Opens a database file, finds and loads its objects, and tracks additions and removals in memory.
 * Open first settles a leftover journal, then takes the node counts and meta data from the file;
 * for newer formats the index waits until something needs a class table. Lookups go through one
 * table per class to an entry, and Load turns a reference to that entry into an object. Add and
 * Remove change entries and queue the old chains in m_pendingFrees, without writing to the file.
 * Closing, removing and dropping cut an object's link to the database before the entry lets it go.
 */
#include "persistence/CKepDatabase.h"

#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepDatabaseArchive.h"
#include "persistence/KepFileSystem.h"
#include "persistence/KepJournal.h"
#include "persistence/KepTrace.h"

#include <cctype>
#include <cstring>
#include <limits>

namespace {} // namespace

CKepDatabase::CKepDatabase(CKepClassRegistry* registry)
    : m_registry(registry),
      m_classTables(CKepClassRegistry::kHighestClassID - CKepClassRegistry::kLowestClassID + 1) {
    EmptyCache();
}

CKepDatabase::~CKepDatabase() {
    Close();
}

// ---------------------------------------------------------------------------------------------
// Files

bool CKepDatabase::Open(const std::string& path, int mode) {
    if (mode != kReadWrite && mode != kReadOnly) {
        KepTrace("Couldn't open Kep file \"%s\": unknown open mode %d\n", path.c_str(), mode);
        return false;
    }
    m_fileName = path;
    m_path = KepAbsolutePath(path);
    m_readOnly = mode == kReadOnly;
    // Has to come before the data file is opened, because undoing a save can change the very bytes
    // read on opening.
    if (!RecoverUnfinishedSave())
        return false;
    const bool opened =
        mode == kReadOnly ? m_dataFile.OpenReadOnly(m_path) : m_dataFile.OpenReadWrite(m_path);
    if (!opened)
        return false;
    // A damaged header can claim far more nodes than the file holds; trusting it would size the
    // index rebuild and the integrity check by the claim instead of by the file.
    if (!m_dataFile.HoldsClaimedNodes()) {
        KepTrace("Kep file \"%s\" is shorter than the %d nodes its header claims\n", path.c_str(),
                 m_dataFile.GetNodeCount());
        m_dataFile.Close();
        return false;
    }
    if (!m_readOnly)
        RemoveStaleSibling();
    m_nodeDataSize = m_dataFile.GetNodeDataSize();
    // Nodes count from 0: a file of 10 nodes ends at node 9, and one without nodes gives -1.
    m_lastNode = m_dataFile.GetNodeCount() - 1;
    ReadMetaData();
    // Nodes are read when asked for, as the file then is.
    m_dataFile.GetStream().DropReadBuffer();
    // From here on, the first access to a table loads the index.
    m_indexLoaded = false;
    if (GetFormatVersion() <= KepFileHeader::kSeparateIndexFormat)
        EnsureIndexLoaded();
    // Loading the index may have closed the database again, so success is read from the file's
    // state.
    return IsOpen();
}

// A complete journal beside the file belongs to a commit that was cut short: the file is put back
// as it was before it. One cut short itself never let its commit touch the file, and one whose save
// counters are not the file's belongs to a file since replaced (by SaveAs, or from elsewhere):
// applying either would destroy the file, so both are only removed. A whole journal of this file
// that no save of it wrote, whose header fails its check or that records what no commit could have
// (a length the file never had, bytes past it), is damaged or forged: the file is not opened, and
// both are left for a person to look at. Nothing is touched
// while another program holds the file's save lock.
bool CKepDatabase::RecoverUnfinishedSave() {
    const KepJournal journal(m_path);
    if (!KepFileExists(journal.GetPath()) || !KepFileExists(m_path))
        return true;
    KepFileStream file;
    // Write access is tried even for a read-only open, since an unfinished save has to be undone
    // before the file can be read.
    const bool writable = file.Open(m_path, KepFileStream::Mode::kReadWrite);
    // Held until the function returns, so it covers the inspection and the rollback; declared
    // after the stream, it is released before the stream goes.
    const KepSaveLock lock(file);
    if (writable && !lock.IsHeld()) {
        KepTrace("KEP ERROR: The Kep file \"%s\" is being saved by another program.\n", m_fileName.c_str());
        return false;
    }
    // Answers true even when the removal fails: a journal that is of no use to this file does not
    // keep it from opening.
    const auto removeJournal = [&journal](const char* why) {
        if (!journal.Remove())
            KepTrace("Couldn't remove the journal \"%s\"\n", journal.GetPath().c_str());
        else
            KepTrace("Removed the journal \"%s\", %s\n", journal.GetPath().c_str(), why);
        return true;
    };
    int32_t counterBefore = 0;
    int32_t counterAfter = 0;
    const KepJournal::State state = journal.Inspect(file.GetSize(), counterBefore, counterAfter);
    if (state == KepJournal::State::kNone || state == KepJournal::State::kIncomplete)
        return !writable || removeJournal("which a crash cut short before its save began");
    // The journal is complete here, so the file may be half written; it is refused even to a
    // reader when it cannot be put back.
    if (!writable) {
        KepTrace("KEP ERROR: The Kep file \"%s\" has an unfinished save that can't be undone without writing "
                 "to it\n",
                 m_fileName.c_str());
        return false;
    }
    uint8_t counterBytes[4] = {};
    int32_t counter = 0;
    if (!file.Read(24, counterBytes, sizeof counterBytes)) {
        KepTrace("Couldn't read the Kep file-header\n");
        return false;
    }
    KepDecodeWords(counterBytes, 1, &counter);
    // Either counter marks the journal as this file's, because the save may have stopped before or
    // after the new counter was written. With 7 before and 8 after, a file at 7 or 8 goes on to
    // the rollback, while one at 12 only loses the journal.
    if (counter != counterBefore && counter != counterAfter)
        return removeJournal("which belongs to another state of the file");
    // Judged after the counters, so a damaged journal from another state of the file is removed
    // and does not block the opening.
    if (state == KepJournal::State::kImplausible) {
        KepTrace("KEP ERROR: The journal \"%s\" records a save that no commit of the Kep file \"%s\" could "
                 "have made; it is damaged, so the file was not opened and both are left as they are\n",
                 journal.GetPath().c_str(), m_fileName.c_str());
        return false;
    }
    // The journal is removed only once the rollback has succeeded. If the work stops in between,
    // the next Open finds the journal and can roll back again.
    if (!journal.RollBackFromFile(file) || !journal.Remove()) {
        KepTrace("KEP ERROR: Couldn't undo the unfinished save of the Kep file \"%s\"\n", m_fileName.c_str());
        return false;
    }
    KepSyncFolderOf(m_path);
    KepTrace("Undid the unfinished save of the Kep file \"%s\"\n", m_fileName.c_str());
    return true;
}

bool CKepDatabase::Close() {
    if (IsOpen()) {
        // These chains were never freed in the file, so there they still belong to their objects.
        m_pendingFrees.clear();
        m_dataFile.Close();
    }
    m_pendingRollback.reset();
    EmptyCache();
    return true;
}

void CKepDatabase::EmptyCache() {
    m_metaData.clear();
    // Objects are let go only after the tables are settled: their destructors release references,
    // which may erase entries.
    std::vector<CKepPtr<CKepPersistent>> released;
    for (CKepClassTable& table : m_classTables) {
        for (auto position = table.begin(); position != table.end();) {
            CKepCacheEntry& entry = position->second;
            entry.firstNode = CKepCacheEntry::kNoNode;
            if (entry.object) {
                entry.object->SetDatabase(nullptr);
                released.push_back(entry.object);
                entry.object = nullptr;
            }
            // An entry in use stays, with neither node nor object, so that references to it do not
            // point at freed memory. The last of them can have it erased later.
            position = entry.useCount == 0 ? table.erase(position) : std::next(position);
        }
    }
    m_removedButReferenced = 0;
    m_pendingFrees.clear();
    m_nextObjectID = 1;
    m_freeNodePointer = -1;
    m_lastNode = -1;
    // With no file open there is no index to load; true keeps EnsureIndexLoaded from trying. Open
    // sets it to false.
    m_indexLoaded = true;
    m_storedIndexMatches = false;
    // Erasing an entry passes through EnsureIndexLoaded, so m_indexLoaded has to be true before
    // these destructors run.
    released.clear();
}

void CKepDatabase::ReadMetaData() {
    // A key that is already present keeps its blob, because try_emplace does not overwrite.
    for (auto& [key, blob] : m_dataFile.ReadMetaData())
        m_metaData.try_emplace(key, std::move(blob));
}

CKepBlob* CKepDatabase::GetMetaData(int32_t key) const {
    const auto position = m_metaData.find(key);
    return position == m_metaData.end() ? nullptr : position->second.Get();
}

void CKepDatabase::SetMetaData(int32_t key, CKepBlob& blob) {
    // An index set from outside need not match the tables.
    m_storedIndexMatches = m_storedIndexMatches && key != kIndexKey;
    CPtr<CKepBlob>& stored = m_metaData[key];
    // A stored blob is reused, so a pointer that GetMetaData gave out for this key stays valid.
    if (!stored)
        stored = new CKepBlob;
    stored->CopyFrom(blob);
}

// ---------------------------------------------------------------------------------------------
// Tables and lookup

void CKepDatabase::EnsureIndexLoaded() {
    if (m_indexLoaded)
        return;
    // Set before the work starts, so that a table access during the load returns at once and does
    // not begin a second load.
    m_indexLoaded = true;
    if (LoadIndex())
        return;
    KepTrace("Couldn't load index - attempting to rebuild it...\n");
    // Closing keeps the tables allocated, so GetClassTable still returns a usable table after a
    // failed rebuild, though without the file's objects.
    if (!RebuildIndex())
        Close();
}

CKepClassTable* CKepDatabase::GetClassTable(int32_t classID) {
    EnsureIndexLoaded();
    return CKepClassRegistry::IsInRange(classID) ? &TableAt(classID) : nullptr;
}

CKepObjectRef CKepDatabase::Find(int32_t classID, int32_t objectID, bool includeRemoved) {
    CKepClassTable* table = GetClassTable(classID);
    if (!table)
        return {};
    const auto position = table->find(objectID);
    if (position == table->end() || (!includeRemoved && position->second.IsRemoved()))
        return {};
    // The reference can keep this address while other entries come and go, because std::map does
    // not move its elements.
    return CKepObjectRef(this, classID, &position->second);
}

// Object IDs are looked up per class, so two classes may hold the same one; the lowest matching
// class ID then wins.
CKepObjectRef CKepDatabase::FindInKind(int32_t baseClassID, int32_t objectID, bool includeRemoved) {
    for (CKepClassIterator kind(baseClassID, m_registry); !kind.AtEnd(); kind.Next()) {
        CKepObjectRef ref = Find(kind.GetID(), objectID, includeRemoved);
        if (ref.IsLive())
            return ref;
    }
    return {};
}

CKepCacheEntry* CKepDatabase::FindOrAddEntry(int32_t classID, int32_t objectID) {
    CKepClassTable* table = GetClassTable(classID);
    if (!table)
        return nullptr;
    // A new entry has neither node nor object and therefore counts as removed until the caller
    // supplies one of them.
    CKepCacheEntry& entry = (*table)[objectID];
    entry.objectID = objectID;
    return &entry;
}

int32_t CKepDatabase::GetObjectCount(int32_t classID) {
    const CKepClassTable* table = GetClassTable(classID);
    // Counts entries, which includes removed ones that a reference still holds.
    return table ? static_cast<int32_t>(table->size()) : 0;
}

int32_t CKepDatabase::CountObjectsOfKind(int32_t classID) {
    int32_t count = 0;
    for (CKepClassIterator kind(classID, m_registry); !kind.AtEnd(); kind.Next())
        count += GetObjectCount(kind.GetID());
    return count;
}

const char* CKepDatabase::ClassName(int32_t classID) const {
    const char* name = m_registry->GetClassName(classID);
    return name ? name : "unknown class";
}

// ---------------------------------------------------------------------------------------------
// Loading

CKepPersistent* CKepDatabase::Load(const CKepObjectRef& ref) {
    // An entry of another database is refused, since its object would be read from the wrong file.
    if (!ref.IsLive() || ref.GetDatabase() != this)
        return nullptr;
    CKepCacheEntry* entry = ref.GetEntry();
    // Reads only on first use; later calls return the cached object. A failed read takes the
    // partly filled object out but keeps the entry, so the next Load tries again.
    if (!entry->object && !entry->IsRemoved() && CreateObject(ref) && !ReadObject(ref))
        DropObject(ref.GetClassID(), entry->objectID);
    return entry->object;
}

CKepPersistent* CKepDatabase::LoadByID(int32_t classID, int32_t objectID) {
    // The object outlives this local reference, because the cache entry holds it too.
    const CKepObjectRef ref = Find(classID, objectID, false);
    return Load(ref);
}

CKepPersistent* CKepDatabase::CreateObject(const CKepObjectRef& ref) {
    CKepPersistent* object = m_registry->Create(ref.GetClassID());
    if (!object) {
        KepTrace("Can't make an object of class %d (%s)\n", ref.GetClassID(), ClassName(ref.GetClassID()));
        return nullptr;
    }
    CKepCacheEntry* entry = ref.GetEntry();
    object->SetObjectID(entry->objectID);
    object->SetDatabase(this);
    // Stored before it is read, so a cycle ends: if reading A leads to B and back to A, Load finds
    // A in its entry, perhaps half read, and does not start over.
    entry->object = object;
    return object;
}

bool CKepDatabase::ReadObject(const CKepObjectRef& ref) {
    CKepDatabaseReadArchive archive(this, ref.GetObject());
    try {
        return archive.Run();
    } catch (...) {
        // Load drops the object only when the read answers false, so an exception needs its own
        // cleanup. Otherwise the next Load would take the half-read object for a loaded one.
        DropObject(ref.GetClassID(), ref.GetEntry()->objectID);
        throw;
    }
}

void CKepDatabase::DropObject(int32_t classID, int32_t objectID) {
    CKepClassTable* table = GetClassTable(classID);
    if (!table)
        return;
    const auto position = table->find(objectID);
    if (position == table->end() || !position->second.object)
        return;
    // The object may live on through other pointers, so it is detached first. The entry keeps its
    // first node and can be loaded again.
    position->second.object->SetDatabase(nullptr);
    position->second.object = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Changing

bool CKepDatabase::RaiseNextObjectID(int32_t objectID) {
    // The largest ID has no successor; adding one to it would overflow.
    if (objectID == std::numeric_limits<int32_t>::max())
        return false;
    // With 10 as the next ID, object 25 raises it to 26, while object 4 leaves it at 10.
    if (objectID >= m_nextObjectID)
        m_nextObjectID = objectID + 1;
    return true;
}

void CKepDatabase::Add(CKepPersistent* object) {
    // The next ID restarts at 1 when the cache is emptied, so numbering an object before the index
    // is in could hand out an ID the file already uses.
    EnsureIndexLoaded();
    // An object that already has an ID keeps it, and takes the place of whatever is stored under
    // that ID in its class.
    const int32_t objectID =
        object->GetObjectID() == CKepPersistent::kNoObjectID ? m_nextObjectID : object->GetObjectID();
    if (!RaiseNextObjectID(objectID)) {
        KepTrace("KEP ERROR: Object %d of class %s can't be added: no object could be numbered after it\n",
                 objectID, ClassName(object->GetClassID()));
        return;
    }
    object->SetObjectID(objectID);
    CKepCacheEntry* entry = FindOrAddEntry(object->GetClassID(), object->GetObjectID());
    if (!entry)
        return;
    object->SetDatabase(this);
    // The ID is already stored, so its old chain is queued for freeing: an object 12 that started
    // at node 30 queues node 30, and its entry goes back to -1.
    if (entry->firstNode != CKepCacheEntry::kNoNode)
        m_pendingFrees.push_back({object->GetClassID(), object->GetObjectID(), entry->firstNode});
    entry->firstNode = CKepCacheEntry::kNoNode;
    entry->changeCounterAtWrite = CKepCacheEntry::kNeverWritten;
    entry->object = object;
}

void CKepDatabase::Remove(int32_t classID, int32_t objectID) {
    // Holds the entry in its table until the release at the end, so the pointer taken from it
    // stays valid.
    CKepObjectRef ref = Find(classID, objectID, false);
    if (!ref.IsLive())
        return;
    CKepCacheEntry* entry = ref.GetEntry();
    if (entry->object)
        entry->object->SetDatabase(nullptr);
    if (entry->firstNode != CKepCacheEntry::kNoNode) {
        m_pendingFrees.push_back({classID, objectID, entry->firstNode});
        entry->firstNode = CKepCacheEntry::kNoNode;
    }
    // With the node cleared as well, the entry now counts as removed, and Find hides it unless
    // removed entries are asked for.
    entry->object = nullptr;
    // Raised before the release, so that EraseRemovedEntry has this one to take back if no other
    // reference is left. Otherwise it stays counted as removed but referenced.
    ++m_removedButReferenced;
    ref.Release();
}

void CKepDatabase::Remove(CKepPersistent* object) {
    // Passes the IDs by value, because the entry may hold the last pointer to the object and
    // destroy it on the way.
    if (object)
        Remove(object->GetClassID(), object->GetObjectID());
}

void CKepDatabase::Remove(const CKepObjectRef& ref) {
    // The caller's own reference still holds the entry, which therefore stays in its table until
    // that reference is released.
    if (ref.IsLive())
        Remove(ref.GetClassID(), ref.GetObjectID());
}

void CKepDatabase::EraseRemovedEntry(int32_t classID, int32_t objectID) {
    CKepClassTable* table = GetClassTable(classID);
    if (!table)
        return;
    const auto position = table->find(objectID);
    // A use count of zero is normal for a stored object, so the entry must also be removed before
    // it may be erased.
    if (position == table->end() || !position->second.IsRemoved() || position->second.useCount != 0)
        return;
    table->erase(position);
    // Closing resets the count while references may still hold removed entries.
    if (m_removedButReferenced > 0)
        --m_removedButReferenced;
}

bool CKepDatabase::ReportDanglingReferences() {
    // The count spares the walk through all the tables when there is nothing to report.
    if (m_removedButReferenced == 0)
        return false;
    for (CKepDatabaseIterator entry(*this, true); !entry.AtEnd(); entry.Next())
        if (entry.GetEntry().IsRemoved())
            KepTrace(
                "KEP WARNING: %s with id:%d has been removed from the database but is still referenced.\n",
                ClassName(entry.GetClassID()), entry.GetObjectID());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Iteration

CKepDatabaseIterator::CKepDatabaseIterator(CKepDatabase& database, bool includeRemoved)
    : m_database(database), m_includeRemoved(includeRemoved), m_classID(CKepClassRegistry::kLowestClassID) {
    // Has to come before begin is taken, because loading fills the tables.
    m_database.EnsureIndexLoaded();
    m_position = m_database.TableAt(m_classID).begin();
    SkipToVisible();
}

// Call only while AtEnd is false, and with the current entry still in its table: erasing it would
// invalidate m_position.
void CKepDatabaseIterator::Next() {
    ++m_position;
    SkipToVisible();
}

// Each round moves to the next class's table, passes one removed entry, or stops. Empty tables are
// crossed the same way, as their begin equals their end.
void CKepDatabaseIterator::SkipToVisible() {
    while (!AtEnd()) {
        if (m_position == m_database.TableAt(m_classID).end()) {
            // Leaves before a table is fetched: after class 200 the ID becomes 201, which AtEnd
            // takes as the end and for which there is no table.
            if (++m_classID > CKepClassRegistry::kHighestClassID)
                return;
            m_position = m_database.TableAt(m_classID).begin();
        } else if (!m_includeRemoved && m_position->second.IsRemoved()) {
            ++m_position;
        } else {
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Names

bool HasExtension(std::string& name, const char* extension) {
    const size_t length = std::strlen(extension);
    // With ".kep", the name "Parts.KEP" becomes "Parts". A bare ".kep" has four characters, so it
    // passes too and ends up empty.
    if (name.size() <= 3 || name.size() < length)
        return false;
    const std::string_view tail(name.data() + name.size() - length, length);
    // The casts are needed because tolower is undefined for the negative values a plain char can
    // give.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    // Reached only on a full match, so a name that fails is left as it was. The view into the name
    // must not be used after this.
    name.erase(name.size() - length);
    return true;
}
