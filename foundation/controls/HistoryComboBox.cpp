/*
 * Keeps a combo box's texts in the application's profile, under keys formed from the name, such as
 * name.Count and name.Value0. They are loaded when the control is attached and written back only
 * when SaveHistory is called.
 */
#include "foundation/controls/HistoryComboBox.h"

#include "platform/framework/CWinApp.h"

#include <algorithm>
#include <utility>

HistoryComboBox::HistoryComboBox(std::string section, std::string name)
    : m_section(std::move(section)), m_name(std::move(name)) {}

std::string HistoryComboBox::CountKey() const {
    return m_name + ".Count";
}

std::string HistoryComboBox::ValueKey(int index) const {
    return m_name + ".Value" + std::to_string(index);
}

void HistoryComboBox::PreSubclassWindow() {
    CWinApp* application = AfxGetApp();
    if (!application)
        return;
    // Read as signed: a negative count in the file is no count.
    const auto stored =
        static_cast<int>(application->GetProfileInt(m_section.c_str(), CountKey().c_str(), 0));
    // This limits how many texts are loaded; saving writes the whole list.
    const int count = std::clamp(stored, 0, kMostTexts);
    for (int index = 0; index < count; ++index) {
        const CString text = application->GetProfileString(m_section.c_str(), ValueKey(index).c_str(), "");
        AddString(text);
        if (index == 0)
            SetWindowText(text);
    }
}

// Writes the field's text first, so the next load puts it back in the field, and skips its copies
// in the list. Field b with list a, b, c gives Value0 b, Value1 a, Value2 c and a count of 3. With
// an empty field, empty list entries are skipped.
void HistoryComboBox::SaveHistory() {
    CWinApp* application = AfxGetApp();
    if (!application)
        return;
    CString field;
    GetWindowText(field);
    int written = 0;
    const auto write = [&](const CString& text) {
        application->WriteProfileString(m_section.c_str(), ValueKey(written++).c_str(), text);
    };
    if (!field.IsEmpty())
        write(field);
    for (int index = 0; index < GetCount(); ++index) {
        CString item;
        GetLBText(index, item);
        if (item != field)
            write(item);
    }
    application->WriteProfileInt(m_section.c_str(), CountKey().c_str(), written);
}
