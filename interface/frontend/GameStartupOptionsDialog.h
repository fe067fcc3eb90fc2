#pragma once

// The dialog that asks for the screen resolution before the main window shows, unless the command
// line chose one. It offers the resolutions of its table that the display has at 16 bits per pixel,
// and stores the choice in the profile.

#include "interface/frontend/ParseResolutionName.h"
#include "mapview/media/DirectDraw.h"
#include "platform/framework/CDialog.h"

class GameStartupOptionsDialog : public CDialog {
public:
    static constexpr UINT kDialogId = 133;
    static constexpr int kPromptId = 1063;
    static constexpr int kWindowedId = 1061;

    struct TableEntry {
        const char* name;
        int width;
        int height;
        int depth;
        int radioButtonId;
    };
    static constexpr TableEntry kResolutions[] = {
        {"800x600", 800, 600, 16, 1059},
        {"1024x768", 1024, 768, 16, 1060},
        {"1280x1024", 1280, 1024, 16, 1062},
    };

    static void RegisterTemplate();
    // "Video"/"ScreenWidth" and "ScreenHeight" of the profile; -1 each when not stored.
    static ScreenResolution ReadStoredResolution();

    explicit GameStartupOptionsDialog(CWnd* parent = nullptr);

    // Asks only while nothing is chosen (an answer other than OK ends there); then stores the choice
    // and answers OK.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    const ScreenResolution& GetResolution() const { return m_resolution; }
    // The table entry's radio button becomes available.
    void EnableMode(int tableIndex);

private:
    void Choose(int width, int height);

    ScreenResolution m_resolution;
};

// Finds the display's modes that the options table holds.
class StartupOptionsVideoModeVisitor : public VideoModeVisitor {
public:
    // Always asks for the next mode.
    bool Visit(const DDSURFACEDESC& mode) override;
    virtual void ModeFound(int tableIndex) = 0;
};

// Makes each mode found available in the dialog.
class StartupOptionsVideoModeEnabler : public StartupOptionsVideoModeVisitor {
public:
    explicit StartupOptionsVideoModeEnabler(GameStartupOptionsDialog& dialog) : m_dialog(dialog) {}
    void ModeFound(int tableIndex) override { m_dialog.EnableMode(tableIndex); }

private:
    GameStartupOptionsDialog& m_dialog;
};
