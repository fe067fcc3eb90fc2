#pragma once

// The survey program's about box: its icon, its name and version, and OK.

#include "feedback/ProgramIconDialog.h"

class SurveyAboutBox : public ProgramIconDialog {
public:
    explicit SurveyAboutBox(CWnd* parent = nullptr);
};
