#pragma once

#include "persistence/CKepFile.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

// What one write-out changes in a database file, gathered before any byte of it is written: the
// chains it frees, the nodes it takes for the chunks it writes, the bytes those nodes held before,
// the meta data and the header. Written out in offset order, a run of adjacent nodes is one write.
class KepWriteOut {
public:
    // A node as the write-out leaves it.
    struct NodeWrite {
        int32_t node = 0;
        KepNodeHeader header;
        // The chunk's place among the chunk bytes; a node that only becomes free has no chunk.
        size_t chunkOffset = 0;
        int32_t chunkLength = kNoChunk;
    };
    static constexpr int32_t kNoChunk = -1;

    // False when the node was claimed before: no node goes to two owners in one write-out.
    bool Claim(int32_t node) { return m_claimed.insert(node).second; }
    bool IsClaimed(int32_t node) const { return m_claimed.contains(node); }

    // Puts a freed chain, in chain order, in front of the nodes freed before it, so its nodes are
    // taken first.
    void PushFreedChain(const std::vector<int32_t>& nodes);
    // Takes the first freed node; false when none is left.
    bool TakeFreedNode(int32_t& node);
    // The freed nodes not taken again become free nodes, each leading to the next and the last to
    // `tail`. Answers the first of them, or `tail` when none is left.
    int32_t LinkFreedNodes(int32_t tail);

    // Writes each chunk's node into the file at once instead of keeping it: for a new file, whose
    // nodes are taken in order and hold nothing that must be kept.
    void WriteChunksInto(CKepFile& file) { m_directFile = &file; }
    // False when a chunk written at once could not be written.
    bool AddChunk(int32_t node, const KepNodeHeader& header, const uint8_t* data, size_t length);
    // The whole node as it was in the file (header, then data), for the journal and for the bytes
    // of a reused node that its new chunk does not cover.
    void KeepOriginal(int32_t node, const std::vector<uint8_t>& bytes);
    const uint8_t* FindOriginal(int32_t node) const;

    // The node writes in node order.
    const std::vector<NodeWrite>& SortWrites();
    // The whole node as the write-out leaves it: the original bytes (or zeros for a node added at
    // the end) overlaid with the new header and chunk.
    void ComposeNode(const NodeWrite& write, const CKepFile& file, std::vector<uint8_t>& bytes) const;

    void SetMetaData(std::vector<uint8_t> bytes, int64_t position) {
        m_metaData = std::move(bytes);
        m_metaDataPosition = position;
    }
    // Keeps only the parts of the meta data that differ from the bytes the file holds at its place
    // (the rest beyond those bytes differs too).
    void CompareMetaData(const std::vector<uint8_t>& onDisk);
    const std::vector<uint8_t>& GetMetaData() const { return m_metaData; }
    int64_t GetMetaDataPosition() const { return m_metaDataPosition; }
    // The {start, length} parts of the meta data to write.
    const std::vector<std::pair<size_t, size_t>>& GetMetaDataParts() const { return m_metaDataParts; }

    void SetIndex(CPtr<CKepBlob> index) { m_index = std::move(index); }
    CKepBlob* GetIndex() const { return m_index.Get(); }
    void SetHeader(std::vector<uint8_t> bytes) { m_header = std::move(bytes); }
    const std::vector<uint8_t>& GetHeader() const { return m_header; }

private:
    void Compose(int32_t node, const KepNodeHeader& header, const uint8_t* chunk, int32_t chunkLength,
                 const CKepFile& file, std::vector<uint8_t>& bytes) const;

    CKepFile* m_directFile = nullptr;
    std::vector<uint8_t> m_nodeBytes;
    std::set<int32_t> m_claimed;
    std::deque<int32_t> m_freed;
    std::vector<NodeWrite> m_writes;
    std::vector<uint8_t> m_chunks;
    std::map<int32_t, size_t> m_originalOffsets;
    std::vector<uint8_t> m_originals;
    std::vector<uint8_t> m_metaData;
    int64_t m_metaDataPosition = 0;
    std::vector<std::pair<size_t, size_t>> m_metaDataParts;
    CPtr<CKepBlob> m_index;
    std::vector<uint8_t> m_header;
};
