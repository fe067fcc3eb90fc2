#pragma once

// The platform's window system (USER): windows, messages, input, painting, metrics and resources.
// Callers include this header only.

#include "platform/window/UserClipboard.h"
#include "platform/window/UserControls.h"
#include "platform/window/UserInput.h"
#include "platform/window/UserListView.h"
#include "platform/window/UserMenus.h"
#include "platform/window/UserMessages.h"
#include "platform/window/UserMetrics.h"
#include "platform/window/UserPaint.h"
#include "platform/window/UserResources.h"
#include "platform/window/UserTypes.h"
#include "platform/window/UserWindows.h"
