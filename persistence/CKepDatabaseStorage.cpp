// CKepDatabase: reading node chains and the index, rebuilding the index from the node headers,
// and the integrity check.
#include "persistence/CKepDatabase.h"

#include "persistence/CKepFile.h"
#include "persistence/KepTrace.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {} // namespace

// ---------------------------------------------------------------------------------------------
// Chains

bool CKepDatabase::ReadChain(int32_t classID, int32_t objectID, std::vector<uint8_t>& buffer) {
    // An object without a live entry or a first node is refused before the buffer is touched;
    // later failures can leave it partly filled.
    const CKepObjectRef ref = Find(classID, objectID, false);
    if (!ref.IsLive() || ref.GetEntry()->firstNode == CKepCacheEntry::kNoNode) {
        KepTrace("Object %d of class %d has no node chain\n", objectID, classID);
        return false;
    }
    const size_t nodeSize = static_cast<size_t>(m_nodeDataSize);
    // The buffer grows by one full node per step, so its final size is a multiple of the node data
    // size. With 64 data bytes per node, a chain of three gives 192 bytes, however few of them the
    // object used.
    buffer.clear();
    int32_t node = ref.GetEntry()->firstNode;
    for (int32_t chunk = 0; node != KepNodeHeader::kEndOfChain; ++chunk) {
        // m_lastNode is itself a valid node number, so the upper bound is inclusive.
        if (node < 0 || node > m_lastNode) {
            KepTrace("Can't seek to node %d\n", node);
            return false;
        }
        buffer.resize(buffer.size() + nodeSize);
        KepNodeHeader header;
        if (!m_dataFile.ReadNode(node, header, buffer.data() + buffer.size() - nodeSize))
            return false;
        // The chunk number also guarantees that the loop ends. If a chain runs 4, 5 and back to 4,
        // the third step expects chunk 2 but finds chunk 0 in node 4 and fails.
        if (header.classID != classID || header.objectID != objectID || header.chunkNumber != chunk) {
            KepTrace("Data-node header is not associated with the object being read\n");
            return false;
        }
        node = header.nextNode;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Index

bool CKepDatabase::LoadIndex() {
    // Formats up to and including kSeparateIndexFormat keep the index in a file of its own; later
    // ones keep it in the metadata under kIndexKey.
    return GetFormatVersion() <= KepFileHeader::kSeparateIndexFormat ? LoadIndexFile() : LoadMetaIndex();
}

bool CKepDatabase::LoadMetaIndex() {
    const CKepBlob* index = GetMetaData(kIndexKey);
    if (!index)
        return false;
    // The first record holds the free-node pointer, so a usable index has at least one record even
    // when the database has no objects. This also makes records[0] valid below.
    if (index->GetSize() < KepIndexRecord::kSize) {
        KepTrace("Not enough space to read the free-node pointer in the index.\n");
        return false;
    }
    const uint8_t* bytes = index->GetData();
    // The division rounds down, so a trailing partial record is never decoded. A blob of two and a
    // half records yields two here and is then refused by the remainder test further down.
    const int32_t recordCount = index->GetSize() / KepIndexRecord::kSize;
    std::vector<KepIndexRecord> records(static_cast<size_t>(recordCount));
    for (int32_t i = 0; i < recordCount; ++i) {
        int32_t words[KepIndexRecord::kSize / sizeof(int32_t)];
        KepDecodeWords(bytes + i * KepIndexRecord::kSize, std::size(words), words);
        records[static_cast<size_t>(i)] = {words[0], words[1], words[2]};
    }
    // Class 0 with object -1 marks the record whose firstNode is the head of the free chain rather
    // than the start of an object.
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
    const std::string indexPath = m_path + ".index";
    if (!indexFile.OpenReadOnly(indexPath))
        return false;
    const KepFileHeader& own = m_dataFile.GetHeader();
    const KepFileHeader& other = indexFile.GetHeader();
    // The save counter ties the index to one particular save: an index file with counter 7 beside
    // a data file with counter 8 is refused, even if both versions agree.
    if (other.formatVersion != own.formatVersion || other.dataVersion != own.dataVersion ||
        other.saveCounter != own.saveCounter) {
        KepTrace("Header of Kep index-file %s does not belong to %s Kep data-file\n", indexPath.c_str(),
                 m_fileName.c_str());
        return false;
    }
    std::vector<KepIndexRecord> records;
    // At least one record is always requested, so records[0] exists below even when the header
    // gives a node count of zero.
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
    // Starts at 1 because record 0 is the free-node pointer, whose class 0 and object -1 are no
    // object's identity.
    for (size_t i = 1; i < records.size(); ++i) {
        const KepIndexRecord& record = records[i];
        if (!m_registry->IsRegistered(record.classID)) {
            KepTrace("KEP ERROR: The index names an object of the unknown class ID %d\n", record.classID);
            return false;
        }
        // The second pass calls RaiseNextObjectID without looking at its result, so an ID that has
        // no successor must be stopped here.
        if (record.objectID == std::numeric_limits<int32_t>::max()) {
            KepTrace(
                "KEP ERROR: The index names object %d of class %d, after which no object can be numbered\n",
                record.objectID, record.classID);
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
    const bool inOrder = std::is_sorted(identities.begin(), identities.end());
    if (!inOrder)
        std::sort(identities.begin(), identities.end());
    // adjacent_find sees only neighbours, so it depends on the sort. The identities (5,1), (7,2),
    // (5,1) become (5,1), (5,1), (7,2), and the repeat shows up.
    const auto twice = std::adjacent_find(identities.begin(), identities.end());
    if (twice != identities.end()) {
        KepTrace("KEP ERROR: The index names object %d of class %d twice\n", twice->second, twice->first);
        return false;
    }
    // From here on nothing is refused; all checks that can fail must stay above this line to keep
    // the tables untouched on failure.
    m_freeNodePointer = records[0].firstNode;
    // Records out of order still load correctly, but the stored index is then not marked as
    // matching the tables.
    m_storedIndexMatches = inOrder;
    for (size_t i = 1; i < records.size(); ++i) {
        const KepIndexRecord& record = records[i];
        RaiseNextObjectID(record.objectID);
        CKepClassTable& table = TableAt(record.classID);
        // The end position is only a hint: it makes ascending IDs cheap to insert, and other
        // orders still land in the right place.
        CKepCacheEntry& entry = table.try_emplace(table.end(), record.objectID)->second;
        entry.objectID = record.objectID;
        entry.firstNode = record.firstNode;
        entry.changeCounterAtWrite = 0;
        // A null object means known but not loaded. The read archive makes the object when a
        // pointer first leads to such an entry.
        entry.object = nullptr;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Recovery

// Checks each node header as the scan meets it, so that a file whose header claims more nodes than
// were ever written (a long hole of zeros) fails at the first impossible node, not after reading
// every claimed one.
bool CKepDatabase::RebuildIndex() {
    m_storedIndexMatches = false;
    std::vector<KepNodeHeader> headers;
    std::vector<ChainStart> chains;
    // The reservation is capped at 65536 headers, so an inflated node count in the file does not
    // cause a huge allocation up front; the vector grows further as nodes are really read.
    headers.reserve(static_cast<size_t>(std::min(m_lastNode + 1, 1 << 16)));
    bool sound = true;
    // Numbering restarts at 1 and is raised past every object ID whose first node the scan meets.
    m_nextObjectID = 1;
    const bool read = m_dataFile.ScanNodeHeaders(m_lastNode + 1, [&](int32_t node,
                                                                     const KepNodeHeader& header) {
        // Stored for every node in scan order, before any test, so that a header's position in the
        // vector is its node number. The free-chain search and the integrity check both index by
        // it.
        headers.push_back(header);
        // Class 0 means a free node, which must carry object ID -1. A node of zeros has object ID
        // 0, so it fails here and the false result stops the scan.
        if (header.classID == 0) {
            if (header.objectID != -1) {
                KepTrace("Node %d has an ObjectID but no ClassID!\n", node);
                sound = false;
            }
            return sound;
        }
        // Only the first node of a chain creates an entry. Later chunks are merely collected here;
        // CheckIntegrity verifies them when it follows the chains.
        if (header.chunkNumber != 0)
            return true;
        if (!m_registry->IsRegistered(header.classID)) {
            KepTrace("Found the first node of an object with an unknown class ID of %d\n", header.classID);
            return sound = false;
        }
        if (!RaiseNextObjectID(header.objectID)) {
            KepTrace(
                "Found the first node of an object (class ID:%d, object ID:%d) after which no object can be "
                "numbered\n",
                header.classID, header.objectID);
            return sound = false;
        }
        // Objects mostly come in ascending ID, so the end is the place to look first.
        CKepClassTable& table = TableAt(header.classID);
        // The hinted try_emplace returns an iterator without saying whether it inserted, so an
        // unchanged table size is what reveals a second first node for the same object.
        const size_t objects = table.size();
        CKepCacheEntry& entry = table.try_emplace(table.end(), header.objectID)->second;
        if (table.size() == objects) {
            KepTrace(
                "Found the first node of an object (class ID:%d, object ID:%d) whose first node has already "
                "been processed\n",
                header.classID, header.objectID);
            return sound = false;
        }
        entry.objectID = header.objectID;
        entry.firstNode = node;
        chains.push_back({header.classID, header.objectID, node});
        return true;
    });
    if (!read || !sound)
        return false;
    // The free chain is followed backwards from its tail: each step takes the lowest free node
    // whose successor is the chain found so far.
    std::map<int32_t, int32_t> lowestFreeNodeBefore;
    // Going down from the highest node lets lower ones overwrite higher ones. If nodes 4 and 9
    // both have -1 as successor, 9 is stored first and 4 replaces it.
    for (int32_t node = m_lastNode; node >= 0; --node) {
        const KepNodeHeader& header = headers[static_cast<size_t>(node)];
        if (header.classID == 0)
            lowestFreeNodeBefore[header.nextNode] = node;
    }
    // With free nodes 2 -> 5 -> -1 the map holds -1 to 5 and 5 to 2, so the pointer moves from -1
    // to 5 to 2 and stops, as nothing leads to 2. Without free nodes it stays -1. A free node left
    // off this chain, such as the higher of two sharing a successor, is not adopted; the integrity
    // check then reports it and the rebuild fails.
    m_freeNodePointer = -1;
    for (auto step = lowestFreeNodeBefore.find(m_freeNodePointer);
         step != lowestFreeNodeBefore.end() && step->second != m_freeNodePointer;
         step = lowestFreeNodeBefore.find(m_freeNodePointer))
        m_freeNodePointer = step->second;
    m_indexLoaded = true;
    // The check goes through the objects in class-table order, as it does for any database.
    const auto byIdentity = [](const ChainStart& a, const ChainStart& b) {
        return std::pair(a.classID, a.objectID) < std::pair(b.classID, b.objectID);
    };
    if (!std::is_sorted(chains.begin(), chains.end(), byIdentity))
        std::sort(chains.begin(), chains.end(), byIdentity);
    // The headers gathered by the scan are reused, so the check needs no second pass over the
    // file.
    return CheckIntegrity(headers, chains);
}

bool CKepDatabase::ReadAllNodeHeaders(std::vector<KepNodeHeader>& headers) {
    headers.clear();
    headers.reserve(static_cast<size_t>(m_lastNode + 1));
    return m_dataFile.ScanNodeHeaders(m_lastNode + 1, [&headers](int32_t, const KepNodeHeader& header) {
        headers.push_back(header);
        return true;
    });
}

bool CKepDatabase::CheckIntegrity() {
    // The entries supply the first node of each chain, so the index has to be in place before they
    // are collected.
    EnsureIndexLoaded();
    std::vector<KepNodeHeader> headers;
    if (IsOpen() && !ReadAllNodeHeaders(headers))
        return false;
    std::vector<ChainStart> chains;
    ForEachEntry(false, [&chains](int32_t classID, CKepCacheEntry& entry) {
        // An entry without a first node has no chain to follow, so it is left out.
        if (entry.firstNode != CKepCacheEntry::kNoNode)
            chains.push_back({classID, entry.objectID, entry.firstNode});
    });
    return CheckIntegrity(headers, chains);
}

bool CKepDatabase::CheckIntegrity(const std::vector<KepNodeHeader>& headers,
                                  const std::vector<ChainStart>& chains) {
    // One flag per node, shared by the three passes below: object chains, the free chain, then
    // whatever neither reached. A sound database has every node in exactly one chain.
    std::vector<bool> seen(static_cast<size_t>(m_lastNode + 1), false);
    bool sound = true;
    // Marks a node of a chain owned by (ownerClassID, ownerObjectID) as seen; false ends the chain.
    const auto visit = [&](int32_t node, KepNodeHeader& header, int32_t ownerClassID, int32_t ownerObjectID) {
        header = headers[static_cast<size_t>(node)];
        // This also ends a chain that loops: for 3 -> 4 -> 3 the second visit to node 3 finds it
        // seen, and it is reported like a node shared by two chains. When two objects share a
        // node, the chain walked first keeps it.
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
    for (const auto& [classID, objectID, firstNode] : chains) {
        int32_t chunk = 0;
        for (int32_t node = firstNode; node != KepNodeHeader::kEndOfChain; ++chunk) {
            KepNodeHeader header;
            // Tested before visit, which indexes both headers and seen by this number without
            // checking it.
            if (node < 0 || node > m_lastNode) {
                KepTrace("FAILED INTEGRITY CHECK:\n   Chunk %d of Object %d, Class ID %d (%s) is an invalid "
                         "node-number: %d\n",
                         chunk, objectID, classID, ClassName(classID), node);
                sound = false;
                break;
            }
            if (!visit(node, header, classID, objectID))
                break;
            // A wrong identity or chunk number is recorded but does not stop the walk, so a single
            // check can report several faults in one chain. Only an invalid node number or a node
            // already seen breaks it off.
            if (header.classID != classID || header.objectID != objectID) {
                KepTrace("FAILED INTEGRITY CHECK:\n   Object %d of class %d (%s) has an incorrect header in "
                         "chunk %d "
                         "(node %d):\n      Class ID %d,  Object ID %d\n",
                         objectID, classID, ClassName(classID), chunk, node, header.classID, header.objectID);
                sound = false;
            }
            // Chunks count from 0 along the chain, so the third node must carry chunk number 2.
            if (header.chunkNumber != chunk) {
                KepTrace(
                    "FAILED INTEGRITY CHECK:\n   Object %d of class %d (%s) has an incorrect chunk number in "
                    "header of node %d:\n      Chunk Number %d, should be %d\n",
                    objectID, classID, ClassName(classID), node, header.chunkNumber, chunk);
                sound = false;
            }
            node = header.nextNode;
        }
    }
    // Walked after the object chains with the same flags, so a node that is both in use and on the
    // free chain is caught by visit. The owner passed for the report is class 0, object -1, the
    // identity free nodes carry.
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
    // Nodes beyond the point where a chain was broken off are also unseen, so one bad link can
    // produce a message for each node behind it.
    for (int32_t node = 0; node <= m_lastNode; ++node) {
        if (!seen[static_cast<size_t>(node)]) {
            KepTrace("FAILED INTEGRITY CHECK:\nNode %d is unreferenced in the database\n", node);
            sound = false;
        }
    }
    return sound;
}
