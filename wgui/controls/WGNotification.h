#pragma once

// The notification codes that drawn controls send to their parent containers, with themselves as
// sender. Containers pass every code upwards unchanged; a window turns kWGNotify_ButtonTriggered into
// kWGNotify_Command. Codes from 6000 up are handed out at load time: the library takes the first two
// for the left/right button, the program's own static initialisation the rest.

#include "wgui/WGUIExport.h"

constexpr int kWGNotify_Command = 1001;
constexpr int kWGNotify_ButtonTriggered = 1101;
constexpr int kWGNotify_ScrollBarPressed = 1201;
constexpr int kWGNotify_RadioButtonSelected = 1301;
constexpr int kWGNotify_ComboBoxClicked = 1401;
constexpr int kWGNotify_CheckBoxToggled = 1501;
constexpr int kWGNotify_ListItemClicked = 1601;
constexpr int kWGNotify_ListItemDoubleClicked = 1602;
constexpr int kWGNotify_TextFieldKey = 1701;
constexpr int kWGNotify_TextFieldEnter = 1702;
constexpr int kWGNotify_SliderNotchChanged = 1801;

// 6000 and 6001: the library's own static initialisation allocates them, before any code of the
// program runs.
WGUI_API extern const int kWGNotify_LeftClickTriggered;
WGUI_API extern const int kWGNotify_RightClickTriggered;

// Answers the next free code and moves the counter on. Called only during static initialisation,
// before a second thread exists.
WGUI_API int WGAllocateNotificationCode();
