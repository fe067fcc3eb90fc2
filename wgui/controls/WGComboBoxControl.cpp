/*
 * Keeps a list of options and an index into it, and shows the chosen one as a button caption.
 * Clicks work out the next index and hand it to Step, which updates the caption and notifies;
 * SetCurrentOption does the same for the program without notifying. An index of -1 means no option
 * is chosen.
 */
#include "wgui/controls/WGComboBoxControl.h"

#include "platform/framework/CWnd.h"
#include "wgui/controls/WGNotification.h"

#include <algorithm>

namespace {

constexpr const char* kNoOption = "-";

} // namespace

WGComboBoxControl::WGComboBoxControl() = default;

WGComboBoxControl::~WGComboBoxControl() = default;

void WGComboBoxControl::AddItem(const char* text) {
    m_options.emplace_back(text ? text : "");
}

const char* WGComboBoxControl::GetItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_options.size()))
        return "";
    return m_options[static_cast<size_t>(index)].c_str();
}

void WGComboBoxControl::ClearAllItems() {
    m_options.clear();
    if (m_current == -1)
        return;
    m_current = -1;
    Invalidate();
}

void WGComboBoxControl::SetCurrentOption(int index) {
    if (index < -1 || index >= static_cast<int>(m_options.size()) || index == m_current)
        return;
    m_current = index;
    UpdateButtonText();
    Invalidate();
}

void WGComboBoxControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    const int count = static_cast<int>(win32Control->SendMessage(CB_GETCOUNT));
    for (int index = 0; index < count; ++index) {
        const auto length = win32Control->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
        // The length leaves out the terminating null, hence the extra byte. An error is reported
        // as -1 and counts as 0, which yields an empty option.
        std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        win32Control->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(text.data()));
        AddItem(text.c_str());
    }
    WGButtonControl::ReplaceControl(container, win32Control);
    // Comes after the base class so that the caption is "-", whatever text was taken from the
    // template.
    UpdateButtonText();
}

void WGComboBoxControl::OnButtonTriggeredLeftClick() {
    const auto count = static_cast<unsigned>(m_options.size());
    // In unsigned arithmetic -1 + 1 wraps to 0, so the first click chooses the first option. With
    // three options, index 2 goes to 3 % 3 = 0. The test for zero avoids dividing by an empty
    // list's count.
    Step(count == 0 ? -1 : static_cast<int>((static_cast<unsigned>(m_current) + 1u) % count));
}

void WGComboBoxControl::OnButtonTriggeredRightClick() {
    const auto count = static_cast<unsigned>(m_options.size());
    // Adding count before subtracting keeps index 0 from going below zero: with three options it
    // gives (0 + 3 - 1) % 3 = 2, the last one.
    Step(count == 0 ? -1 : static_cast<int>((static_cast<unsigned>(m_current) + count - 1u) % count));
}

bool WGComboBoxControl::CreateReplacementControl(CWnd*, const CString& className, const CString&,
                                                 WGControl** result) {
    if (className != "ComboBox")
        return false;
    *result = new WGComboBoxControl;
    return true;
}

void WGComboBoxControl::UpdateButtonText() {
    m_text = m_current == -1 ? kNoOption : GetItem(m_current);
}

void WGComboBoxControl::Step(int next) {
    // With a single option the index stays the same; nothing is redrawn then, but the click is
    // still reported.
    if (next != m_current) {
        m_current = next;
        UpdateButtonText();
        Invalidate();
    }
    Notify(kWGNotify_ComboBoxClicked);
}
