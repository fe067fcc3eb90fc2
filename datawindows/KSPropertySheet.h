#pragma once

// A small property sheet: a dialog whose pages are chosen from a drop-down list (control 5005) and
// shown one at a time inside a frame control (5006). A page's dialog is made the first time the page
// is shown, placed exactly over the frame's client area, and kept until the sheet goes.

#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CStatic.h"

#include <memory>
#include <string>
#include <vector>

class KSPropertySheet;

class KSPropertyPage : public CDialog {
public:
    KSPropertyPage(const char* title, UINT templateId) : m_title(title), m_templateId(templateId) {}

    const std::string& GetTitle() const { return m_title; }
    UINT GetTemplateId() const { return m_templateId; }
    KSPropertySheet* GetSheet() const { return m_sheet; }

private:
    friend class KSPropertySheet;

    std::string m_title;
    UINT m_templateId;
    KSPropertySheet* m_sheet = nullptr;
};

class KSPropertySheet : public CDialog {
public:
    static constexpr int kSelectorId = 5005;
    static constexpr int kPageFrameId = 5006;

    using CDialog::CDialog;
    ~KSPropertySheet() override;

    // The order of adding is the order in the selector. The sheet owns the page.
    void AddPage(KSPropertyPage* page);
    void SetActivePage(int index);
    int GetActiveIndex() const { return m_current; }
    KSPropertyPage* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)).get(); }
    KSPropertyPage* GetActivePage() const { return m_current < 0 ? nullptr : GetPage(m_current); }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // After a page is shown: the page shown before, none at the first.
    virtual void OnPageChanged(KSPropertyPage* previous);
    void OnDestroy() override;

private:
    bool CreatePage(KSPropertyPage& page);

    std::vector<std::unique_ptr<KSPropertyPage>> m_pages;
    int m_current = -1;
    CStatic m_frame;
    CComboBox m_selector;
};
