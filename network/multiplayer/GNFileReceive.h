#pragma once

#include "foundation/KSSubject.h"
#include "network/handlers/NetMessageHandler.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

class GNFileHeaderMessage;
class NetConnection;

// The receiving end of a file sent over a client's connection: the opening header names the file,
// chunks are appended and each acknowledged, a closing header ends the transfer. A peer may name
// only a plain file name, stored in the scenario folder, and may send only so much: anything else
// leaves the transfer failed, its partial file removed, while the chunks are still acknowledged.
class GNFileReceive : public NetMessageHook, public KSSubject {
public:
    static constexpr int32_t kFileReceived = 89003;
    static constexpr uint64_t kMaxFileBytes = uint64_t{64} * 1024 * 1024;
    static constexpr const char* kReceiveFolder = "Scenarios";

    explicit GNFileReceive(GNFileHeaderMessage& header);

    bool HandleMessage(NetMessage* message) override;
    bool OnMessage(NetMessage* message) override;

    // Whether a peer's path is a plain file name this machine will write.
    static bool IsAcceptablePath(const std::string& path);
    // Where the file is written; empty when the header's path was refused.
    const std::filesystem::path& GetFilePath() const { return m_filePath; }
    bool HasFailed() const { return m_failed; }

private:
    void ApplyHeader(const GNFileHeaderMessage& header);
    void Append(const std::vector<uint8_t>& block);
    void Fail();

    NetConnection* m_connection;
    int32_t m_transferId;
    std::ofstream m_file;
    std::filesystem::path m_filePath;
    uint64_t m_written = 0;
    bool m_failed = false;
};
