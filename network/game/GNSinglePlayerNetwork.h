#pragma once

#include "network/game/GNNetwork.h"

#include <memory>
#include <string>

class Win32GameDocument;

// The game network of a game with one player at this machine: it owns the game document, and the
// local player's actions go straight into the inbound queue.
class GNSinglePlayerNetwork : public GNNetwork {
public:
    // The new network, current from now on.
    static std::unique_ptr<GNSinglePlayerNetwork> Create();
    ~GNSinglePlayerNetwork() override;

    void SetGameFileName(const std::string& fileName) { m_gameFileName = fileName; }
    const std::string& GetGameFileName() const { return m_gameFileName; }
    void SetDocument(std::unique_ptr<Win32GameDocument> document);
    Win32GameDocument* GetDocument() const { return m_document.get(); }
    // Stops the game and lets the document go.
    void Shutdown();

    // Queues a copy read back from the action's serialised form.
    void SendAction(const GNAction& action) override;

private:
    GNSinglePlayerNetwork() = default;

    std::string m_gameFileName;
    std::unique_ptr<Win32GameDocument> m_document;
};
