/*
 * Puts a test into the test program's own folder and back afterwards, and provides a hidden parent
 * window under which real child windows can be made. The folder is remembered before it is
 * changed, and the headless session exists before the parent window is created.
 */
#include "WGTestSupport.h"

#include "platform/base/FileSystem.h"
#include "platform/window/User.h"

#include <filesystem>

WGTest::WGTest() : m_previousFolder(std::filesystem::current_path().string()) {
    char program[MAX_PATH] = {};
    GetModuleFileName(nullptr, program, MAX_PATH);
    SetCurrentDirectory(std::filesystem::path(program).parent_path().string().c_str());
}

WGTest::~WGTest() {
    SetCurrentDirectory(m_previousFolder.c_str());
}

TemplateHost::TemplateHost() : m_session(std::make_unique<platform::test::HeadlessSession>()) {
    m_parent =
        CreateWindowEx(0, "Static", "template", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

TemplateHost::~TemplateHost() {
    // Destroyed in the body, because the session member is released only after the body has run.
    DestroyWindow(m_parent);
}

CWnd* TemplateHost::Add(const char* className, const char* text, DWORD style, CRect rect, int id,
                        DWORD exStyle) {
    const HWND child = CreateWindowEx(exStyle, className, text, style | WS_CHILD, rect.left, rect.top,
                                      rect.Width(), rect.Height(), m_parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    return CWnd::FromHandle(child);
}
