#pragma once

#include "network/game/GNNetwork.h"

#include <memory>
#include <string>

class ScenScenario;
class Win32GameDocument;

// The game network of a game with one player at this machine: it chooses and opens the scenario or
// saved game, owns the game document, and the local player's actions go straight into the inbound
// queue.
class GNSinglePlayerNetwork : public GNNetwork {
public:
    enum Mode { kNewGame = 0, kLoadGame = 1 };
    static constexpr const char* kWorkingTitle = "Stormcrest - Corvane Ridge";
    static constexpr const char* kLoadingText = "Loading scenario...";
    static constexpr const char* kChooseSavedGameTitle = "Choose a saved game to play";
    static constexpr int kSavedGameFiles = 3;

    // The new network, current from now on, for a new game from a scenario or a saved game.
    static std::unique_ptr<GNSinglePlayerNetwork> Create(int mode = kNewGame);
    ~GNSinglePlayerNetwork() override;

    int GetMode() const { return m_mode; }
    bool IsLoadingSavedGame() const override { return m_mode == kLoadGame; }
    // The file is chosen: PrepareGame opens it without asking.
    void SetGameFileName(const std::string& fileName) override;
    const std::string& GetGameFileName() const { return m_gameFileName; }
    // Replaces, stopping and deleting, any document the network held.
    void SetDocument(std::unique_ptr<Win32GameDocument> document);
    Win32GameDocument* GetDocument() const override { return m_document.get(); }
    // Chooses the file (unless one was set), opens it, sets a new game up with the player and starts
    // the game. False when the player cancelled or the game could not start; a failure's text is shown.
    bool PrepareGame() override;
    // Stops the game and lets the document go.
    void Shutdown() override;

    // Queues a copy read back from the action's serialised form.
    void SendAction(const GNAction& action) override;

private:
    // Out of line: the document is only declared here.
    explicit GNSinglePlayerNetwork(int mode);

    bool ChooseGameFile();
    void OpenGameFile();
    // A new game's choices from the set-up dialog; KSSilentException when the player cancels.
    void RunSetupDialog(const ScenScenario& scenario);

    int m_mode;
    std::string m_gameFileName;
    bool m_fileChosen = false;
    std::unique_ptr<Win32GameDocument> m_document;
};
