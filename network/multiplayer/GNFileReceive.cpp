/*
 * Takes one file from the host into the scenario folder, chunk by chunk. A begin header opens a
 * part file, Append fills it within the limits, and the closing header leads to MoveIn, which
 * gives it its real name only if the content matches. Failing and ending are separate steps: Fail
 * drops the partial file, while End frees m_wanted for another transfer and finishes the hook.
 */
#include "network/multiplayer/GNFileReceive.h"

#include "network/connections/NetConnection.h"
#include "network/messages/GNGameMessages.h"

#include <system_error>
#include <unistd.h>

// m_spec is read through m_wanted because the parameter has been moved from by then; this relies
// on m_wanted being declared before m_spec.
GNFileReceive::GNFileReceive(GNFileHeaderMessage& header, std::shared_ptr<GNFileWanted> wanted)
    : m_connection(header.GetConnection()), m_transferId(header.transferId), m_wanted(std::move(wanted)),
      m_spec(*m_wanted->spec) {
    m_wanted->transferring = true;
    ApplyHeader(header);
}

GNFileReceive::~GNFileReceive() {
    if (IsFinished())
        return;
    Fail();
    End();
}

// "map.dat" passes; ".map", "a/b", "a..b" and "c:map" do not.
bool GNFileReceive::IsAcceptablePath(const std::string& path) {
    return !path.empty() && path.front() != '.' && path.find_first_of("/\\") == std::string::npos &&
           path.find("..") == std::string::npos && path.find(':') == std::string::npos &&
           path.find('\0') == std::string::npos;
}

bool GNFileReceive::HandleMessage(NetMessage* message) {
    if (message->GetConnection() != m_connection)
        return false;
    // Only file transfer messages are matched by id; others, such as a disconnect, go on to
    // OnMessage.
    if (const auto* transfer = dynamic_cast<const GNFileTransferMessage*>(message))
        if (transfer->transferId != m_transferId)
            return false;
    return NetMessageHook::HandleMessage(message);
}

bool GNFileReceive::OnMessage(NetMessage* message) {
    if (dynamic_cast<NetDisconnectMessage*>(message) != nullptr) {
        // A lost connection ends the transfer; nothing partial takes the scenario's place.
        Fail();
        End();
        return false;
    }
    if (auto* header = dynamic_cast<GNFileHeaderMessage*>(message)) {
        ApplyHeader(*header);
        return true;
    }
    if (auto* chunk = dynamic_cast<GNFileChunkMessage*>(message)) {
        Append(chunk->block);
        CPtr<GNFileAckMessage> ack(new GNFileAckMessage);
        ack->transferId = m_transferId;
        m_connection->Send(ack.Get());
        return true;
    }
    return false;
}

void GNFileReceive::ApplyHeader(const GNFileHeaderMessage& header) {
    if (header.status == GNFileHeaderMessage::kBegin) {
        Begin(header.path);
        return;
    }
    // Closing flushes the stream, so that MoveIn checks the whole file on disk.
    if (m_file.is_open())
        m_file.close();
    if (header.status == GNFileHeaderMessage::kComplete && !m_failed && MoveIn())
        Notify(kFileReceived, this);
    else
        Fail();
    End();
}

// Written beside its place under a name no peer can give (it starts with a dot), so that neither
// a file that is there nor one that comes with the same name is ever overwritten.
void GNFileReceive::Begin(const std::string& path) {
    // Removes the part file of an earlier begin. The fail bit set here is cleared again when open
    // succeeds.
    Fail();
    m_written = 0;
    m_failed = false;
    const std::filesystem::path folder(kReceiveFolder);
    std::error_code error;
    // A file that is not there sets no error, so an error means the look-up itself failed, and
    // that refuses the path too.
    if (!IsAcceptablePath(path) || std::filesystem::exists(folder / path, error) || error) {
        m_filePath.clear();
        m_failed = true;
        return;
    }
    m_filePath = folder / path;
    m_partPath = folder / ("." + path + ".part");
    m_file.open(m_partPath, std::ios::binary | std::ios::trunc);
    if (!m_file.is_open())
        Fail();
}

void GNFileReceive::Append(const std::vector<uint8_t>& block) {
    if (m_failed || !m_file.is_open())
        return;
    // With a size of 1000 and 900 written, a block of 100 is taken and one of 101 fails. bytesLeft
    // runs on across transfers, and a failed one does not give its bytes back.
    if (m_written + block.size() > m_spec.size || block.size() > m_wanted->bytesLeft) {
        Fail();
        return;
    }
    m_file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    m_written += block.size();
    m_wanted->bytesLeft -= block.size();
    if (!m_file)
        Fail();
}

bool GNFileReceive::MoveIn() {
    if (!HasContentOf(m_partPath.string(), m_spec))
        return false;
    // A link fails when the name has been taken meanwhile, where a rename would replace the file.
    if (link(m_partPath.c_str(), m_filePath.c_str()) != 0)
        return false;
    std::error_code ignored;
    std::filesystem::remove(m_partPath, ignored);
    // Nothing is awaited any more, so a further begin is refused. After a failure the spec stays,
    // and the host may begin again.
    m_wanted->spec.reset();
    return true;
}

// Can be called repeatedly: once m_partPath is cleared there is nothing left to remove.
void GNFileReceive::Fail() {
    m_failed = true;
    if (m_file.is_open())
        m_file.close();
    m_file.setstate(std::ios::failbit);
    if (!m_partPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_partPath, ignored);
        m_partPath.clear();
    }
}

void GNFileReceive::End() {
    m_wanted->transferring = false;
    SetFinished();
}
