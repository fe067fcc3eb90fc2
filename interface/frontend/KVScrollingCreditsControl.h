#pragma once

// The about box's scrolling credits: the list is built and laid out for the control on its first
// drawing, so each about box starts its credits afresh.

#include "datawindows/ScrollingTextList.h"
#include "wgui/controls/WGControl.h"

#include <string>

class KVScrollingCreditsControl : public WGControl {
public:
    KVScrollingCreditsControl(std::string title, std::string subtitle);

    void Draw(CDC* dc) override;

    ScrollingTextList& GetList() { return m_list; }
    bool IsBuilt() const { return m_built; }

private:
    std::string m_title;
    std::string m_subtitle;
    ScrollingTextList m_list;
    bool m_built = false;
};
