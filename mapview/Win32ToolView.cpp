/*
 * Carries window input to the current map tool. OnViewMessage answers cursor requests itself and
 * gives the other messages to the interaction filter, whose gesture callbacks go through Dispatch
 * and whose key callbacks build a key event. Positions are made relative to the map's origin on
 * the way. The current tool is looked up anew for each event, since handling one may switch tools,
 * and without a tool the events are dropped.
 */
#include "mapview/Win32ToolView.h"

#include "platform/framework/AfxResources.h"

#include <array>
#include <utility>

namespace {
constexpr int32_t kSystemArrow = 0;
constexpr int32_t kNoCursor = -1;

// The cursor resource of each tool cursor id below 29.
constexpr std::array<int32_t, 29> kCursorResources = {
    kSystemArrow, 10005, kNoCursor, 10004, 10002, 10003, 10003, 10007, 10023, 10020,
    10019,        10024, 10021,     10022, 10008, 10017, 10011, 10012, 10009, 10027,
    10028,        10026, 10018,     10013, 10014, 10015, 10016, 10025, 10029,
};

// The number is tried as a system cursor first and then as a resource of the module that holds it.
// Null when neither has it.
HCURSOR LoadToolCursor(int32_t resource) {
    if (resource == kSystemArrow) {
        return LoadCursor(nullptr, IDC_ARROW);
    }
    const LPCTSTR name = MAKEINTRESOURCE(static_cast<WORD>(resource));
    if (HCURSOR system = LoadCursor(nullptr, name)) {
        return system;
    }
    const HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_CURSOR);
    return module ? LoadCursor(module, name) : nullptr;
}
} // namespace

bool Win32ToolView::OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // With no tool the window handles the message itself, cursor requests included.
    if (ToolState::GetCurrent() == nullptr) {
        return false;
    }
    if (message == WM_SETCURSOR) {
        // The low word is the hit-test code. Borders and the title bar are left to the window,
        // which shows its own cursors there.
        if (LOWORD(lParam) != HTCLIENT) {
            return false;
        }
        SetToolCursor();
        // Reporting the message as consumed keeps the window's own handling from replacing the
        // tool's cursor.
        return true;
    }
    return OnMessage(message, wParam, lParam);
}

void Win32ToolView::OnLeftUp(const InteractionMouse& mouse) {
    // The filter's button release is the tool's OnLeftClick; OnLeftSingleClick is a separate call.
    Dispatch(&ToolState::OnLeftClick, mouse);
}

void Win32ToolView::OnLeftSingleClick(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnLeftSingleClick, mouse);
}

void Win32ToolView::OnLeftDoubleClick(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnLeftDoubleClick, mouse);
}

void Win32ToolView::OnLeftDragBegin(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnLeftDragBegin, mouse);
}

void Win32ToolView::OnLeftDrag(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnLeftDrag, mouse);
    // Windows sends no WM_SETCURSOR while the mouse is captured, so a cursor changed during a drag
    // has to be set here.
    SetToolCursor();
}

void Win32ToolView::OnLeftDragEnd(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnLeftDragEnd, mouse);
}

void Win32ToolView::OnRightUp(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnRightClick, mouse);
}

void Win32ToolView::OnRightSingleClick(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnRightSingleClick, mouse);
}

void Win32ToolView::OnRightDoubleClick(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnRightDoubleClick, mouse);
}

void Win32ToolView::OnRightDragBegin(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnRightDragBegin, mouse);
}

void Win32ToolView::OnRightDrag(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnRightDrag, mouse);
    SetToolCursor();
}

void Win32ToolView::OnRightDragEnd(const InteractionMouse& mouse) {
    Dispatch(&ToolState::OnRightDragEnd, mouse);
}

bool Win32ToolView::OnKeyDown(const InteractionKey& key) {
    ToolState* tool = ToolState::GetCurrent();
    if (tool == nullptr) {
        return false;
    }
    // Read before the call, because the key may change the tool's cursor or the tool itself.
    const int32_t cursor = tool->GetCursor();
    bool handled = false;
    {
        // The scope covers only the tool's handler and ends before the cursor is updated.
        ToolDispatchScope dispatch;
        handled = tool->OnKeyDown(KeyEventOf(key));
    }
    // The tool is fetched again, not reused, as the handler may have replaced it. An unchanged
    // cursor id is not loaded again on each key repeat.
    if (ToolState* now = ToolState::GetCurrent(); now != nullptr && now->GetCursor() != cursor) {
        SetToolCursor();
    }
    return handled;
}

bool Win32ToolView::OnKeyUp(const InteractionKey& key) {
    ToolState* tool = ToolState::GetCurrent();
    if (tool == nullptr) {
        return false;
    }
    bool handled = false;
    {
        ToolDispatchScope dispatch;
        handled = tool->OnKeyUp(KeyEventOf(key));
    }
    // Set without comparing. If the handler left no current tool, this removes the cursor.
    SetToolCursor();
    return handled;
}

int32_t Win32ToolView::TranslateKey(int32_t virtualKey) {
    switch (virtualKey) {
    case VK_RETURN:
        return ToolKey::kEnter;
    case VK_SHIFT:
        return ToolKey::kShift;
    case VK_CONTROL:
        return ToolKey::kControl;
    case VK_MENU:
        return ToolKey::kAlt;
    case VK_ESCAPE:
        return ToolKey::kEscape;
    case VK_PRIOR:
        return ToolKey::kPageUp;
    case VK_NEXT:
        return ToolKey::kPageDown;
    case VK_END:
        return ToolKey::kEnd;
    case VK_HOME:
        return ToolKey::kHome;
    case VK_LEFT:
        return ToolKey::kLeft;
    case VK_UP:
        return ToolKey::kUp;
    case VK_RIGHT:
        return ToolKey::kRight;
    case VK_DOWN:
        return ToolKey::kDown;
    case VK_DELETE:
        return ToolKey::kDelete;
    case VK_OEM_COMMA:
        return ToolKey::kComma;
    case VK_OEM_PERIOD:
        return ToolKey::kFullStop;
    default:
        if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
            // Relies on the tool codes of F1 to F12 being consecutive, as the virtual keys are:
            // VK_F3 becomes kF1 + 2.
            return ToolKey::kF1 + virtualKey - VK_F1;
        }
        return virtualKey;
    }
}

int32_t Win32ToolView::CursorResource(int32_t cursorId) {
    // Ids run from 0 to 28: id 1 gives 10005 and id 28 gives 10029, while id 29 or a negative one
    // gives no cursor.
    if (cursorId < 0 || cursorId >= static_cast<int32_t>(kCursorResources.size())) {
        return kNoCursor;
    }
    return kCursorResources[static_cast<size_t>(cursorId)];
}

void Win32ToolView::SetToolCursor() {
    const ToolState* tool = ToolState::GetCurrent();
    const int32_t resource = tool ? CursorResource(tool->GetCursor()) : kNoCursor;
    // SetCursor with null takes the cursor off the screen, both for a missing tool and for an id
    // without a cursor.
    SetCursor(resource == kNoCursor ? nullptr : LoadToolCursor(resource));
}

void Win32ToolView::Dispatch(MouseOperation operation, const InteractionMouse& mouse) {
    ToolState* tool = ToolState::GetCurrent();
    if (tool == nullptr) {
        return;
    }
    const POINT origin = GetMapOrigin();
    // Lives until the method returns, so it spans the whole call of the tool.
    ToolDispatchScope dispatch;
    (tool->*operation)({mouse.x - origin.x, mouse.y - origin.y, mouse.shift, mouse.control, this});
}

// A key carries no position, so the pointer's present place is read from the screen and converted
// to the client area, then to the map: client x 300 with the map origin at -100 gives 400. No zoom
// is applied. A negative GetKeyState means the key is down.
ToolKeyEvent Win32ToolView::KeyEventOf(const InteractionKey& key) {
    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    ScreenToClient(GetWindow(), &pointer);
    const POINT origin = GetMapOrigin();
    return {pointer.x - origin.x,
            pointer.y - origin.y,
            GetKeyState(VK_SHIFT) < 0,
            GetKeyState(VK_CONTROL) < 0,
            TranslateKey(key.virtualKey),
            key.repeatCount > 1,
            this};
}
