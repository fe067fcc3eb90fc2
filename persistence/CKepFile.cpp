/*
 * Turns the parts of a Kep file into bytes and back: the file header, the fixed-size nodes that
 * carry chunks of objects, and the keyed blobs of meta data that follow the node area. Create or
 * one of the open calls comes first, since node positions and sizes are worked out from the header
 * they set. The encoding methods only build bytes in memory; putting them into the file is left to
 * the write-out. Failed file operations are reported by a false return, while meta data that
 * cannot be read to its end yields the entries before the damage.
 */
#include "persistence/CKepFile.h"

#include "persistence/KepTrace.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {
// The terminating zero belongs to the mark, so four bytes are compared and the first header word
// lies at offset 4.
constexpr char kMagic[4] = {'K', 'E', 'P', '\0'};
constexpr size_t kHeaderWords = 7;
constexpr size_t kNodeHeaderWords = 4;
constexpr size_t kIndexRecordWords = 3;
// How much of the node area a scan of node headers reads at a time.
constexpr int64_t kScanBytes = int64_t{1} << 20;
} // namespace

// On little-endian machines the words are stored as they lie in memory.
void KepEncodeWords(const int32_t* words, size_t count, uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, words, 4 * count);
        return;
    }
    // Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (size_t i = 0; i < count; ++i)
        for (size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(words[i]) >> (8 * b));
}

// The bytes need no alignment, but 4 * count of them must be there, as nothing here checks the
// length.
void KepDecodeWords(const uint8_t* bytes, size_t count, int32_t* words) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(words, bytes, 4 * count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b)
            word |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        words[i] = static_cast<int32_t>(word);
    }
}

void KepEncodeNodeHeader(const KepNodeHeader& header, uint8_t* bytes) {
    const int32_t words[kNodeHeaderWords] = {header.classID, header.objectID, header.nextNode,
                                             header.chunkNumber};
    KepEncodeWords(words, kNodeHeaderWords, bytes);
}

KepNodeHeader KepDecodeNodeHeader(const uint8_t* bytes) {
    int32_t words[kNodeHeaderWords];
    KepDecodeWords(bytes, kNodeHeaderWords, words);
    return {words[0], words[1], words[2], words[3]};
}

// Past the magic, the header is filled in before its values are checked, so a false return can
// leave bad values in it.
bool KepDecodeFileHeader(const uint8_t* bytes, KepFileHeader& header) {
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return false;
    int32_t words[kHeaderWords];
    KepDecodeWords(bytes + sizeof kMagic, kHeaderWords, words);
    header.headerSize = words[0];
    header.nodeHeaderSize = words[1];
    header.nodeDataSize = words[2];
    header.formatVersion = words[3];
    header.dataVersion = words[4];
    header.saveCounter = words[5];
    header.nodeCount = words[6];
    // Larger header sizes than this code knows are accepted, so a node's data must be found
    // through the stored nodeHeaderSize and not the constant. The format and data versions are not
    // judged here.
    return header.headerSize >= KepFileHeader::kHeaderSize &&
           header.nodeHeaderSize >= KepFileHeader::kNodeHeaderSize && header.nodeDataSize > 0 &&
           header.nodeDataSize <= CKepFile::kMaxNodeDataSize && header.nodeCount >= 0;
}

bool CKepFile::Create(const std::string& path, int32_t nodeDataSize) {
    m_header = KepFileHeader{};
    m_header.nodeHeaderSize = KepFileHeader::kNodeHeaderSize;
    m_header.nodeDataSize = nodeDataSize;
    // The size is tested first, so a bad one fails before the path is touched. The header in
    // memory has been replaced by then, even when creation fails.
    if (nodeDataSize <= 0 || nodeDataSize > kMaxNodeDataSize ||
        !m_stream.Open(path, KepFileStream::Mode::kCreate)) {
        KepTrace("Couldn't create Kep file \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

bool CKepFile::OpenReadWrite(const std::string& path) {
    return OpenWithHeader(path, KepFileStream::Mode::kReadWrite, "read/write",
                          "Couldn't read the file-header\n");
}

bool CKepFile::OpenReadOnly(const std::string& path) {
    return OpenWithHeader(path, KepFileStream::Mode::kReadOnly, "read-only",
                          "Couldn't read the Kep file-header\n");
}

bool CKepFile::OpenWithHeader(const std::string& path, KepFileStream::Mode mode, const char* modeName,
                              const char* headerFailure) {
    if (!m_stream.Open(path, mode)) {
        KepTrace("Couldn't open open Kep file \"%s\" as %s\n", path.c_str(), modeName);
        return false;
    }
    // A file with a bad header does not stay open, and m_header keeps its earlier values.
    if (!ReadHeader()) {
        KepTrace("%s", headerFailure);
        m_stream.Close();
        return false;
    }
    return true;
}

bool CKepFile::ReadHeader() {
    uint8_t bytes[KepFileHeader::kHeaderSize];
    // Decoded into a local first, because the decoder may fill it and still refuse it.
    KepFileHeader header;
    if (!m_stream.Read(0, bytes, sizeof bytes) || !KepDecodeFileHeader(bytes, header))
        return false;
    m_header = header;
    return true;
}

bool CKepFile::HeaderOnDiskMatches() {
    // Without this, the comparison could be made with bytes buffered earlier and miss another
    // program's save.
    m_stream.DropReadBuffer();
    int32_t words[2];
    // Offset 24 is the 4 magic bytes plus five words, where saveCounter and then nodeCount lie. A
    // commit must ask this before it advances the counter in memory, or the two would differ. A
    // failed read counts as a mismatch.
    return ReadWords(24, words, 2) && words[0] == m_header.saveCounter && words[1] == m_header.nodeCount;
}

std::vector<uint8_t> CKepFile::EncodeHeader() {
    // This changes the header in memory too; a failed commit gets the old value back from its
    // saved storage state.
    m_header.formatVersion = KepFileHeader::kCurrentFormat;
    const int32_t words[kHeaderWords] = {
        m_header.headerSize,  m_header.nodeHeaderSize, m_header.nodeDataSize, m_header.formatVersion,
        m_header.dataVersion, m_header.saveCounter,    m_header.nodeCount};
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    bytes.resize(KepFileHeader::kHeaderSize);
    KepEncodeWords(words, kHeaderWords, bytes.data() + sizeof kMagic);
    return bytes;
}

bool CKepFile::Close() {
    if (m_stream.IsOpen() && !m_stream.Close()) {
        KepTrace("Failed to close the Kep-file!\n");
        return false;
    }
    return true;
}

bool CKepFile::HoldsClaimedNodes() {
    const int64_t size = m_stream.GetSize();
    // nodeCount is only the header's claim; the file must reach at least to the end of the node
    // area it implies.
    return size >= 0 && size >= MetaDataPosition();
}

bool CKepFile::ReadWords(int64_t offset, int32_t* words, size_t count) {
    std::vector<uint8_t> bytes(4 * count);
    if (!m_stream.Read(offset, bytes.data(), bytes.size()))
        return false;
    KepDecodeWords(bytes.data(), count, words);
    return true;
}

bool CKepFile::ReadNodeHeader(int32_t node, KepNodeHeader& header) {
    // Only negative numbers are refused here; comparing the node with the node count is up to the
    // caller.
    if (node < 0) {
        KepTrace("Can't seek to node %d\n", node);
        return false;
    }
    uint8_t bytes[KepNodeHeader::kSize];
    if (!m_stream.Read(NodePosition(node), bytes, sizeof bytes)) {
        KepTrace("Failed reading the node-header of node %d\n", node);
        return false;
    }
    header = KepDecodeNodeHeader(bytes);
    return true;
}

bool CKepFile::ReadNode(int32_t node, KepNodeHeader& header, uint8_t* data) {
    if (!ReadNodeHeader(node, header))
        return false;
    // The caller's buffer must have room for nodeDataSize bytes. If this second read fails, header
    // has already been set.
    if (!m_stream.Read(NodePosition(node) + m_header.nodeHeaderSize, data,
                       static_cast<size_t>(m_header.nodeDataSize))) {
        KepTrace("Failed reading node %d from the Kep data-file\n", node);
        return false;
    }
    return true;
}

bool CKepFile::ReadWholeNode(int32_t node, KepNodeHeader& header, std::vector<uint8_t>& bytes) {
    // Header and data come in one read, and the raw bytes stay with the caller: the write-out
    // keeps them as the node's original for the journal.
    bytes.resize(static_cast<size_t>(NodeSize()));
    if (node < 0 || !m_stream.Read(NodePosition(node), bytes.data(), bytes.size())) {
        KepTrace("Failed reading node %d from the Kep data-file\n", node);
        return false;
    }
    header = KepDecodeNodeHeader(bytes.data());
    return true;
}

// False means that a read failed. A visitor that returns false merely ends the scan early, which
// still counts as success.
bool CKepFile::ScanNodeHeaders(int32_t count,
                               const std::function<bool(int32_t, const KepNodeHeader&)>& visit) {
    const int64_t nodeSize = NodeSize();
    // Nodes so large that a piece would hold few of them are read one header at a time.
    const int64_t nodesPerPiece = kScanBytes / nodeSize;
    std::vector<uint8_t> piece;
    for (int32_t first = 0; first < count;) {
        KepNodeHeader header;
        // With nodes of 300000 bytes a piece would hold only 3, so reading whole pieces would
        // mostly fetch data that nobody looks at.
        if (nodesPerPiece < 4) {
            if (!ReadNodeHeader(first, header))
                return false;
            if (!visit(first++, header))
                return true;
            continue;
        }
        const int32_t nodes = static_cast<int32_t>(std::min<int64_t>(nodesPerPiece, count - first));
        // The piece stops after the last node's header, leaving out its data. With nodes of 1040
        // bytes, 1008 fit a piece, which is then 1007 * 1040 bytes plus one header.
        piece.resize(static_cast<size_t>((nodes - 1) * nodeSize + KepNodeHeader::kSize));
        if (!m_stream.ReadOnce(NodePosition(first), piece.data(), piece.size())) {
            KepTrace("Failed reading the node-header of node %d\n", first);
            return false;
        }
        for (int32_t i = 0; i < nodes; ++i)
            if (!visit(first + i, KepDecodeNodeHeader(piece.data() + i * nodeSize)))
                return true;
        first += nodes;
    }
    return true;
}

bool CKepFile::ReadIndexRecord(int32_t node, KepIndexRecord& record) {
    int32_t words[kIndexRecordWords];
    // The record is read from the very start of the node, where a data file has its node header.
    if (node < 0 || !ReadWords(NodePosition(node), words, kIndexRecordWords)) {
        KepTrace("Failed reading node %d to the Kep index-file\n", node);
        return false;
    }
    record = {words[0], words[1], words[2]};
    return true;
}

std::vector<std::pair<int32_t, CPtr<CKepBlob>>> CKepFile::ReadMetaData() {
    std::vector<std::pair<int32_t, CPtr<CKepBlob>>> entries;
    // Files up to this format carry no meta data, so an empty result is no error for them.
    if (m_header.formatVersion <= KepFileHeader::kSeparateIndexFormat)
        return entries;
    const int64_t end = m_stream.GetSize();
    for (int64_t position = MetaDataPosition();;) {
        int32_t words[2];
        // A key that cannot be read ends the list silently, just as the end marker does.
        if (!ReadWords(position, words, 1) || words[0] == kEndMarker)
            break;
        const int32_t key = words[0];
        // A size beyond the bytes that remain is damage, not a reason to allocate.
        if (!ReadWords(position + 4, words + 1, 1) || words[1] < 0 || words[1] > end - position - 8) {
            KepTrace("Meta data ends in an entry that cannot be read\n");
            break;
        }
        CPtr<CKepBlob> blob = new CKepBlob;
        if (!blob->Resize(words[1]) ||
            (words[1] > 0 && !m_stream.Read(position + 8, blob->GetData(), static_cast<size_t>(words[1])))) {
            KepTrace("Meta data ends in an entry that cannot be read\n");
            break;
        }
        // Added only once its bytes are complete. Entries keep file order, and a repeated key
        // appears repeatedly.
        entries.emplace_back(key, blob);
        // An entry is a key word, a size word and the bytes, so a blob of 12 bytes moves the
        // position by 20.
        position += 8 + int64_t{words[1]};
    }
    return entries;
}

std::vector<uint8_t> CKepFile::EncodeMetaData(const std::map<int32_t, CPtr<CKepBlob>>& entries) {
    std::vector<uint8_t> bytes;
    const auto appendWord = [&bytes](int32_t word) {
        uint8_t encoded[4];
        KepEncodeWords(&word, 1, encoded);
        bytes.insert(bytes.end(), encoded, encoded + 4);
    };
    // The map yields its keys in ascending order, so equal entries encode to equal bytes and
    // unchanged parts can be recognised against the old file. No blob may be null.
    for (const auto& [key, blob] : entries) {
        appendWord(key);
        appendWord(blob->GetSize());
        bytes.insert(bytes.end(), blob->GetData(), blob->GetData() + blob->GetSize());
    }
    // Written even for an empty map: the reader stops here, so leftovers of longer, older meta
    // data behind it are not taken for entries.
    appendWord(kEndMarker);
    return bytes;
}
