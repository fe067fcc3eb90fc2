// CKepDatabase: the write-out - freeing the chains of changed and removed objects, placing every
// changed object's chain, building the index - and the two ways it reaches the disk: Commit writes
// it in place behind a rollback journal, SaveAs into a new file that then replaces the old one.
#include "persistence/CKepDatabase.h"

#include "persistence/CKepDatabaseArchive.h"
#include "persistence/KepFileSystem.h"
#include "persistence/KepJournal.h"
#include "persistence/KepTrace.h"
#include "persistence/KepWriteOut.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <limits>
#include <random>

namespace {

// Where SaveAs writes before the new file replaces the old one.
std::string SiblingSavePath(const std::string& path) {
    return path + ".saving";
}

// Not the C library's rand, which every program that never seeds it answers alike, and not the
// game's generator, whose draws belong to the battle. Where the system has no source of randomness
// the clock stands in: counters need to differ, not to be unguessable.
int32_t FreshSaveCounter() {
    uint32_t value = 0;
    try {
        value = std::random_device()();
    } catch (const std::exception&) {
        value = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return static_cast<int32_t>(value >> 1);
}

} // namespace

bool CKepDatabase::IsChanged(const CKepCacheEntry& entry) const {
    return entry.object && entry.object->GetChangeCounter() != entry.changeCounterAtWrite;
}

// ---------------------------------------------------------------------------------------------
// Commit

bool CKepDatabase::Commit() {
    // A save that throws has saved nothing.
    m_lastSaveResult = SaveResult::kNotSaved;
    return Answer(CommitChanges());
}

bool CKepDatabase::Answer(SaveResult result) {
    m_lastSaveResult = result;
    return result == SaveResult::kSaved;
}

CKepDatabase::SaveResult CKepDatabase::CommitChanges() {
    // A file whose index can be neither read nor rebuilt is closed here, before it could be
    // overwritten from the then empty cache.
    EnsureIndexLoaded();
    if (!IsOpen()) {
        KepTrace(
            "KEP ERROR: There is no open Kep file to save; a database without one is saved with SaveAs.\n");
        return SaveResult::kNotSaved;
    }
    if (GetFormatVersion() != KepFileHeader::kCurrentFormat) {
        KepTrace("KEP ERROR: Can't save Kep files in anything other than the current format.\n");
        return SaveResult::kNotSaved;
    }
    if (m_readOnly) {
        KepTrace("KEP ERROR: Can't save the Kep file \"%s\", which was opened read-only.\n",
                 m_fileName.c_str());
        return SaveResult::kNotSaved;
    }
    // The objects would be written in their newest layout under a header that promises an older one.
    if (GetDataVersion() < kCurrentDataVersion) {
        KepTrace(
            "KEP ERROR: Can't save the Kep file \"%s\" of data version %d in place; save it with SaveAs.\n",
            m_fileName.c_str(), GetDataVersion());
        return SaveResult::kNotSaved;
    }
    const KepSaveLock lock(m_dataFile.GetStream());
    if (!lock.IsHeld()) {
        KepTrace("KEP ERROR: The Kep file \"%s\" is being saved by another program.\n", m_fileName.c_str());
        return SaveResult::kNotSaved;
    }
    return CommitLocked();
}

CKepDatabase::SaveResult CKepDatabase::CommitLocked() {
    if (!FinishPendingRollback() || !IsStillTheOpenedFile())
        return SaveResult::kNotSaved;
    RemoveStaleSibling();
    const ChangedEntries changed = CollectChanged();
    const StorageState before = SaveStorageState(changed);
    KepFileHeader& header = m_dataFile.GetHeader();
    header.saveCounter = KepNextCounterValue(header.saveCounter);
    SaveResult result = SaveResult::kNotSaved;
    try {
        result = WriteChanges(changed);
    } catch (...) {
        RestoreStorageState(before);
        throw;
    }
    if (result == SaveResult::kNotSaved) {
        KepTrace("KEP ERROR: Couldn't save the Kep file \"%s\"\n", m_fileName.c_str());
        RestoreStorageState(before);
    }
    return result;
}

bool CKepDatabase::FinishPendingRollback() {
    if (!m_pendingRollback)
        return true;
    // Another open of the file may have undone it meanwhile.
    const bool undone = !KepFileExists(m_pendingRollback->GetPath()) ||
                        (m_pendingRollback->RollBack(m_dataFile.GetStream()) && m_pendingRollback->Remove());
    if (!undone) {
        KepTrace("KEP ERROR: The failed save of \"%s\" can't be undone yet, so the file can't be saved.\n",
                 m_fileName.c_str());
        return false;
    }
    KepSyncFolderOf(m_path);
    m_pendingRollback.reset();
    return true;
}

// A file put in the place of the open one, or the open file saved by another program since it
// was read, holds nodes that this database knows nothing of: writing its changes would destroy them.
bool CKepDatabase::IsStillTheOpenedFile() {
    if (m_dataFile.GetStream().IsFileAt(m_path) && m_dataFile.HeaderOnDiskMatches())
        return true;
    KepTrace("KEP ERROR: The Kep file \"%s\" has been replaced or changed since it was opened; it was not "
             "saved.\n",
             m_fileName.c_str());
    return false;
}

void CKepDatabase::RemoveStaleSibling() {
    const std::string sibling = SiblingSavePath(m_path);
    if (!KepRemoveFile(sibling))
        KepTrace("Couldn't remove \"%s\", left by an unfinished save\n", sibling.c_str());
}

CKepDatabase::ChangedEntries CKepDatabase::CollectChanged() {
    ChangedEntries changed;
    ForEachEntry(false, [this, &changed](int32_t classID, CKepCacheEntry& entry) {
        if (IsChanged(entry))
            changed.emplace_back(classID, &entry);
    });
    return changed;
}

// A write-out changes the entries of changed objects only.
CKepDatabase::StorageState CKepDatabase::SaveStorageState(const ChangedEntries& changed) {
    StorageState state{m_dataFile.GetHeader(), m_freeNodePointer, m_lastNode, m_pendingFrees, {}};
    for (const auto& [classID, entry] : changed)
        state.entries.push_back({entry, {entry->firstNode, entry->changeCounterAtWrite}});
    return state;
}

void CKepDatabase::RestoreStorageState(const StorageState& state) {
    m_dataFile.GetHeader() = state.header;
    m_freeNodePointer = state.freeNodePointer;
    m_lastNode = state.lastNode;
    m_pendingFrees = state.pendingFrees;
    for (const auto& [entry, values] : state.entries) {
        entry->firstNode = values.first;
        entry->changeCounterAtWrite = values.second;
    }
}

// ---------------------------------------------------------------------------------------------
// SaveAs

bool CKepDatabase::SaveAs(const std::string& path, int32_t dataVersion, int32_t nodeDataSize) {
    return SaveAs(path, dataVersion, nodeDataSize, FreshSaveCounter());
}

bool CKepDatabase::SaveAs(const std::string& path, int32_t dataVersion, int32_t nodeDataSize,
                          int32_t firstSaveCounter) {
    m_lastSaveResult = SaveResult::kNotSaved;
    return Answer(WriteNewFile(path, dataVersion, nodeDataSize, firstSaveCounter));
}

CKepDatabase::SaveResult CKepDatabase::WriteNewFile(const std::string& path, int32_t dataVersion,
                                                    int32_t nodeDataSize, int32_t firstSaveCounter) {
    if (IsOpen()) {
        EnsureIndexLoaded();
        if (!IsOpen()) {
            KepTrace("KEP ERROR: Couldn't save the Kep file \"%s\"\n", path.c_str());
            return SaveResult::kNotSaved;
        }
        bool everyObjectRead = true;
        ForEachEntry(false, [this, &everyObjectRead](int32_t classID, CKepCacheEntry& entry) {
            if (!LoadByID(classID, entry.objectID)) {
                KepTrace(
                    "KEP ERROR: Object %d of class %s cannot be read, so the database cannot be saved.\n",
                    entry.objectID, ClassName(classID));
                everyObjectRead = false;
            }
        });
        if (!everyObjectRead)
            return SaveResult::kNotSaved;
        ForEachEntry(false, [](int32_t, CKepCacheEntry& entry) {
            entry.object->Changed();
            entry.firstNode = CKepCacheEntry::kNoNode;
        });
        m_pendingFrees.clear();
        m_dataFile.Close();
        m_pendingRollback.reset();
    }
    const std::string target = KepAbsolutePath(path);
    const std::string sibling = SiblingSavePath(target);
    if (!m_dataFile.Create(sibling, nodeDataSize)) {
        SaveFailed(path, sibling);
        return SaveResult::kNotSaved;
    }
    m_readOnly = false;
    m_nodeDataSize = nodeDataSize;
    m_freeNodePointer = -1;
    m_lastNode = -1;
    m_pendingFrees.clear();
    KepFileHeader& header = m_dataFile.GetHeader();
    header.saveCounter = KepNextCounterValue(firstSaveCounter);
    header.dataVersion = dataVersion;
    SaveResult result = SaveResult::kNotSaved;
    try {
        result = WriteChanges(CollectChanged());
    } catch (...) {
        SaveFailed(path, sibling);
        throw;
    }
    if (result != SaveResult::kSaved || !m_dataFile.GetStream().RenameTo(target)) {
        SaveFailed(path, sibling);
        return SaveResult::kNotSaved;
    }
    m_fileName = path;
    m_path = target;
    // A journal left beside the file it replaced would undo nothing of this one.
    KepJournal(target).Remove();
    if (!KepSyncFolderOf(target)) {
        KepTrace("KEP ERROR: The Kep file \"%s\" is saved, but the system did not confirm that it survives a "
                 "power "
                 "cut.\n",
                 path.c_str());
        return SaveResult::kSavedNotDurable;
    }
    return SaveResult::kSaved;
}

// The database is left with no file, every object to be written by the next SaveAs.
void CKepDatabase::SaveFailed(const std::string& path, const std::string& siblingPath) {
    KepTrace("KEP ERROR: Couldn't save the Kep file \"%s\"\n", path.c_str());
    m_dataFile.Close();
    KepRemoveFile(siblingPath);
    ForEachEntry(false, [](int32_t, CKepCacheEntry& entry) {
        entry.firstNode = CKepCacheEntry::kNoNode;
        entry.changeCounterAtWrite = CKepCacheEntry::kNeverWritten;
    });
}

// ---------------------------------------------------------------------------------------------
// The write-out

CKepDatabase::SaveResult CKepDatabase::WriteChanges(const ChangedEntries& changed) {
    EnsureIndexLoaded();
    const int32_t oldNodeCount = m_dataFile.GetNodeCount();
    const int64_t oldSize = m_dataFile.GetStream().GetSize();
    KepWriteOut out;
    if (oldSize == 0)
        out.WriteChunksInto(m_dataFile);
    m_writeOut = &out;
    bool planned = false;
    try {
        planned = oldSize >= 0 && PlanWriteOut(out, changed);
    } catch (...) {
        m_writeOut = nullptr;
        throw;
    }
    m_writeOut = nullptr;
    if (!planned)
        return SaveResult::kNotSaved;
    SaveResult result = SaveResult::kNotSaved;
    if (oldSize == 0) {
        // A new file has nothing to undo.
        out.CompareMetaData({});
        if (WritePlanned(out) && m_dataFile.Sync())
            result = SaveResult::kSaved;
    } else {
        result = WriteJournaled(out, oldNodeCount, oldSize);
    }
    if (result != SaveResult::kNotSaved) {
        SetMetaData(kIndexKey, *out.GetIndex());
        m_storedIndexMatches = true;
    }
    return result;
}

// Frees the old chains, places every changed object and builds the index and header, reading the
// file but writing nothing.
bool CKepDatabase::PlanWriteOut(KepWriteOut& out, const ChangedEntries& changed) {
    // Neither a removed object (a pending free) nor a new one (no chain yet) changes the records.
    bool sameObjects = m_storedIndexMatches && m_pendingFrees.empty();
    for (const auto& [classID, entry] : changed) {
        sameObjects = sameObjects && entry->firstNode != CKepCacheEntry::kNoNode;
        if (entry->firstNode != CKepCacheEntry::kNoNode) {
            m_pendingFrees.push_back({classID, entry->objectID, entry->firstNode});
            entry->firstNode = CKepCacheEntry::kNoNode;
        }
    }
    // The freed chains will lead on to the free chain, so it must start at a free node.
    KepNodeHeader header;
    std::vector<uint8_t> bytes;
    if (m_freeNodePointer != CKepCacheEntry::kNoNode && !ReadFreeNode(m_freeNodePointer, header, bytes))
        return false;
    for (const ChainStart& chain : m_pendingFrees)
        if (!FreeChain(chain))
            return false;
    m_pendingFrees.clear();
    for (const auto& [classID, entry] : changed) {
        CKepDatabaseWriteArchive archive(this, entry->object);
        const std::vector<uint8_t>& serialised = archive.SerializeObject();
        if (!PlaceChain(*entry, classID, serialised.data(), serialised.size()))
            return false;
        entry->changeCounterAtWrite = entry->object->GetChangeCounter();
    }
    m_freeNodePointer = out.LinkFreedNodes(m_freeNodePointer);
    CPtr<CKepBlob> index = sameObjects ? PatchIndex(changed) : nullptr;
    if (!index)
        index = WriteIndex();
    if (!index)
        return false;
    std::map<int32_t, CPtr<CKepBlob>> metaData = m_metaData;
    metaData[kIndexKey] = index;
    out.SetIndex(index);
    m_dataFile.GetHeader().nodeCount = m_lastNode + 1;
    out.SetMetaData(CKepFile::EncodeMetaData(metaData), m_dataFile.MetaDataPosition());
    out.SetHeader(m_dataFile.EncodeHeader());
    return true;
}

bool CKepDatabase::FreeChain(const ChainStart& chain) {
    std::vector<int32_t> nodes;
    std::vector<uint8_t> bytes;
    int32_t node = chain.firstNode;
    for (int32_t chunk = 0; node != KepNodeHeader::kEndOfChain; ++chunk) {
        KepNodeHeader header;
        if (node < 0 || node > m_lastNode || !m_dataFile.ReadWholeNode(node, header, bytes)) {
            KepTrace("Couldn't read a supposedly deleted node\n");
            return false;
        }
        if (header.classID != chain.classID || header.objectID != chain.objectID ||
            header.chunkNumber != chunk || !m_writeOut->Claim(node)) {
            KepTrace("Header of a deleted node is not a valid deleted-node header\n");
            return false;
        }
        m_writeOut->KeepOriginal(node, bytes);
        nodes.push_back(node);
        node = header.nextNode;
    }
    m_writeOut->PushFreedChain(nodes);
    return true;
}

// A node of the free chain in the file, which the write-out may take: a free node, not already
// handed out and not its own successor.
bool CKepDatabase::ReadFreeNode(int32_t node, KepNodeHeader& header, std::vector<uint8_t>& bytes) {
    const bool sound = node >= 0 && node <= m_lastNode && !m_writeOut->IsClaimed(node) &&
                       m_dataFile.ReadWholeNode(node, header, bytes) && header.IsFree() &&
                       header.nextNode != node;
    if (!sound)
        KepTrace("KEP ERROR: The chain of free nodes is damaged at node %d\n", node);
    return sound;
}

bool CKepDatabase::AllocateNode(int32_t& node) {
    if (m_writeOut->TakeFreedNode(node))
        return true;
    if (m_freeNodePointer == CKepCacheEntry::kNoNode) {
        if (m_lastNode >= std::numeric_limits<int32_t>::max() - 1) {
            KepTrace("KEP ERROR: The Kep file holds as many nodes as it can\n");
            return false;
        }
        node = ++m_lastNode;
        return true;
    }
    KepNodeHeader header;
    std::vector<uint8_t> bytes;
    if (!ReadFreeNode(m_freeNodePointer, header, bytes))
        return false;
    node = m_freeNodePointer;
    m_writeOut->Claim(node);
    m_writeOut->KeepOriginal(node, bytes);
    m_freeNodePointer = header.nextNode;
    return true;
}

bool CKepDatabase::WriteChain(int32_t classID, int32_t objectID, const uint8_t* data, size_t length) {
    CKepCacheEntry* entry = FindOrAddEntry(classID, objectID);
    return entry && m_writeOut && PlaceChain(*entry, classID, data, length);
}

bool CKepDatabase::PlaceChain(CKepCacheEntry& entry, int32_t classID, const uint8_t* data, size_t length) {
    int32_t node = CKepCacheEntry::kNoNode;
    if (!AllocateNode(node))
        return false;
    entry.firstNode = node;
    const size_t nodeSize = static_cast<size_t>(m_nodeDataSize);
    // An empty object still takes one node, so that it has a chain to read.
    size_t offset = 0;
    for (int32_t chunk = 0;; ++chunk) {
        const size_t chunkLength = std::min(nodeSize, length - offset);
        int32_t next = KepNodeHeader::kEndOfChain;
        if (offset + chunkLength < length && !AllocateNode(next))
            return false;
        if (!m_writeOut->AddChunk(node, {classID, entry.objectID, next, chunk}, data + offset, chunkLength))
            return false;
        offset += chunkLength;
        if (next == KepNodeHeader::kEndOfChain)
            return true;
        node = next;
    }
}

CPtr<CKepBlob> CKepDatabase::WriteIndex() {
    std::vector<int32_t> words{0, -1, m_freeNodePointer};
    ForEachEntry(false, [&words](int32_t classID, CKepCacheEntry& entry) {
        words.insert(words.end(), {classID, entry.objectID, entry.firstNode});
    });
    CPtr<CKepBlob> index = new CKepBlob;
    if (words.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) / sizeof(int32_t) ||
        !index->Resize(static_cast<int32_t>(words.size() * sizeof(int32_t))))
        return nullptr;
    KepEncodeWords(words.data(), words.size(), index->Lock());
    index->Unlock();
    return index;
}

CPtr<CKepBlob> CKepDatabase::PatchIndex(const ChangedEntries& changed) {
    const CKepBlob* stored = GetMetaData(kIndexKey);
    if (!stored || stored->GetSize() < KepIndexRecord::kSize ||
        stored->GetSize() % KepIndexRecord::kSize != 0)
        return nullptr;
    CPtr<CKepBlob> index = new CKepBlob;
    if (!index->Resize(stored->GetSize()))
        return nullptr;
    uint8_t* records = index->Lock();
    std::memcpy(records, stored->GetData(), static_cast<size_t>(stored->GetSize()));
    const auto setFirstNode = [records](int32_t record, int32_t node) {
        KepEncodeWords(&node, 1, records + record * KepIndexRecord::kSize + 8);
    };
    setFirstNode(0, m_freeNodePointer);
    const auto identityAt = [records](int32_t record) {
        int32_t words[2];
        KepDecodeWords(records + record * KepIndexRecord::kSize, 2, words);
        return std::pair(words[0], words[1]);
    };
    int32_t first = 1;
    const int32_t end = stored->GetSize() / KepIndexRecord::kSize;
    // The changed objects come in table order, so each search starts where the last one ended.
    for (const auto& [classID, entry] : changed) {
        const std::pair identity(classID, entry->objectID);
        int32_t low = first;
        for (int32_t high = end; low < high;) {
            const int32_t middle = low + (high - low) / 2;
            if (identityAt(middle) < identity)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == end || identityAt(low) != identity) {
            index->Unlock();
            return nullptr;
        }
        setFirstNode(low, entry->firstNode);
        first = low + 1;
    }
    index->Unlock();
    return index;
}

// The journal is made durable before the file is touched and removed only once the file's new
// state is durable, so that at any moment either the file or the file undone by the journal holds
// one whole state.
CKepDatabase::SaveResult CKepDatabase::WriteJournaled(KepWriteOut& out, int32_t oldNodeCount,
                                                      int64_t oldSize) {
    KepFileStream& stream = m_dataFile.GetStream();
    KepJournal journal(m_path);
    int32_t counterBefore = 0;
    if (!KeepOriginals(out, oldNodeCount, oldSize, journal, counterBefore) ||
        !journal.Write(oldSize, counterBefore, m_dataFile.GetHeader().saveCounter)) {
        // The file is untouched; a journal cut short would undo nothing.
        journal.Remove();
        return SaveResult::kNotSaved;
    }
    if (!WritePlanned(out) || !m_dataFile.Sync() || !journal.Remove()) {
        if (journal.RollBack(stream) && journal.Remove()) {
            KepSyncFolderOf(m_path);
        } else {
            KepTrace("KEP ERROR: The failed save of \"%s\" is left to be undone from its journal\n",
                     m_fileName.c_str());
            m_pendingRollback = std::make_unique<KepJournal>(std::move(journal));
        }
        return SaveResult::kNotSaved;
    }
    if (!KepSyncFolderOf(m_path)) {
        KepTrace("KEP ERROR: The Kep file \"%s\" is saved, but the system did not confirm that it survives a "
                 "power "
                 "cut.\n",
                 m_fileName.c_str());
        return SaveResult::kSavedNotDurable;
    }
    return SaveResult::kSaved;
}

// Puts into the journal every byte of the file that the write-out overwrites, in file order: the
// header, the nodes it rewrites, what lay where the node area grows and the parts of the meta
// data that change.
bool CKepDatabase::KeepOriginals(KepWriteOut& out, int32_t oldNodeCount, int64_t oldSize, KepJournal& journal,
                                 int32_t& counterBefore) {
    KepFileStream& stream = m_dataFile.GetStream();
    std::vector<uint8_t> bytes(static_cast<size_t>(KepFileHeader::kHeaderSize));
    if (!stream.Read(0, bytes.data(), bytes.size()))
        return false;
    KepDecodeWords(bytes.data() + 24, 1, &counterBefore);
    journal.Add(0, bytes.data(), bytes.size());
    for (const KepWriteOut::NodeWrite& write : out.SortWrites()) {
        if (write.node >= oldNodeCount)
            break;
        const uint8_t* original = out.FindOriginal(write.node);
        if (!original)
            return false;
        journal.Add(m_dataFile.NodePosition(write.node), original,
                    static_cast<size_t>(m_dataFile.NodeSize()));
    }
    const auto keepRange = [&](int64_t from, int64_t to) {
        to = std::min(to, oldSize);
        bytes.resize(static_cast<size_t>(std::max<int64_t>(to - from, 0)));
        if (!bytes.empty() && !stream.Read(from, bytes.data(), bytes.size()))
            return false;
        return true;
    };
    if (!keepRange(m_dataFile.NodePosition(oldNodeCount), out.GetMetaDataPosition()))
        return false;
    journal.Add(m_dataFile.NodePosition(oldNodeCount), bytes.data(), bytes.size());
    const int64_t metaData = out.GetMetaDataPosition();
    if (!keepRange(metaData, metaData + static_cast<int64_t>(out.GetMetaData().size())))
        return false;
    out.CompareMetaData(bytes);
    for (const auto& [start, length] : out.GetMetaDataParts())
        if (start < bytes.size())
            journal.Add(metaData + static_cast<int64_t>(start), bytes.data() + start,
                        std::min(length, bytes.size() - start));
    return true;
}

// Writes the header, the nodes in node order and the changed parts of the meta data; adjacent
// nodes reach the file as one write.
bool CKepDatabase::WritePlanned(KepWriteOut& out) {
    KepFileStream& stream = m_dataFile.GetStream();
    if (!stream.Write(0, out.GetHeader().data(), out.GetHeader().size()))
        return false;
    std::vector<uint8_t> node;
    for (const KepWriteOut::NodeWrite& write : out.SortWrites()) {
        out.ComposeNode(write, m_dataFile, node);
        if (!stream.Write(m_dataFile.NodePosition(write.node), node.data(), node.size()))
            return false;
    }
    const std::vector<uint8_t>& metaData = out.GetMetaData();
    for (const auto& [start, length] : out.GetMetaDataParts())
        if (!stream.Write(out.GetMetaDataPosition() + static_cast<int64_t>(start), metaData.data() + start,
                          length))
            return false;
    return true;
}
