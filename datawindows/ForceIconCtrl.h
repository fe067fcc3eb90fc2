#pragma once

// A force's symbol in a dialog: a bitmap static showing a 36 x 33 symbol drawn from an establishment
// icon with a designation. Clearing it forgets the icon but keeps the last picture on screen, so a
// page whose force has no symbol keeps the placeholder its template gives.

#include "data/estab/EstabForceIcon.h"
#include "platform/framework/CStatic.h"

#include <memory>
#include <optional>
#include <string>

class CBitmap;
class ScenBaseForce;

class ForceIconCtrl : public CStatic {
public:
    explicit ForceIconCtrl(bool readOnly = true) : m_readOnly(readOnly) {}
    ~ForceIconCtrl() override;

    void SetSymbol(const EstabForceIcon& icon, const std::string& designation);
    void ClearSymbol();
    // The force's own symbol with its short name; cleared without a force or when its establishment
    // cannot be loaded.
    void ShowForce(const ScenBaseForce* force);

    const std::optional<EstabForceIcon>& GetIcon() const { return m_icon; }
    const std::string& GetDesignation() const { return m_designation; }
    bool IsReadOnly() const { return m_readOnly; }
    const CBitmap* GetBitmap() const { return m_bitmap.get(); }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT OnNcHitTest(CPoint point) override;
    // Being read-only, a double click does nothing.
    void OnLButtonDblClk(UINT, CPoint) override {}

private:
    bool m_readOnly;
    std::optional<EstabForceIcon> m_icon;
    std::string m_designation;
    std::unique_ptr<CBitmap> m_bitmap;
};
