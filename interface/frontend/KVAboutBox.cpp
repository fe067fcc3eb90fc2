#include "interface/frontend/KVAboutBox.h"

#include "foundation/KSApplication.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/controls/WGControl.h"

namespace {

platform::DialogItemTemplate AboutBoxText(WORD id, short y) {
    return {.id = id,
            .className = "Static",
            .style = WS_CHILD | WS_VISIBLE | SS_CENTER,
            .x = 8,
            .y = y,
            .cx = 184,
            .cy = 12};
}

platform::DialogTemplate AboutBoxTemplate() {
    return platform::DialogTemplate{.caption = "About Corvane Ridge",
                                    .cx = 200,
                                    .cy = 70,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
                                    .items = {AboutBoxText(KVAboutBox::kTitleId, 10),
                                              AboutBoxText(KVAboutBox::kSubtitleId, 26),
                                              {.id = IDOK,
                                               .className = "Button",
                                               .style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                                               .text = "OK",
                                               .x = 75,
                                               .y = 48,
                                               .cx = 50,
                                               .cy = 14}}};
}

} // namespace

void KVAboutBox::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId, AboutBoxTemplate());
}

KVAboutBox::KVAboutBox(const std::string& title, const std::string& subtitle, CWnd* owner)
    : WGDialog(kDialogId, owner), m_title(title), m_subtitle(subtitle) {}

void KVAboutBox::OnInitDialog() {
    if (WGControl* title = GetControl(kTitleId))
        title->SetControlText(m_title.c_str());
    if (WGControl* subtitle = GetControl(kSubtitleId))
        subtitle->SetControlText(m_subtitle.c_str());
}

void ShowAboutBox(const std::string& title, const std::string& subtitle) {
    KVAboutBox box(title, subtitle, GetMainWindow());
    box.DoModal();
}
