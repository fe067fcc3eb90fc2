#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <string>

class CKepBlob;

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
};

// The 16-byte header of one node: which object's chain it belongs to, and where the chain goes on.
struct KepNodeHeader {
    static constexpr int32_t kEndOfChain = -1;

    int32_t classID = 0;
    int32_t objectID = -1;
    int32_t nextNode = kEndOfChain;
    int32_t chunkNumber = -1;

    static KepNodeHeader Free(int32_t nextFree) { return {0, -1, nextFree, -1}; }
    bool IsFree() const { return classID == 0 && objectID == -1; }
    bool operator==(const KepNodeHeader&) const = default;
};

// Words as the files hold them: 32-bit little-endian.
void KepEncodeWords(const int32_t* words, size_t count, uint8_t* bytes);
void KepDecodeWords(const uint8_t* bytes, size_t count, int32_t* words);

// One index record: the object (class ID, object ID) whose chain starts at first node. The first
// record of an index holds {0, -1, free-node pointer}.
struct KepIndexRecord {
    static constexpr int32_t kSize = 12;

    int32_t classID = 0;
    int32_t objectID = -1;
    int32_t firstNode = -1;
};

// Asked before every write to a database file; answering true makes that write fail. Lets tests
// interrupt a save at every point; an empty hook lets every write through.
using KepWriteFailureHook = std::function<bool()>;
KepWriteFailureHook SetKepWriteFailureHook(KepWriteFailureHook hook);

// The file buffer of database files: a plain file buffer whose writes can be made to fail.
class KepFileBuffer : public std::filebuf {
protected:
    std::streamsize xsputn(const char* data, std::streamsize length) override;
};

// A database file: the stream and its header. Every operation reports failure through the trace
// and a false result.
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
    // Points the stream at another file for reading and writing, keeping the header in memory.
    bool SwitchTo(const std::string& path);
    bool ReadHeader();
    // Whether the file is long enough for every node its header claims; the position stays.
    bool HoldsClaimedNodes();
    bool WriteHeader();
    bool Close();
    bool IsOpen() const { return m_buffer.is_open(); }
    bool IsGood() const { return m_stream.good(); }
    bool Flush();

    bool SeekNode(int32_t node);
    bool ReadNodeHeader(int32_t node, KepNodeHeader& header);
    bool WriteNodeHeader(int32_t node, const KepNodeHeader& header);
    // Reads the header and node data size bytes of data.
    bool ReadNode(int32_t node, KepNodeHeader& header, uint8_t* data);
    // Writes the header and length bytes; a node appended at the end is zero-padded to full size.
    bool WriteNode(int32_t node, const KepNodeHeader& header, const uint8_t* data, int32_t length);
    bool ReadIndexRecord(int32_t node, KepIndexRecord& record);

    bool SeekMetaData();
    // False at the end marker or when no whole entry can be read.
    bool ReadMetaDataEntry(int32_t& key, CKepBlob& blob);
    bool WriteMetaDataEntry(int32_t key, CKepBlob& blob);
    bool WriteEndMarker();

    KepFileHeader& GetHeader() { return m_header; }
    const KepFileHeader& GetHeader() const { return m_header; }
    int32_t GetNodeDataSize() const { return m_header.nodeDataSize; }
    int32_t GetNodeCount() const { return m_header.nodeCount; }

private:
    bool Open(const std::string& path, std::ios::openmode mode);
    bool OpenWithHeader(const std::string& path, std::ios::openmode mode, const char* modeName,
                        const char* headerFailure);
    bool HeaderIsSound() const;
    int64_t NodePosition(int32_t node) const;
    int64_t MetaDataPosition() const;
    bool SeekTo(int64_t position);
    bool ReadWords(int32_t* words, size_t count);
    bool WriteWords(const int32_t* words, size_t count);

    KepFileBuffer m_buffer;
    std::iostream m_stream{&m_buffer};
    KepFileHeader m_header;
};

class CKepDataFile : public CKepFile {};

// The separate index file of the old format (data file name plus ".index").
class CKepIndexFile : public CKepFile {};
