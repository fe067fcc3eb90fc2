/*
 * Collects node writes and turns them into whole-node images, and narrows the meta data down to
 * the byte ranges that changed. Freed nodes wait in a queue: chunks can take them back from the
 * front, and LinkFreedNodes turns the remainder into writes, so it belongs after the last take.
 * Chunk bytes and original bytes each lie in one growing buffer and are addressed by offset,
 * because growth may move the buffer. A node's original has to be kept before the node is
 * composed, since Compose builds on it.
 */
#include "persistence/KepWriteOut.h"

#include <algorithm>
#include <cstring>

namespace {
// Differing parts of the meta data closer than this are written as one.
constexpr size_t kSmallestGap = 16;
constexpr size_t kCompareBlock = 64;
} // namespace

void KepWriteOut::PushFreedChain(const std::vector<int32_t>& nodes) {
    // Walking backwards keeps the chain's own order at the front: pushing {5, 6} onto {9} gives 5,
    // 6, 9.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        m_freed.push_front(*node);
}

bool KepWriteOut::TakeFreedNode(int32_t& node) {
    if (m_freed.empty())
        return false;
    node = m_freed.front();
    m_freed.pop_front();
    return true;
}

int32_t KepWriteOut::LinkFreedNodes(int32_t tail) {
    for (size_t i = 0; i < m_freed.size(); ++i) {
        // With 4 and 7 left and a tail of 9, node 4 leads to 7, node 7 leads to 9, and the answer
        // is 4.
        const int32_t next = i + 1 < m_freed.size() ? m_freed[i + 1] : tail;
        m_writes.push_back({m_freed[i], KepNodeHeader::Free(next)});
    }
    const int32_t first = m_freed.empty() ? tail : m_freed.front();
    m_freed.clear();
    return first;
}

bool KepWriteOut::AddChunk(int32_t node, const KepNodeHeader& header, const uint8_t* data, size_t length) {
    // A chunk written directly is never added to m_writes, so SortWrites does not return it.
    if (m_directFile) {
        Compose(node, header, data, static_cast<int32_t>(length), *m_directFile, m_nodeBytes);
        return m_directFile->GetStream().Write(m_directFile->NodePosition(node), m_nodeBytes.data(),
                                               m_nodeBytes.size());
    }
    m_writes.push_back({node, header, m_chunks.size(), static_cast<int32_t>(length)});
    m_chunks.insert(m_chunks.end(), data, data + length);
    return true;
}

void KepWriteOut::KeepOriginal(int32_t node, const std::vector<uint8_t>& bytes) {
    // The first bytes kept for a node win, so a later call cannot replace the original. The offset
    // is taken before the insert and so points at the start of the new bytes.
    if (m_originalOffsets.try_emplace(node, m_originals.size()).second)
        m_originals.insert(m_originals.end(), bytes.begin(), bytes.end());
}

const uint8_t* KepWriteOut::FindOriginal(int32_t node) const {
    const auto original = m_originalOffsets.find(node);
    // The pointer holds only until the next KeepOriginal, which may move the buffer.
    return original == m_originalOffsets.end() ? nullptr : m_originals.data() + original->second;
}

const std::vector<KepWriteOut::NodeWrite>& KepWriteOut::SortWrites() {
    const auto byNode = [](const NodeWrite& a, const NodeWrite& b) { return a.node < b.node; };
    // A save into a new file takes its nodes in order already.
    if (!std::is_sorted(m_writes.begin(), m_writes.end(), byNode))
        std::sort(m_writes.begin(), m_writes.end(), byNode);
    return m_writes;
}

void KepWriteOut::ComposeNode(const NodeWrite& write, const CKepFile& file,
                              std::vector<uint8_t>& bytes) const {
    Compose(write.node, write.header, m_chunks.data() + write.chunkOffset, write.chunkLength, file, bytes);
}

void KepWriteOut::Compose(int32_t node, const KepNodeHeader& header, const uint8_t* chunk,
                          int32_t chunkLength, const CKepFile& file, std::vector<uint8_t>& bytes) const {
    const size_t nodeSize = static_cast<size_t>(file.NodeSize());
    if (const uint8_t* original = FindOriginal(node))
        bytes.assign(original, original + nodeSize);
    else
        bytes.assign(nodeSize, 0);
    KepEncodeNodeHeader(header, bytes.data());
    // A node that only becomes free has length kNoChunk (-1) and keeps its old data behind the new
    // header.
    if (chunkLength > 0)
        std::memcpy(bytes.data() + file.GetHeader().nodeHeaderSize, chunk, static_cast<size_t>(chunkLength));
}

void KepWriteOut::CompareMetaData(const std::vector<uint8_t>& onDisk) {
    m_metaDataParts.clear();
    const auto markDiffering = [this](size_t at) {
        std::pair<size_t, size_t>* last = m_metaDataParts.empty() ? nullptr : &m_metaDataParts.back();
        // Offsets arrive in ascending order, so the distance is never negative. After a part {10,
        // 1}, a difference at 20 is 9 bytes past its end and stretches it to {10, 11}; one at 27
        // is 16 past and starts a new part.
        if (last && at - (last->first + last->second) < kSmallestGap)
            last->second = at + 1 - last->first;
        else
            m_metaDataParts.emplace_back(at, 1);
    };
    const size_t compared = std::min(onDisk.size(), m_metaData.size());
    // Most of an index is unchanged: equal blocks are passed over whole.
    for (size_t block = 0; block < compared; block += kCompareBlock) {
        const size_t end = std::min(block + kCompareBlock, compared);
        if (std::memcmp(m_metaData.data() + block, onDisk.data() + block, end - block) == 0)
            continue;
        for (size_t at = block; at < end; ++at)
            if (m_metaData[at] != onDisk[at])
                markDiffering(at);
    }
    if (compared < m_metaData.size()) {
        markDiffering(compared);
        // The last part, new or joined, is stretched to the end: 150 bytes against 100 on disk,
        // equal so far, give {100, 50}.
        m_metaDataParts.back().second = m_metaData.size() - m_metaDataParts.back().first;
    }
}
