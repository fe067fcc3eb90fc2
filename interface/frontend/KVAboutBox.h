#pragma once

// The modal about box: the program's title and subtitle over its OK button.

#include "wgui/window/WGDialog.h"

#include <string>

class KVAboutBox : public WGDialog {
public:
    static constexpr UINT kDialogId = 4001;
    static constexpr UINT kTitleId = 5001;
    static constexpr UINT kSubtitleId = 5002;

    static void RegisterTemplate();

    KVAboutBox(const std::string& title, const std::string& subtitle, CWnd* owner);
    void OnInitDialog() override;

private:
    std::string m_title;
    std::string m_subtitle;
};

// Runs the about box modally over the application's main window.
void ShowAboutBox(const std::string& title, const std::string& subtitle);
