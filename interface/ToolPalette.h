#pragma once

#include "foundation/KSObserver.h"

#include <cstdint>

class GameDocument;
class ScenCommand;
class ScenHumanPlayer;
class ScenRealForce;

// The model behind the buttons from which the player picks a map tool. It follows tool changes, the
// selection and what the local player may order, and tells its view which buttons to enable and
// which to show pressed; the reports posted to the local player it passes on to the map. The newest
// palette is the program's; a game that starts gives it the local command and attaches it to the
// document.
class ToolPalette : public KSObserver {
public:
    // The tool ids that stand for every task button and for the air-strike button.
    static constexpr int32_t kTaskTools = 4;
    static constexpr int32_t kAirStrikeTool = 8;
    // The task type shown while no new-task tool is current.
    static constexpr int32_t kNoTaskType = 26;

    // Becomes the program's palette and follows the selection and the tool.
    ToolPalette();
    ~ToolPalette() override;

    // The palette of the program; null when none exists.
    static ToolPalette* GetCurrent();

    void SetCommand(ScenCommand* command) { m_command = command; }
    ScenCommand* GetCommand() const { return m_command; }
    // The observed local player; null before a game.
    ScenHumanPlayer* GetPlayer() const { return m_player; }
    // The tool the palette returns to: always the arrow tool.
    int32_t GetRememberedTool() const { return m_rememberedTool; }

    // Follows the current game document and its local player in place of those before, then
    // evaluates the buttons; nothing without a game.
    void AttachToDocument();

    void ReceiveNotification(int32_t code, void* data) override;

    virtual bool IsSideBarPalette() const = 0;
    virtual void EnableTools(int32_t toolId, bool enable) = 0;
    virtual void ShowCurrentTool(int32_t toolId, int32_t taskType) = 0;
    virtual void EnableReattach(bool) {}

protected:
    // The one selected own force; null when the selection holds anything else or more.
    static ScenRealForce* SoleSelectedOwnForce();

private:
    void ShowToolOfState();
    void EvaluateButtons();
    static bool CanReattachSelection(GameDocument& game);
    void ShowReportOnMap(void* report) const;
    void ForgetSubject(void* subject);

    ScenCommand* m_command = nullptr;
    GameDocument* m_document = nullptr;
    ScenHumanPlayer* m_player = nullptr;
    int32_t m_rememberedTool = 1;
};
