#pragma once

#include "persistence/CKepBlob.h"
#include "persistence/CKepPtr.h"
#include "persistence/KepFileStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The 32-byte header at the start of every database file.
struct KepFileHeader {
    static constexpr int32_t kHeaderSize = 32;
    static constexpr int32_t kNodeHeaderSize = 16;
    static constexpr int32_t kCurrentFormat = 2;
    static constexpr int32_t kSeparateIndexFormat = 1;

    char magic[4] = {'K', 'E', 'P', '\0'};
    int32_t headerSize = kHeaderSize;
    int32_t nodeHeaderSize = 0;
    int32_t nodeDataSize = 0;
    int32_t formatVersion = kCurrentFormat;
    int32_t dataVersion = 0;
    int32_t saveCounter = 0;
    int32_t nodeCount = 0;

    int32_t NodeSize() const { return nodeHeaderSize + nodeDataSize; }
    // In 64 bits throughout: a damaged header's sizes may be anything.
    int64_t NodePosition(int32_t node) const {
        return int64_t{headerSize} + int64_t{node} * (int64_t{nodeHeaderSize} + nodeDataSize);
    }
};

// The 16-byte header of one node: which object's chain it belongs to, and where the chain goes on.
struct KepNodeHeader {
    static constexpr int32_t kEndOfChain = -1;

    int32_t classID = 0;
    int32_t objectID = -1;
    int32_t nextNode = kEndOfChain;
    int32_t chunkNumber = -1;

    static constexpr int32_t kSize = 16;

    static KepNodeHeader Free(int32_t nextFree) { return {0, -1, nextFree, -1}; }
    bool IsFree() const { return classID == 0 && objectID == -1; }
    bool operator==(const KepNodeHeader&) const = default;
};

// Words as the files hold them: 32-bit little-endian.
void KepEncodeWords(const int32_t* words, size_t count, uint8_t* bytes);
void KepDecodeWords(const uint8_t* bytes, size_t count, int32_t* words);
void KepEncodeNodeHeader(const KepNodeHeader& header, uint8_t* bytes);
KepNodeHeader KepDecodeNodeHeader(const uint8_t* bytes);
// The header that a file's first kHeaderSize bytes hold; false when they hold no sound one.
bool KepDecodeFileHeader(const uint8_t* bytes, KepFileHeader& header);

// The value after another of a counter that runs through every 32-bit value, wrapping from the
// largest to the smallest.
inline int32_t KepNextCounterValue(int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
}

// One index record: the object (class ID, object ID) whose chain starts at first node. The first
// record of an index holds {0, -1, free-node pointer}.
struct KepIndexRecord {
    static constexpr int32_t kSize = 12;

    int32_t classID = 0;
    int32_t objectID = -1;
    int32_t firstNode = -1;
};

// A database file: its stream and its header. Every operation reports failure through the trace
// and a false result. Positions follow the header's sizes.
class CKepFile {
public:
    // The value that ends the meta-data area (bytes 00 00 00 08).
    static constexpr int32_t kEndMarker = 0x08000000;
    // Larger nodes than this are taken for a damaged header.
    static constexpr int32_t kMaxNodeDataSize = 1 << 24;

    CKepFile() = default;
    virtual ~CKepFile() = default;
    CKepFile(const CKepFile&) = delete;
    CKepFile& operator=(const CKepFile&) = delete;

    bool Create(const std::string& path, int32_t nodeDataSize);
    bool OpenReadWrite(const std::string& path);
    bool OpenReadOnly(const std::string& path);
    bool ReadHeader();
    // Whether the header in the file (read afresh) has the save counter and node count of the one
    // in memory, so that nobody else has saved the file since.
    bool HeaderOnDiskMatches();
    // Whether the file is long enough for every node its header claims.
    bool HoldsClaimedNodes();
    bool Close();
    bool IsOpen() const { return m_stream.IsOpen(); }
    bool Sync() { return m_stream.Sync(); }

    bool ReadNodeHeader(int32_t node, KepNodeHeader& header);
    // Reads the header and node data size bytes of data.
    bool ReadNode(int32_t node, KepNodeHeader& header, uint8_t* data);
    // Reads the whole node as the file holds it, and its header.
    bool ReadWholeNode(int32_t node, KepNodeHeader& header, std::vector<uint8_t>& bytes);
    // Hands the headers of nodes 0 to count - 1 to visit in node order, reading the file front to
    // back in large pieces; stops early when visit answers false. False when a read failed.
    bool ScanNodeHeaders(int32_t count, const std::function<bool(int32_t, const KepNodeHeader&)>& visit);
    bool ReadIndexRecord(int32_t node, KepIndexRecord& record);
    // The meta-data entries in file order, up to the end marker or the first entry that cannot be
    // read whole.
    std::vector<std::pair<int32_t, CPtr<CKepBlob>>> ReadMetaData();

    // The header's bytes as written: format 2 whatever the header held.
    std::vector<uint8_t> EncodeHeader();
    // The meta-data area's bytes: the entries in ascending key order, then the end marker.
    static std::vector<uint8_t> EncodeMetaData(const std::map<int32_t, CPtr<CKepBlob>>& entries);

    int64_t NodePosition(int32_t node) const { return m_header.NodePosition(node); }
    int64_t MetaDataPosition() const { return NodePosition(m_header.nodeCount); }
    int32_t NodeSize() const { return m_header.NodeSize(); }

    KepFileStream& GetStream() { return m_stream; }
    KepFileHeader& GetHeader() { return m_header; }
    const KepFileHeader& GetHeader() const { return m_header; }
    int32_t GetNodeDataSize() const { return m_header.nodeDataSize; }
    int32_t GetNodeCount() const { return m_header.nodeCount; }

private:
    bool OpenWithHeader(const std::string& path, KepFileStream::Mode mode, const char* modeName,
                        const char* headerFailure);
    bool ReadWords(int64_t offset, int32_t* words, size_t count);

    KepFileStream m_stream;
    KepFileHeader m_header;
};

class CKepDataFile : public CKepFile {};

// The separate index file of the old format (data file name plus ".index").
class CKepIndexFile : public CKepFile {};
