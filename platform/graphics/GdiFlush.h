#pragma once

#include "platform/base/WinTypes.h"

// Every drawing call has reached its bitmap when it returns, so a DIB section's bits are current at
// once; kept for the code that asks for the pending drawing to be done before it reads them.
BOOL GdiFlush();
