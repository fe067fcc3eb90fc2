// CKepDatabase: what touches the file - node chains, the write-out, the index, its rebuild from
// the node headers, and the integrity check.
#include "persistence/CKepDatabase.h"

#include "persistence/CKepDatabaseArchive.h"
#include "persistence/CKepFile.h"
#include "persistence/KepTrace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {
constexpr int32_t kNoNode = CKepCacheEntry::kNoNode;

// Where SaveAs writes before the new file replaces the old one.
std::string SiblingSavePath(const std::string& path) {
    return path + ".saving";
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Chains

bool CKepDatabase::ReadChain(int32_t classID, int32_t objectID, std::vector<uint8_t>& buffer) {
    const CKepObjectRef ref = Find(classID, objectID, false);
    if (!ref.IsLive() || ref.GetEntry()->firstNode == kNoNode) {
        KepTrace("Object %d of class %d has no node chain\n", objectID, classID);
        return false;
    }
    const size_t nodeSize = static_cast<size_t>(m_nodeDataSize);
    buffer.clear();
    int32_t node = ref.GetEntry()->firstNode;
    for (int32_t chunk = 0; node != KepNodeHeader::kEndOfChain; ++chunk) {
        if (node < 0 || node > m_lastNode) {
            KepTrace("Can't seek to node %d\n", node);
            return false;
        }
        buffer.resize(buffer.size() + nodeSize);
        KepNodeHeader header;
        if (!m_dataFile.ReadNode(node, header, buffer.data() + buffer.size() - nodeSize))
            return false;
        if (header.classID != classID || header.objectID != objectID || header.chunkNumber != chunk) {
            KepTrace("Data-node header is not associated with the object being read\n");
            return false;
        }
        node = header.nextNode;
    }
    return true;
}

int32_t CKepDatabase::AllocateNode() {
    if (m_freeNodePointer != kNoNode) {
        KepNodeHeader header;
        if (!m_dataFile.ReadNodeHeader(m_freeNodePointer, header)) {
            KepTrace("Couldn't read a node header in a chain of deleted nodes!\n");
        } else if (!header.IsFree()) {
            KepTrace("Node-header of a deleted node is invalid\n");
        } else {
            const int32_t node = m_freeNodePointer;
            m_freeNodePointer = header.nextNode;
            return node;
        }
    }
    return ++m_lastNode;
}

bool CKepDatabase::WriteChain(int32_t classID, int32_t objectID, const uint8_t* data, size_t length) {
    CKepCacheEntry* entry = LookupEntry(classID, objectID);
    if (!entry)
        return false;
    const size_t nodeSize = static_cast<size_t>(m_nodeDataSize);
    int32_t node = AllocateNode();
    entry->firstNode = node;
    // An empty object still takes one node, so that it has a chain to read.
    size_t offset = 0;
    for (int32_t chunk = 0; node != KepNodeHeader::kEndOfChain; ++chunk) {
        const size_t chunkLength = std::min(nodeSize, length - offset);
        const int32_t next = offset + chunkLength < length ? AllocateNode() : KepNodeHeader::kEndOfChain;
        if (!m_dataFile.WriteNode(node, {classID, objectID, next, chunk}, data + offset,
                                  static_cast<int32_t>(chunkLength)))
            return false;
        offset += chunkLength;
        node = next;
    }
    return true;
}

bool CKepDatabase::FreeChain(const PendingFree& chain) {
    int32_t node = chain.firstNode;
    for (int32_t chunk = 0;; ++chunk) {
        KepNodeHeader header;
        bool freed = false;
        if (!m_dataFile.ReadNodeHeader(node, header))
            KepTrace("Couldn't read a supposedly deleted node\n");
        else if (header.classID != chain.classID || header.objectID != chain.objectID ||
                 header.chunkNumber != chunk)
            KepTrace("Header of a deleted node is not a valid deleted-node header\n");
        else if (!m_dataFile.WriteNodeHeader(node,
                                             KepNodeHeader::Free(header.nextNode == KepNodeHeader::kEndOfChain
                                                                     ? m_freeNodePointer
                                                                     : header.nextNode)))
            KepTrace("Couldn't rewrite a deleted node\n");
        else
            freed = true;
        if (!freed) {
            m_freeNodePointer = node;
            return false;
        }
        if (header.nextNode == KepNodeHeader::kEndOfChain)
            break;
        node = header.nextNode;
    }
    m_freeNodePointer = chain.firstNode;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Write-out

bool CKepDatabase::IsChanged(const CKepCacheEntry& entry) const {
    return entry.object && entry.object->GetChangeCounter() != entry.changeCounterAtWrite;
}

bool CKepDatabase::Commit() {
    // A file whose index can be neither read nor rebuilt is closed here, before it could be
    // overwritten from the then empty cache.
    EnsureIndexLoaded();
    if (!IsOpen()) {
        KepTrace(
            "KEP ERROR: There is no open Kep file to save; a database without one is saved with SaveAs.\n");
        return false;
    }
    if (GetFormatVersion() != KepFileHeader::kCurrentFormat) {
        KepTrace("KEP ERROR: Can't save Kep files in anything other than the current format.\n");
        return false;
    }
    if (m_readOnly) {
        KepTrace("KEP ERROR: Can't save the Kep file \"%s\", which was opened read-only.\n",
                 m_fileName.c_str());
        return false;
    }
    const StorageState before = SaveStorageState();
    const std::string savingPath = SiblingSavePath(m_fileName);
    std::error_code error;
    m_dataFile.Flush();
    std::filesystem::copy_file(m_fileName, savingPath, std::filesystem::copy_options::overwrite_existing,
                               error);
    bool written = !error && m_dataFile.SwitchTo(savingPath);
    if (written) {
        ++m_dataFile.GetHeader().saveCounter;
        written = FinishSiblingWriteOut(savingPath, m_fileName);
    }
    if (!written) {
        KepTrace("KEP ERROR: Couldn't save the Kep file \"%s\"\n", m_fileName.c_str());
        RestoreStorageState(before);
    }
    m_dataFile.SwitchTo(m_fileName);
    return written;
}

bool CKepDatabase::FinishSiblingWriteOut(const std::string& savingPath, const std::string& path) {
    bool written = WriteChanges();
    m_dataFile.Close();
    std::error_code error;
    if (written) {
        std::filesystem::rename(savingPath, path, error);
        written = !error;
    }
    if (!written)
        std::filesystem::remove(savingPath, error);
    return written;
}

CKepDatabase::StorageState CKepDatabase::SaveStorageState() {
    StorageState state{m_dataFile.GetHeader(), m_freeNodePointer, m_lastNode, m_pendingFrees, {}};
    ForEachEntry(true, [&state](int32_t, CKepCacheEntry& entry) {
        state.entries.push_back({&entry, {entry.firstNode, entry.changeCounterAtWrite}});
    });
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

bool CKepDatabase::WriteChanges() {
    EnsureIndexLoaded();
    ForEachEntry(false, [this](int32_t classID, CKepCacheEntry& entry) {
        if (entry.firstNode != kNoNode && IsChanged(entry)) {
            m_pendingFrees.push_back({classID, entry.objectID, entry.firstNode});
            entry.firstNode = kNoNode;
        }
    });
    // A chain that cannot be freed only leaves its nodes unused; the file stays sound.
    for (const PendingFree& chain : m_pendingFrees)
        if (!FreeChain(chain))
            break;
    m_pendingFrees.clear();
    bool everyObjectWritten = true;
    ForEachEntry(false, [this, &everyObjectWritten](int32_t, CKepCacheEntry& entry) {
        if (!IsChanged(entry))
            return;
        CKepDatabaseWriteArchive archive(this, entry.object);
        if (archive.Run() && m_dataFile.IsGood())
            entry.changeCounterAtWrite = entry.object->GetChangeCounter();
        else
            everyObjectWritten = false;
    });
    const bool indexWritten = WriteIndex();
    return WriteMetaDataAndHeader() && indexWritten && everyObjectWritten;
}

bool CKepDatabase::WriteIndex() {
    std::vector<int32_t> words{0, -1, m_freeNodePointer};
    ForEachEntry(false, [&words](int32_t classID, CKepCacheEntry& entry) {
        words.insert(words.end(), {classID, entry.objectID, entry.firstNode});
    });
    CPtr<CKepBlob>& index = m_metaData[kIndexKey];
    if (!index)
        index = new CKepBlob;
    if (!index->Resize(static_cast<int32_t>(words.size() * sizeof(int32_t))))
        return false;
    KepEncodeWords(words.data(), words.size(), index->Lock());
    index->Unlock();
    return true;
}

bool CKepDatabase::WriteMetaDataAndHeader() {
    if (!m_dataFile.SeekMetaData()) {
        KepTrace("KEP ERROR: Unable to seek to the start of the meta data.\n");
        return false;
    }
    for (auto& [key, blob] : m_metaData) {
        if (!m_dataFile.WriteMetaDataEntry(key, *blob)) {
            KepTrace("KEP ERROR: Unable to write meta-data to data file.\n");
            return false;
        }
    }
    if (!m_dataFile.WriteEndMarker()) {
        KepTrace("KEP ERROR: Unable to write end-of-meta-data marker.\n");
        return false;
    }
    const bool written = m_dataFile.WriteHeader();
    return m_dataFile.Flush() && written;
}

bool CKepDatabase::SaveAs(const std::string& path, int32_t dataVersion, int32_t nodeDataSize) {
    if (IsOpen()) {
        EnsureIndexLoaded();
        if (!IsOpen()) {
            KepTrace("KEP ERROR: Couldn't save the Kep file \"%s\"\n", path.c_str());
            return false;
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
            return false;
        ForEachEntry(false, [](int32_t, CKepCacheEntry& entry) {
            entry.object->Changed();
            entry.firstNode = kNoNode;
        });
        m_pendingFrees.clear();
        m_dataFile.Close();
    }
    const std::string savingPath = SiblingSavePath(path);
    if (!m_dataFile.Create(savingPath, nodeDataSize))
        return false;
    m_readOnly = false;
    m_nodeDataSize = nodeDataSize;
    m_freeNodePointer = -1;
    m_lastNode = -1;
    m_pendingFrees.clear();
    KepFileHeader& header = m_dataFile.GetHeader();
    header.saveCounter = std::rand() + 1;
    header.dataVersion = dataVersion;
    if (FinishSiblingWriteOut(savingPath, path) && m_dataFile.SwitchTo(path)) {
        m_fileName = path;
        return true;
    }
    KepTrace("KEP ERROR: Couldn't save the Kep file \"%s\"\n", path.c_str());
    ForEachEntry(false, [](int32_t, CKepCacheEntry& entry) {
        entry.firstNode = kNoNode;
        entry.changeCounterAtWrite = CKepCacheEntry::kNeverWritten;
    });
    return false;
}

// ---------------------------------------------------------------------------------------------
// Index

bool CKepDatabase::LoadIndex() {
    return GetFormatVersion() <= KepFileHeader::kSeparateIndexFormat ? LoadIndexFile() : LoadMetaIndex();
}

bool CKepDatabase::LoadMetaIndex() {
    const CKepBlob* index = GetMetaData(kIndexKey);
    if (!index)
        return false;
    if (index->GetSize() < KepIndexRecord::kSize) {
        KepTrace("Not enough space to read the free-node pointer in the index.\n");
        return false;
    }
    const uint8_t* bytes = index->GetData();
    const int32_t recordCount = index->GetSize() / KepIndexRecord::kSize;
    std::vector<KepIndexRecord> records(static_cast<size_t>(recordCount));
    for (int32_t i = 0; i < recordCount; ++i) {
        int32_t words[KepIndexRecord::kSize / sizeof(int32_t)];
        KepDecodeWords(bytes + i * KepIndexRecord::kSize, std::size(words), words);
        records[static_cast<size_t>(i)] = {words[0], words[1], words[2]};
    }
    if (records[0].classID != 0 || records[0].objectID != -1) {
        KepTrace("KEP ERROR: Couldn't find the free-node pointer in the index\n");
        return false;
    }
    if (index->GetSize() % KepIndexRecord::kSize != 0) {
        KepTrace("KEP ERROR: Not a whole number of index entries in the index.\n");
        return false;
    }
    return LoadIndexRecords(records);
}

bool CKepDatabase::LoadIndexFile() {
    CKepIndexFile indexFile;
    const std::string indexPath = m_fileName + ".index";
    if (!indexFile.OpenReadOnly(indexPath))
        return false;
    const KepFileHeader& own = m_dataFile.GetHeader();
    const KepFileHeader& other = indexFile.GetHeader();
    if (other.formatVersion != own.formatVersion || other.dataVersion != own.dataVersion ||
        other.saveCounter != own.saveCounter) {
        KepTrace("Header of Kep index-file %s does not belong to %s Kep data-file\n", indexPath.c_str(),
                 m_fileName.c_str());
        return false;
    }
    std::vector<KepIndexRecord> records;
    for (int32_t node = 0; node < std::max(other.nodeCount, 1); ++node) {
        KepIndexRecord record;
        if (!indexFile.ReadIndexRecord(node, record))
            return false;
        records.push_back(record);
    }
    if (records[0].classID != 0 || records[0].objectID != -1) {
        KepTrace("Couldn't find the free-node pointer in the Kep index-file \"%s\"\n", indexPath.c_str());
        return false;
    }
    return LoadIndexRecords(records);
}

// Checks every record before any is applied, so a damaged index leaves the tables untouched for
// the rebuild.
bool CKepDatabase::LoadIndexRecords(const std::vector<KepIndexRecord>& records) {
    std::vector<std::pair<int32_t, int32_t>> identities;
    identities.reserve(records.size());
    for (size_t i = 1; i < records.size(); ++i) {
        const KepIndexRecord& record = records[i];
        if (!m_registry->IsRegistered(record.classID)) {
            KepTrace("KEP ERROR: The index names an object of the unknown class ID %d\n", record.classID);
            return false;
        }
        if (record.firstNode < 0 || record.firstNode > m_lastNode) {
            KepTrace("KEP ERROR: The index places object %d of class %d at the invalid node %d\n",
                     record.objectID, record.classID, record.firstNode);
            return false;
        }
        identities.emplace_back(record.classID, record.objectID);
    }
    // Indexes are written in table order, so the sort is normally a single check.
    if (!std::is_sorted(identities.begin(), identities.end()))
        std::sort(identities.begin(), identities.end());
    const auto twice = std::adjacent_find(identities.begin(), identities.end());
    if (twice != identities.end()) {
        KepTrace("KEP ERROR: The index names object %d of class %d twice\n", twice->second, twice->first);
        return false;
    }
    m_freeNodePointer = records[0].firstNode;
    for (size_t i = 1; i < records.size(); ++i) {
        const KepIndexRecord& record = records[i];
        RaiseNextObjectID(record.objectID);
        CKepClassTable& table = TableAt(record.classID);
        CKepCacheEntry& entry = table.try_emplace(table.end(), record.objectID)->second;
        entry.objectID = record.objectID;
        entry.firstNode = record.firstNode;
        entry.changeCounterAtWrite = 0;
        entry.object = nullptr;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Recovery

bool CKepDatabase::RebuildIndex() {
    std::vector<KepNodeHeader> headers(static_cast<size_t>(m_lastNode + 1));
    for (int32_t node = 0; node <= m_lastNode; ++node)
        if (!m_dataFile.ReadNodeHeader(node, headers[static_cast<size_t>(node)]))
            return false;
    m_nextObjectID = 1;
    for (int32_t node = 0; node <= m_lastNode; ++node) {
        const KepNodeHeader& header = headers[static_cast<size_t>(node)];
        if (header.classID == 0 || header.chunkNumber != 0)
            continue;
        if (!m_registry->IsRegistered(header.classID)) {
            KepTrace("Found the first node of an object with an unknown class ID of %d\n", header.classID);
            return false;
        }
        CKepClassTable& table = TableAt(header.classID);
        if (table.contains(header.objectID)) {
            KepTrace(
                "Found the first node of an object (class ID:%d, object ID:%d) whose first node has already "
                "been processed\n",
                header.classID, header.objectID);
            return false;
        }
        CKepCacheEntry& entry = table[header.objectID];
        entry.objectID = header.objectID;
        entry.firstNode = node;
        RaiseNextObjectID(header.objectID);
    }
    // The free chain is followed backwards from its tail: each step takes the lowest free node
    // whose successor is the chain found so far.
    std::map<int32_t, int32_t> lowestFreeNodeBefore;
    for (int32_t node = m_lastNode; node >= 0; --node) {
        const KepNodeHeader& header = headers[static_cast<size_t>(node)];
        if (header.classID != 0)
            continue;
        if (header.objectID != -1) {
            KepTrace("Node %d has an ObjectID but no ClassID!\n", node);
            return false;
        }
        lowestFreeNodeBefore[header.nextNode] = node;
    }
    m_freeNodePointer = -1;
    for (auto step = lowestFreeNodeBefore.find(m_freeNodePointer);
         step != lowestFreeNodeBefore.end() && step->second != m_freeNodePointer;
         step = lowestFreeNodeBefore.find(m_freeNodePointer))
        m_freeNodePointer = step->second;
    m_indexLoaded = true;
    return CheckIntegrity();
}

bool CKepDatabase::CheckIntegrity() {
    EnsureIndexLoaded();
    std::vector<bool> seen(static_cast<size_t>(m_lastNode + 1), false);
    bool sound = true;
    // Marks a node of a chain owned by (ownerClassID, ownerObjectID) as seen; false ends the chain.
    const auto visit = [&](int32_t node, KepNodeHeader& header, int32_t ownerClassID, int32_t ownerObjectID) {
        if (!m_dataFile.ReadNodeHeader(node, header)) {
            sound = false;
            return false;
        }
        if (seen[static_cast<size_t>(node)]) {
            KepTrace("FAILED INTEGRITY CHECK:\n   Node %d is a member of two different node-chains!\n   Node "
                     "thinks it "
                     "belongs to:\n      Object %d, ClassID %d\n   Also belongs to the node-chain of:\n      "
                     "Object "
                     "%d, ClassID %d\n",
                     node, header.objectID, header.classID, ownerObjectID, ownerClassID);
            sound = false;
            return false;
        }
        seen[static_cast<size_t>(node)] = true;
        return true;
    };
    ForEachEntry(false, [&](int32_t classID, CKepCacheEntry& entry) {
        const char* name = ClassName(classID);
        int32_t chunk = 0;
        for (int32_t node = entry.firstNode; node != KepNodeHeader::kEndOfChain; ++chunk) {
            KepNodeHeader header;
            if (node < 0 || node > m_lastNode) {
                KepTrace("FAILED INTEGRITY CHECK:\n   Chunk %d of Object %d, Class ID %d (%s) is an invalid "
                         "node-number: %d\n",
                         chunk, entry.objectID, classID, name, node);
                sound = false;
                return;
            }
            if (!visit(node, header, classID, entry.objectID))
                return;
            if (header.classID != classID || header.objectID != entry.objectID) {
                KepTrace("FAILED INTEGRITY CHECK:\n   Object %d of class %d (%s) has an incorrect header in "
                         "chunk %d "
                         "(node %d):\n      Class ID %d,  Object ID %d\n",
                         entry.objectID, classID, name, chunk, node, header.classID, header.objectID);
                sound = false;
            }
            if (header.chunkNumber != chunk) {
                KepTrace(
                    "FAILED INTEGRITY CHECK:\n   Object %d of class %d (%s) has an incorrect chunk number in "
                    "header of node %d:\n      Chunk Number %d, should be %d\n",
                    entry.objectID, classID, name, node, header.chunkNumber, chunk);
                sound = false;
            }
            node = header.nextNode;
        }
    });
    for (int32_t node = m_freeNodePointer; node != KepNodeHeader::kEndOfChain;) {
        KepNodeHeader header;
        if (node < 0 || node > m_lastNode) {
            KepTrace("FAILED INTEGRITY CHECK:\n   Deleted node has an invalid node-number: %d\n", node);
            sound = false;
            break;
        }
        if (!visit(node, header, 0, -1))
            break;
        if (!header.IsFree()) {
            KepTrace(
                "FAILED INTEGRITY CHECK\n   Deleted node %d has an incorrect header:\n       Class ID %d,  "
                "Object ID %d)\n",
                node, header.classID, header.objectID);
            sound = false;
        }
        node = header.nextNode;
    }
    for (int32_t node = 0; node <= m_lastNode; ++node) {
        if (!seen[static_cast<size_t>(node)]) {
            KepTrace("FAILED INTEGRITY CHECK:\nNode %d is unreferenced in the database\n", node);
            sound = false;
        }
    }
    return sound;
}
