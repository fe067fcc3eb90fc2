#pragma once

// The "Please wait" box the program shows during long steps, driven by the foundation's working
// messages. One process-wide dialog at most: the first show makes it, closing it lets it go, and the
// next show makes a fresh one with its template's texts.

#include "foundation/KSWorkingWindow.h"
#include "wgui/window/WGDialog.h"

class KVWorkingWindowDialog : public WGDialog {
public:
    static constexpr UINT kDialogId = 4002;
    static constexpr UINT kTitleTextId = 5001;
    static constexpr UINT kMessageId = 5002;

    // The program's template, which the resource chain finds before the foundation's of the same id.
    static void RegisterTemplate();

    // Opens without the library's opening animation.
    void OnInitDialog() override;
    // The object goes with its window, and the next show makes a new one.
    void AfterDestroyed() override;
};

class KVWorkingWindow : public KSWorkingWindow {
public:
    // Closes the dialog as if OK had been pressed.
    void Hide() override;
    // Makes the dialog, modeless over the main window, when there is none.
    void Show() override;
    // The dialog's caption becomes the title and its upper line the text.
    void SetTitle(const std::string& title, const std::string& text) override;
    // The lower line becomes the message.
    void SetMessage(const std::string& message) override;

    // Null while no dialog exists.
    static KVWorkingWindowDialog* GetDialog();
};
