#pragma once

// The modal about box: the product picture on a composed background, the credits scrolling in a
// darkened panel, and two link areas over the background's plates that open the publisher's and the
// maker's web sites.

#include "mapview/image/DIBSection.h"
#include "wgui/window/WGDialog.h"

#include <memory>
#include <string>

class KVAnimationTrigger;
class KVScrollingCreditsControl;

class KVAboutBox : public WGDialog {
public:
    static constexpr UINT kDialogId = 4001;
    static constexpr UINT kBackgroundId = 4089;
    static constexpr UINT kProductPictureId = 145;
    static constexpr UINT kPublisherLinkId = 5355;
    static constexpr UINT kMakerLinkId = 5356;
    // Right and bottom exclusive.
    static CRect CreditsPanel() { return CRect(6, 172, 318, 473); }
    static constexpr int kProductLeft = 120;
    static constexpr int kProductTop = 140;

    // The template and the pictures.
    static void RegisterTemplate();

    KVAboutBox(const std::string& title, const std::string& subtitle, CWnd* owner);
    // The trigger window goes first, with its timer.
    ~KVAboutBox() override;

    void DrawBackground(CDC* dc, CRect rect) override;
    bool CreateReplacementControl(UINT controlId, WGControl** result) override;
    void OnInitDialog() override;

    // Null before the dialog is initialised.
    KVScrollingCreditsControl* GetCredits() const { return m_credits; }
    KVAnimationTrigger* GetTrigger() const { return m_trigger.get(); }

private:
    void ComposeBackground();

    std::string m_title;
    std::string m_subtitle;
    DIBSection m_background;
    KVScrollingCreditsControl* m_credits = nullptr;
    std::unique_ptr<KVAnimationTrigger> m_trigger;
};

// Runs the about box modally over the application's main window.
void ShowAboutBox(const std::string& title, const std::string& subtitle);
