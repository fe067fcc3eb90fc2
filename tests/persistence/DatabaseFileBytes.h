#pragma once

// Byte-level access to database files, for tests that check the stored layout or damage it on
// purpose. All words are 32-bit little-endian, as in the files.

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace kepbytes {

constexpr int64_t kHeaderSize = 32;
constexpr int64_t kNodeHeaderSize = 16;
// Node header fields, as offsets into the node.
constexpr int64_t kClassField = 0;
constexpr int64_t kObjectField = 4;
constexpr int64_t kNextField = 8;
constexpr int64_t kChunkField = 12;

inline int64_t NodeOffset(int32_t node, int32_t nodeDataSize = 128) {
    return kHeaderSize + int64_t{node} * (kNodeHeaderSize + nodeDataSize);
}

inline int64_t NodeDataOffset(int32_t node, int32_t nodeDataSize = 128) {
    return NodeOffset(node, nodeDataSize) + kNodeHeaderSize;
}

inline int64_t MetaOffset(int32_t nodeCount, int32_t nodeDataSize = 128) {
    return NodeOffset(nodeCount, nodeDataSize);
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> bytes;
    for (int32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(word) >> shift));
    return bytes;
}

inline void Append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline int32_t WordAt(const std::vector<uint8_t>& bytes, int64_t offset) {
    uint32_t word = 0;
    for (int b = 0; b < 4; ++b)
        word |= static_cast<uint32_t>(bytes.at(static_cast<size_t>(offset + b))) << (8 * b);
    return static_cast<int32_t>(word);
}

inline std::vector<int32_t> WordsAt(const std::vector<uint8_t>& bytes, int64_t offset, int count) {
    std::vector<int32_t> words;
    for (int i = 0; i < count; ++i)
        words.push_back(WordAt(bytes, offset + 4 * i));
    return words;
}

// The header word at a byte offset: 12 node data size, 16 format, 20 data version, 24 save
// counter, 28 node count.
inline int32_t HeaderWord(const std::string& path, int64_t offset) {
    return WordAt(ReadFileBytes(path), offset);
}

// {class ID, object ID, next node, chunk number} of a node.
inline std::vector<int32_t> NodeHeader(const std::vector<uint8_t>& bytes, int32_t node,
                                       int32_t nodeDataSize = 128) {
    return WordsAt(bytes, NodeOffset(node, nodeDataSize), 4);
}

// Overwrites one word of a file in place, leaving its length as it is.
inline void PatchWord(const std::string& path, int64_t offset, int32_t value) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    const std::vector<uint8_t> bytes = Words({value});
    file.write(reinterpret_cast<const char*>(bytes.data()), 4);
}

inline void PatchNodeHeader(const std::string& path, int32_t node, const std::vector<int32_t>& header,
                            int32_t nodeDataSize = 128) {
    int64_t offset = NodeOffset(node, nodeDataSize);
    for (int32_t word : header) {
        PatchWord(path, offset, word);
        offset += 4;
    }
}

// The words of the index blob of a format-2 file, which comes first in the meta data when no
// other key is below -1.
inline std::vector<int32_t> IndexWords(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const int64_t meta = MetaOffset(WordAt(bytes, 28), WordAt(bytes, 12));
    if (WordAt(bytes, meta) != -1)
        return {};
    return WordsAt(bytes, meta + 8, WordAt(bytes, meta + 4) / 4);
}

// Files the index under another key, so that the file has no index but is otherwise intact.
inline void HideIndex(const std::string& path, int32_t otherKey = 77) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    PatchWord(path, MetaOffset(WordAt(bytes, 28), WordAt(bytes, 12)), otherKey);
}

// The stored form of a TestPayload: the count, then the bytes.
inline std::vector<uint8_t> PayloadForm(uint32_t size, uint8_t fill) {
    std::vector<uint8_t> bytes = Words({static_cast<int32_t>(size)});
    bytes.insert(bytes.end(), size, fill);
    return bytes;
}

} // namespace kepbytes
