#include "network/multiplayer/GNFileReceive.h"

#include "network/connections/NetConnection.h"
#include "network/messages/GNGameMessages.h"

#include <system_error>

GNFileReceive::GNFileReceive(GNFileHeaderMessage& header)
    : m_connection(header.GetConnection()), m_transferId(header.transferId) {
    ApplyHeader(header);
}

bool GNFileReceive::IsAcceptablePath(const std::string& path) {
    return !path.empty() && path.front() != '.' && path.find_first_of("/\\") == std::string::npos &&
           path.find("..") == std::string::npos && path.find(':') == std::string::npos &&
           path.find('\0') == std::string::npos;
}

bool GNFileReceive::HandleMessage(NetMessage* message) {
    if (message->GetConnection() != m_connection)
        return false;
    if (const auto* transfer = dynamic_cast<const GNFileTransferMessage*>(message))
        if (transfer->transferId != m_transferId)
            return false;
    return NetMessageHook::HandleMessage(message);
}

bool GNFileReceive::OnMessage(NetMessage* message) {
    if (dynamic_cast<NetDisconnectMessage*>(message) != nullptr) {
        // A lost connection ends the transfer with what was written.
        m_file.close();
        SetFinished();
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
    if (header.status != GNFileHeaderMessage::kBegin) {
        if (m_file.is_open())
            m_file.close();
        if (header.status == GNFileHeaderMessage::kComplete && !m_failed)
            Notify(kFileReceived, this);
        SetFinished();
        return;
    }
    if (m_file.is_open())
        m_file.close();
    m_written = 0;
    m_failed = false;
    if (!IsAcceptablePath(header.path)) {
        m_filePath.clear();
        m_failed = true;
        return;
    }
    m_filePath = std::filesystem::path(kReceiveFolder) / header.path;
    m_file.open(m_filePath, std::ios::binary | std::ios::trunc);
    if (!m_file.is_open())
        m_failed = true;
}

void GNFileReceive::Append(const std::vector<uint8_t>& block) {
    if (m_failed || !m_file.is_open())
        return;
    if (m_written + block.size() > kMaxFileBytes) {
        Fail();
        return;
    }
    m_file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    m_written += block.size();
    if (!m_file)
        Fail();
}

void GNFileReceive::Fail() {
    m_failed = true;
    if (m_file.is_open())
        m_file.close();
    m_file.setstate(std::ios::failbit);
    if (!m_filePath.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_filePath, ignored);
    }
}
