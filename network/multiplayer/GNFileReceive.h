#pragma once

#include "foundation/KSSubject.h"
#include "network/handlers/NetMessageHandler.h"
#include "network/setup/GNFileSpec.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

class GNFileHeaderMessage;
class NetConnection;

// What a joining machine will take from its host in one game: only the scenario it said it lacks,
// one transfer at a time, and no more bytes in all than the allowance.
class GNFileWanted {
public:
    static constexpr uint64_t kMaxGameBytes = uint64_t{64} * 1024 * 1024;

    // The file that is awaited; none when nothing is.
    std::optional<GNFileSpec> spec;
    bool transferring = false;
    uint64_t bytesLeft = kMaxGameBytes;

    bool MayBegin() const { return spec.has_value() && !transferring; }
};

// The receiving end of a file sent over a client's connection: the opening header names the file,
// chunks are appended and each acknowledged, a closing header ends the transfer. A peer may name
// only a plain file name in the scenario folder, and not one that is there already. The file is
// written beside its place and moved in only once it is complete and has the length and checksum of
// the awaited scenario; anything else, or more bytes than that, leaves the transfer failed and its
// partial file removed, while the chunks are still acknowledged.
class GNFileReceive : public NetMessageHook, public KSSubject {
public:
    static constexpr int32_t kFileReceived = 89003;
    static constexpr const char* kReceiveFolder = "Scenarios";

    // Only when `wanted` may begin a transfer; it is told of the transfer's course.
    GNFileReceive(GNFileHeaderMessage& header, std::shared_ptr<GNFileWanted> wanted);
    ~GNFileReceive() override;

    bool HandleMessage(NetMessage* message) override;
    bool OnMessage(NetMessage* message) override;

    // Whether a peer's path is a plain file name this machine will write.
    static bool IsAcceptablePath(const std::string& path);
    // Where the file goes once received; empty when the header's path was refused.
    const std::filesystem::path& GetFilePath() const { return m_filePath; }
    bool HasFailed() const { return m_failed; }

private:
    void ApplyHeader(const GNFileHeaderMessage& header);
    void Begin(const std::string& path);
    void Append(const std::vector<uint8_t>& block);
    // True when the complete file was moved into its place.
    bool MoveIn();
    void Fail();
    void End();

    NetConnection* m_connection;
    int32_t m_transferId;
    std::shared_ptr<GNFileWanted> m_wanted;
    GNFileSpec m_spec;
    std::ofstream m_file;
    std::filesystem::path m_filePath;
    std::filesystem::path m_partPath;
    uint64_t m_written = 0;
    bool m_failed = false;
};
