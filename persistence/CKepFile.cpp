#include "persistence/CKepFile.h"

#include "persistence/CKepBlob.h"
#include "persistence/CKepException.h"
#include "persistence/CKepStreamArchive.h"
#include "persistence/KepTrace.h"

#include <cstring>
#include <vector>

namespace {
constexpr char kMagic[4] = {'K', 'E', 'P', '\0'};
constexpr size_t kHeaderWords = 7;
constexpr size_t kNodeHeaderWords = 4;
constexpr size_t kIndexRecordWords = 3;

KepWriteFailureHook& WriteFailureHook() {
    static KepWriteFailureHook hook;
    return hook;
}
} // namespace

void KepEncodeWords(const int32_t* words, size_t count, uint8_t* bytes) {
    for (size_t i = 0; i < count; ++i)
        for (size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(words[i]) >> (8 * b));
}

void KepDecodeWords(const uint8_t* bytes, size_t count, int32_t* words) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b)
            word |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        words[i] = static_cast<int32_t>(word);
    }
}

KepWriteFailureHook SetKepWriteFailureHook(KepWriteFailureHook hook) {
    KepWriteFailureHook previous = std::move(WriteFailureHook());
    WriteFailureHook() = std::move(hook);
    return previous;
}

std::streamsize KepFileBuffer::xsputn(const char* data, std::streamsize length) {
    const KepWriteFailureHook& hook = WriteFailureHook();
    if (hook && hook())
        return 0;
    return std::filebuf::xsputn(data, length);
}

bool CKepFile::Open(const std::string& path, std::ios::openmode mode) {
    m_buffer.close();
    m_stream.clear();
    if (!m_buffer.open(path, mode | std::ios::binary)) {
        m_stream.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

bool CKepFile::Create(const std::string& path, int32_t nodeDataSize) {
    m_header = KepFileHeader{};
    m_header.nodeHeaderSize = KepFileHeader::kNodeHeaderSize;
    m_header.nodeDataSize = nodeDataSize;
    if (nodeDataSize <= 0 || nodeDataSize > kMaxNodeDataSize ||
        !Open(path, std::ios::in | std::ios::out | std::ios::trunc)) {
        KepTrace("Couldn't create Kep file \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

bool CKepFile::OpenReadWrite(const std::string& path) {
    return OpenWithHeader(path, std::ios::in | std::ios::out, "read/write",
                          "Couldn't read the file-header\n");
}

bool CKepFile::OpenReadOnly(const std::string& path) {
    return OpenWithHeader(path, std::ios::in, "read-only", "Couldn't read the Kep file-header\n");
}

bool CKepFile::OpenWithHeader(const std::string& path, std::ios::openmode mode, const char* modeName,
                              const char* headerFailure) {
    if (!Open(path, mode)) {
        KepTrace("Couldn't open open Kep file \"%s\" as %s\n", path.c_str(), modeName);
        return false;
    }
    if (!ReadHeader()) {
        KepTrace("%s", headerFailure);
        m_buffer.close();
        return false;
    }
    return true;
}

bool CKepFile::SwitchTo(const std::string& path) {
    if (!Open(path, std::ios::in | std::ios::out)) {
        KepTrace("Couldn't open open Kep file \"%s\" as read/write\n", path.c_str());
        return false;
    }
    return true;
}

bool CKepFile::ReadHeader() {
    if (!SeekTo(0))
        return false;
    // The fourth byte is preset so that a short read fails the comparison.
    char magic[4] = {0, 0, 0, '!'};
    m_stream.read(magic, sizeof magic);
    if (!m_stream || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return false;
    int32_t words[kHeaderWords];
    if (!ReadWords(words, kHeaderWords))
        return false;
    KepFileHeader header;
    header.headerSize = words[0];
    header.nodeHeaderSize = words[1];
    header.nodeDataSize = words[2];
    header.formatVersion = words[3];
    header.dataVersion = words[4];
    header.saveCounter = words[5];
    header.nodeCount = words[6];
    const KepFileHeader previous = m_header;
    m_header = header;
    if (!HeaderIsSound() || !SeekTo(m_header.headerSize)) {
        m_header = previous;
        return false;
    }
    return true;
}

bool CKepFile::HeaderIsSound() const {
    return m_header.headerSize >= KepFileHeader::kHeaderSize &&
           m_header.nodeHeaderSize >= KepFileHeader::kNodeHeaderSize && m_header.nodeDataSize > 0 &&
           m_header.nodeDataSize <= kMaxNodeDataSize && m_header.nodeCount >= 0;
}

bool CKepFile::WriteHeader() {
    m_header.formatVersion = KepFileHeader::kCurrentFormat;
    const int32_t words[kHeaderWords] = {
        m_header.headerSize,  m_header.nodeHeaderSize, m_header.nodeDataSize, m_header.formatVersion,
        m_header.dataVersion, m_header.saveCounter,    m_header.nodeCount};
    m_stream.clear();
    if (!SeekTo(0) || !m_stream.write(kMagic, sizeof kMagic) || !WriteWords(words, kHeaderWords)) {
        KepTrace("Couldn't write the Kep file-header\n");
        return false;
    }
    return true;
}

bool CKepFile::Close() {
    if (!m_buffer.is_open())
        return true;
    m_stream.clear();
    if (!m_buffer.close()) {
        KepTrace("Failed to close the Kep-file!\n");
        return false;
    }
    return true;
}

bool CKepFile::Flush() {
    m_stream.flush();
    return m_stream.good();
}

int64_t CKepFile::NodePosition(int32_t node) const {
    return int64_t{m_header.headerSize} +
           int64_t{node} * (int64_t{m_header.nodeHeaderSize} + int64_t{m_header.nodeDataSize});
}

bool CKepFile::HoldsClaimedNodes() {
    const std::streampos here = m_buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    const std::streamoff end = m_buffer.pubseekoff(0, std::ios::end, std::ios::in);
    m_buffer.pubseekpos(here, std::ios::in);
    return end >= 0 && static_cast<int64_t>(end) >= MetaDataPosition();
}

int64_t CKepFile::MetaDataPosition() const {
    return NodePosition(m_header.nodeCount);
}

bool CKepFile::SeekTo(int64_t position) {
    m_stream.clear();
    m_stream.seekg(position);
    m_stream.seekp(position);
    return !m_stream.fail();
}

bool CKepFile::ReadWords(int32_t* words, size_t count) {
    std::vector<uint8_t> bytes(4 * count);
    m_stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!m_stream)
        return false;
    KepDecodeWords(bytes.data(), count, words);
    return true;
}

bool CKepFile::WriteWords(const int32_t* words, size_t count) {
    std::vector<uint8_t> bytes(4 * count);
    KepEncodeWords(words, count, bytes.data());
    m_stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !m_stream.fail();
}

bool CKepFile::SeekNode(int32_t node) {
    if (node < 0 || !SeekTo(NodePosition(node))) {
        KepTrace("Can't seek to node %d\n", node);
        return false;
    }
    return true;
}

bool CKepFile::ReadNodeHeader(int32_t node, KepNodeHeader& header) {
    if (!SeekNode(node))
        return false;
    int32_t words[kNodeHeaderWords];
    if (!ReadWords(words, kNodeHeaderWords)) {
        KepTrace("Failed reading the node-header of node %d\n", node);
        return false;
    }
    header = {words[0], words[1], words[2], words[3]};
    return true;
}

bool CKepFile::WriteNodeHeader(int32_t node, const KepNodeHeader& header) {
    if (!SeekNode(node))
        return false;
    const int32_t words[kNodeHeaderWords] = {header.classID, header.objectID, header.nextNode,
                                             header.chunkNumber};
    if (!WriteWords(words, kNodeHeaderWords)) {
        KepTrace("Failed writing the node-header of node %d\n", node);
        return false;
    }
    return true;
}

bool CKepFile::ReadNode(int32_t node, KepNodeHeader& header, uint8_t* data) {
    if (!ReadNodeHeader(node, header))
        return false;
    if (!SeekTo(NodePosition(node) + m_header.nodeHeaderSize)) {
        KepTrace("Can't seek to the data portion of node %d\n", node);
        return false;
    }
    m_stream.read(reinterpret_cast<char*>(data), m_header.nodeDataSize);
    if (!m_stream) {
        KepTrace("Failed reading node %d from the Kep data-file\n", node);
        return false;
    }
    return true;
}

bool CKepFile::WriteNode(int32_t node, const KepNodeHeader& header, const uint8_t* data, int32_t length) {
    if (node < 0 || node > m_header.nodeCount || length < 0 || length > m_header.nodeDataSize) {
        KepTrace("Can't seek to node %d\n", node);
        return false;
    }
    if (!WriteNodeHeader(node, header))
        return false;
    const bool appending = node == m_header.nodeCount;
    if (!SeekTo(NodePosition(node) + m_header.nodeHeaderSize)) {
        KepTrace("Failed writing node %d to Kep data-file\n", node);
        return false;
    }
    m_stream.write(reinterpret_cast<const char*>(data), length);
    if (appending) {
        const std::vector<char> padding(static_cast<size_t>(m_header.nodeDataSize - length), '\0');
        m_stream.write(padding.data(), static_cast<std::streamsize>(padding.size()));
    }
    if (m_stream.fail()) {
        KepTrace("Failed writing node %d to Kep data-file\n", node);
        return false;
    }
    if (appending)
        ++m_header.nodeCount;
    return true;
}

bool CKepFile::ReadIndexRecord(int32_t node, KepIndexRecord& record) {
    if (!SeekNode(node))
        return false;
    int32_t words[kIndexRecordWords];
    if (!ReadWords(words, kIndexRecordWords)) {
        KepTrace("Failed reading node %d to the Kep index-file\n", node);
        return false;
    }
    record = {words[0], words[1], words[2]};
    return true;
}

bool CKepFile::SeekMetaData() {
    if (m_header.formatVersion <= KepFileHeader::kSeparateIndexFormat)
        return true;
    if (!SeekTo(MetaDataPosition())) {
        KepTrace("Can't seek to the start of the meta data\n");
        return false;
    }
    return true;
}

bool CKepFile::ReadMetaDataEntry(int32_t& key, CKepBlob& blob) {
    if (m_header.formatVersion <= KepFileHeader::kSeparateIndexFormat)
        return false;
    try {
        CKepStreamReadArchive archive(m_stream);
        archive.SerializeLong(key);
        if (key == kEndMarker) {
            m_stream.clear();
            return false;
        }
        archive.SerializeStorable(blob);
        return true;
    } catch (const CKepBadDataException& error) {
        KepTrace("Meta data ends in an entry that cannot be read: %s\n", error.what());
        m_stream.clear();
        return false;
    }
}

bool CKepFile::WriteMetaDataEntry(int32_t key, CKepBlob& blob) {
    CKepStreamWriteArchive archive(m_stream);
    archive.SerializeLong(key);
    archive.SerializeStorable(blob);
    return !m_stream.fail();
}

bool CKepFile::WriteEndMarker() {
    CKepStreamWriteArchive archive(m_stream);
    int32_t marker = kEndMarker;
    archive.SerializeLong(marker);
    return !m_stream.fail();
}
