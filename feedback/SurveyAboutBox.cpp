#include "feedback/SurveyAboutBox.h"

#include "feedback/FeedbackResources.h"

SurveyAboutBox::SurveyAboutBox(CWnd* parent) : ProgramIconDialog(FeedbackResources::kAboutBox, parent) {}
