/*
 * Keeps the test's dialog templates under a module handle of its own in the shared resource table,
 * and takes that module out again when the fixture dies. The modeless fixture builds on this: it
 * registers a framed template, creates its dialog from it and pumps messages before the test body
 * runs.
 */
#include "WindowTestSupport.h"

WindowTest::WindowTest() : m_module(platform::LibraryModule("wgui-window-test")) {}

WindowTest::~WindowTest() {
    platform::ResourceTable::Instance().RemoveModule(m_module);
}

void WindowTest::AddTemplate(UINT id, platform::DialogTemplate dialog) {
    platform::ResourceTable::Instance().AddDialog(m_module, static_cast<int>(id), std::move(dialog));
}

platform::DialogTemplate WindowTest::FramedTemplate(std::vector<platform::DialogItemTemplate> items) {
    return platform::DialogTemplate{.caption = "Orders",
                                    .x = 20,
                                    .y = 10,
                                    .cx = 100,
                                    .cy = 60,
                                    .style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME,
                                    .items = std::move(items)};
}

POINT WindowTest::ScreenPoint(WGControl* control, CPoint local) {
    const CPoint screen = control->GetPositionInScreen() + local;
    return POINT{screen.x, screen.y};
}

ModelessDialogTest::ModelessDialogTest() {
    // Registration comes first because Create gets only the template's id, not the template
    // itself.
    AddTemplate(kTemplate, FramedTemplate());
    EXPECT_TRUE(dialog.Create(kTemplate, nullptr));
    Pump();
}

LoggingControl* ModelessDialogTest::Add(const char* name, CRect rect, const char* tip) {
    // Every control added shares the fixture's log, so events of several controls appear there in
    // the order they arrived.
    auto* control = new LoggingControl(&log, name, tip);
    control->Create(rect, &dialog, "", 0);
    return control;
}
