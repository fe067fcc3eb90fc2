#pragma once

// The survey program's resources: its three dialog templates, the about item's text and the program
// icon, registered for the program's module; and the ids of the dialogs' controls.

#include "platform/window/User.h"

namespace FeedbackResources {

constexpr UINT kAboutBox = 100;
constexpr UINT kAboutItemText = 101;
constexpr UINT kSurveyDialog = 102;
constexpr UINT kProgramIcon = 128;
constexpr UINT kSendDialog = 129;
// The about box's command in the system menu.
constexpr UINT kAboutCommand = 16;

constexpr int kIntroText = 1002;
constexpr int kAnonymityText = 1003;
constexpr int kComments = 1005;
constexpr int kOtherReasonText = 1006;
constexpr int kOtherReason = 1007;
constexpr int kBuying = 1008;
constexpr int kNotBuying = 1009;
constexpr int kWhyNotLabel = 1018;

// The reason check boxes in the order their captions are posted; "Other:" last.
constexpr int kReasons[] = {1010, 1011, 1012, 1019, 1013, 1015, 1014, 1016, 1017, kOtherReason};

// The icon's picture file beside the program.
constexpr const char* kProgramIconFile = "Graphics/Feedback/TrialSurvey.bmp";
// The icon's size in pixels.
constexpr int kProgramIconSize = 32;

// Registers every resource again (a later registration replaces an earlier one).
void Register();

// The program icon with its transparent colour left out; nothing when its picture is missing.
void PaintProgramIcon(HDC dc, int x, int y);

} // namespace FeedbackResources
