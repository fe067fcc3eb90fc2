#pragma once

// What the WGUI tests share: a top container that records the notifications and invalidations that
// reach it (the window that will host controls stands in here), and a picture to draw into with the
// font the controls are meant to be drawn with.

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "platform/graphics/GdiText.h"
#include "platform/testing/HeadlessSession.h"
#include "wgui/controls/WGContainerControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Notification {
    int code;
    WGControl* sender;
    bool operator==(const Notification&) const = default;
};

inline void PrintTo(const CRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

inline void PrintTo(const CPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const Notification& notification, std::ostream* out) {
    *out << "{" << notification.code << ", " << notification.sender << "}";
}

class RecordingContainer : public WGContainerControl {
public:
    explicit RecordingContainer(CRect rect = CRect(0, 0, 400, 300)) { SetControlRect(rect); }

    void ReceiveNotification(int code, WGControl* sender) override {
        notifications.push_back({code, sender});
    }
    void Invalidate() override { ++invalidations; }
    // As the window does: it keeps the focus control, and forgets it when it goes.
    void Notify_ControlDestroyed(WGControl* control) override {
        if (focus && focus->IsContainedIn(control))
            focus = nullptr;
        WGContainerControl::Notify_ControlDestroyed(control);
    }
    void Notify_WantFocus(WGControl* control) override {
        if (control == focus)
            return;
        if (focus)
            focus->OnLoseFocus();
        focus = control;
    }

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Notification& notification : notifications)
            codes.push_back(notification.code);
        return codes;
    }
    // What arrived since the last call.
    std::vector<Notification> Take() { return std::exchange(notifications, {}); }

    std::vector<Notification> notifications;
    int invalidations = 0;
    WGControl* focus = nullptr;
};

// A control that counts what is done to it.
class ProbeControl : public WGControl {
public:
    explicit ProbeControl(int* deletions = nullptr) : m_deletions(deletions) {}
    ~ProbeControl() override {
        if (m_deletions)
            ++*m_deletions;
    }

    void Draw(CDC*) override { ++draws; }
    void Redraw(CDC* dc) override {
        ++redraws;
        WGControl::Redraw(dc);
    }
    void OnLButtonUp(CPoint local) override { releases.push_back(local); }
    void OnRButtonUp(CPoint local) override { releases.push_back(local); }

    int draws = 0;
    int redraws = 0;
    std::vector<CPoint> releases;

private:
    int* m_deletions;
};

// A container child made with Create.
template <class Control>
Control* Make(CRect rect, WGContainerControl* parent, const char* text = "", UINT id = 0) {
    auto* control = new Control;
    control->Create(rect, parent, text, id);
    return control;
}

// A 32-bit picture in its own memory DC with Arial, height -12, selected.
class ControlPicture {
public:
    ControlPicture(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc.CreateCompatibleDC(nullptr);
        m_previousBitmap = m_dc.SelectObject(m_bitmap);
        m_font.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        m_previousFont = m_dc.SelectObject(&m_font);
    }
    ~ControlPicture() {
        m_dc.SelectObject(m_previousFont);
        m_dc.SelectObject(m_previousBitmap);
        m_dc.DeleteDC();
        DeleteObject(m_bitmap);
    }
    ControlPicture(const ControlPicture&) = delete;
    ControlPicture& operator=(const ControlPicture&) = delete;

    CDC* Dc() { return &m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }
    void Fill(COLORREF colour) { m_dc.FillSolidRect(0, 0, m_width, m_height, colour); }

    // The whole container as its window would draw it: background, then everything.
    void DrawAll(WGContainerControl& container) {
        container.DrawBackground(&m_dc, container.GetNonClientRect());
        container.Draw(&m_dc);
    }
    // One control alone, at the picture's origin.
    void DrawControl(WGControl& control) { control.Draw(&m_dc); }

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    CDC m_dc;
    CFont m_font;
    CFont* m_previousFont = nullptr;
};

// The library's pictures lie beside the test programs, and sliders read theirs from the current
// folder, as the program's would from its own folder.
class WGTest : public testing::Test {
protected:
    WGTest();
    ~WGTest() override;

private:
    std::string m_previousFolder;
};

// Dialog-template controls as real child windows of a hidden popup, for the controls' takeover.
class TemplateHost {
public:
    TemplateHost();
    ~TemplateHost();
    TemplateHost(const TemplateHost&) = delete;
    TemplateHost& operator=(const TemplateHost&) = delete;

    // A child window; style gains WS_CHILD.
    CWnd* Add(const char* className, const char* text, DWORD style, CRect rect, int id, DWORD exStyle = 0);

private:
    std::unique_ptr<platform::test::HeadlessSession> m_session;
    HWND m_parent = nullptr;
};
