// A drawn window of 40 controls at 800×600 (a panel of the kinds a dialog holds), painted on the
// headless back end: the complete picture after InvalidateComplete against the paint after one
// button asked to be redrawn. The invalidation chain should make the second a small part of the first.
// The paint is the window's WM_PAINT as the message loop dispatches it; putting the screen together
// afterwards is the window system's work, the same for both.
#include "platform/framework/CWnd.h"
#include "platform/window/User.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/controls/WGSliderControl.h"
#include "wgui/controls/WGStaticTextControl.h"
#include "wgui/controls/WGTextFieldControl.h"
#include "wgui/window/WGChildWindow.h"
#include "wgui/window/WGWindowHook.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 10;
constexpr int kCellWidth = 200;
constexpr int kCellHeight = 60;

template <class Control>
Control* Place(WGContainerControl* parent, CRect rect, const char* text) {
    auto* control = new Control;
    control->Create(rect, parent, text, 0);
    return control;
}

// Ten rows of a label, a button, a check box and a bar, list, field, slider, cycler or radio button.
class Panel {
public:
    Panel() {
        m_parent.CreateEx(0, "Static", "panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        m_window.Create(&m_parent, CRect(0, 0, 800, 600));
        for (int row = 0; row < kRows; ++row) {
            const int top = row * kCellHeight + 8;
            const auto cell = [top](int column, int height) {
                return CRect(column * kCellWidth + 8, top, (column + 1) * kCellWidth - 8, top + height);
            };
            const std::string label = "Company " + std::to_string(row + 1);
            WGStaticTextControl::New(cell(0, 16), &m_window, label.c_str(), 0, 0);
            m_button = WGButtonControl::New(cell(1, 24), &m_window, "Advance", 100 + row);
            Place<WGCheckBoxControl>(&m_window, cell(2, 16), "Dig in");
            PlaceFourth(row, cell(3, 44));
        }
        UpdateWindow(Window());
    }

    HWND Window() { return m_window.GetWindow()->GetSafeHwnd(); }
    void Paint() { SendMessage(Window(), WM_PAINT, 0, 0); }
    WGWindowHook* Hook() { return m_window.GetWindowHook(); }
    WGButtonControl* Button() { return m_button; }

private:
    void PlaceFourth(int row, CRect rect) {
        switch (row % 5) {
        case 0:
            Place<WGPercentageBarControl>(&m_window, rect, "")->SetPercentage(row * 9);
            break;
        case 1: {
            auto* list = Place<WGListBoxControl>(&m_window, rect, "");
            for (const char* item : {"Rifles", "Mortars", "Pioneers", "Signals"})
                list->AddItem(item);
            break;
        }
        case 2:
            Place<WGTextFieldControl>(&m_window, rect, "Hold the bridge until relieved");
            break;
        case 3:
            Place<WGSliderControl>(&m_window, rect, "");
            break;
        default:
            Place<WGComboBoxControl>(&m_window, rect, "Routine");
            break;
        }
    }

    CWnd m_parent;
    WGChildWindow m_window;
    WGButtonControl* m_button = nullptr;
};

// The slider's picture lies beside the program.
void WorkBesideTheProgram() {
    static const bool moved = [] {
        std::filesystem::current_path(std::filesystem::canonical("/proc/self/exe").parent_path());
        return true;
    }();
    (void)moved;
}

// Each iteration invalidates, as invalidate(panel) does, and paints.
template <class Invalidate>
void BM_Paint(benchmark::State& state, Invalidate invalidate) {
    WorkBesideTheProgram();
    Panel panel;
    for (auto _ : state) {
        invalidate(panel);
        panel.Paint();
    }
}
BENCHMARK_CAPTURE(BM_Paint, CompletePicture, [](Panel& panel) {
    panel.Hook()->InvalidateComplete();
})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Paint, OneButtonRepainted, [](Panel& panel) {
    panel.Button()->Invalidate();
})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
