#include "network/game/GNSinglePlayerNetwork.h"

#include "game/Win32GameDocument.h"
#include "network/messages/NetArchive.h"

std::unique_ptr<GNSinglePlayerNetwork> GNSinglePlayerNetwork::Create(int mode) {
    return std::unique_ptr<GNSinglePlayerNetwork>(new GNSinglePlayerNetwork(mode));
}

GNSinglePlayerNetwork::GNSinglePlayerNetwork(int mode) : m_mode(mode) {}

GNSinglePlayerNetwork::~GNSinglePlayerNetwork() {
    Shutdown();
}

void GNSinglePlayerNetwork::SetDocument(std::unique_ptr<Win32GameDocument> document) {
    Shutdown();
    m_document = std::move(document);
}

void GNSinglePlayerNetwork::Shutdown() {
    if (m_document) {
        m_document->MarkLeaving();
        m_document->StopGame();
        m_document.reset();
    }
    ClearInboundActions();
}

void GNSinglePlayerNetwork::SendAction(const GNAction& action) {
    CKepDatabase* scenario = m_document ? &m_document->GetScenarioDatabase() : nullptr;
    const CPtr<NetMessage> copy = CopyMessageThroughMemory(action, scenario);
    QueueInboundAction(dynamic_cast<GNMessage*>(copy.Get()));
}
