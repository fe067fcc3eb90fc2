#pragma once

// A dialog of the survey program: the program icon stands at its top left, beside the first text.

#include "platform/framework/CDialog.h"

class ProgramIconDialog : public CDialog {
public:
    explicit ProgramIconDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

protected:
    void OnPaint() override;
};
