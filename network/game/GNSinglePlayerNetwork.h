#pragma once

#include "network/game/GNNetwork.h"

#include <memory>
#include <string>

class Win32GameDocument;

// The game network of a game with one player at this machine: it owns the game document, and the
// local player's actions go straight into the inbound queue.
class GNSinglePlayerNetwork : public GNNetwork {
public:
    enum Mode { kNewGame = 0, kLoadGame = 1 };

    // The new network, current from now on, for a new game from a scenario or a saved game.
    static std::unique_ptr<GNSinglePlayerNetwork> Create(int mode = kNewGame);
    ~GNSinglePlayerNetwork() override;

    int GetMode() const { return m_mode; }
    void SetGameFileName(const std::string& fileName) override { m_gameFileName = fileName; }
    const std::string& GetGameFileName() const { return m_gameFileName; }
    void SetDocument(std::unique_ptr<Win32GameDocument> document);
    Win32GameDocument* GetDocument() const override { return m_document.get(); }
    // The scenario choice and set-up come with the single-player set-up; until then nothing is prepared.
    bool PrepareGame() override { return false; }
    // Stops the game and lets the document go.
    void Shutdown() override;

    // Queues a copy read back from the action's serialised form.
    void SendAction(const GNAction& action) override;

private:
    // Out of line: the document is only declared here.
    explicit GNSinglePlayerNetwork(int mode);

    int m_mode;
    std::string m_gameFileName;
    std::unique_ptr<Win32GameDocument> m_document;
};
