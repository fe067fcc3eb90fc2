/*
 * Runs a pop-up menu as a modal loop on the calling thread and reports the command chosen.
 * TrackPopupMenu makes a tracker on its stack; Track opens the first level, takes the capture and
 * pulls messages itself until Finish sets m_done, the owner is gone or WM_QUIT arrives. The open
 * levels form a stack: keys go to the last one, while the mouse can reach any. A level's window
 * holds the tracker's address in its user data, which is how WM_PAINT gets back to Paint, so the
 * windows must be destroyed before the tracker ends.
 */
#include "platform/base/Rects.h"
#include "platform/graphics/Gdi.h"
#include "platform/window/Menu.h"
#include "platform/window/User.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The class name Windows itself uses for its menu windows.
constexpr const char* kPopupMenuClass = "#32768";
constexpr int kMenuBorder = 3;
constexpr int kMarkColumn = 18;
constexpr int kArrowColumn = 16;
constexpr int kShortcutGap = 16;
constexpr int kSeparatorHeight = 7;
constexpr int kItemPadding = 6;
// A sub-menu overlaps its parent's border.
constexpr int kSubMenuOverlap = 3;

bool IsSeparator(const user::Menu::Item& item) {
    return (item.flags & MF_SEPARATOR) != 0;
}

bool IsGrayed(const user::Menu::Item& item) {
    // Either bit is enough, so a disabled item is drawn gray and cannot be chosen, like a grayed
    // one.
    return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
}

// The text before the tab, and the shortcut after it.
std::string LabelOf(const user::Menu::Item& item) {
    // Without a tab, find gives npos and substr returns the whole text.
    return item.text.substr(0, item.text.find('\t'));
}

std::string ShortcutOf(const user::Menu::Item& item) {
    const std::size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

// The letter after a single '&', lower-case; 0 without one.
char MnemonicOf(const user::Menu::Item& item) {
    const std::string label = LabelOf(item);
    // Stopping one short of the end means a trailing '&' counts for nothing, and an empty label
    // skips the loop.
    for (std::size_t at = 0; at + 1 < label.size(); ++at) {
        if (label[at] != '&')
            continue;
        if (label[at + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(label[at + 1])));
        // Steps over the second half of "&&", which stands for a plain ampersand: "A && &B" gives
        // 'b', not a blank.
        ++at;
    }
    return 0;
}

HFONT PopupMenuFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE PopupMenuTextSize(HDC dc, const std::string& text) {
    RECT bounds{0, 0, 0, 0};
    // DT_CALCRECT measures without drawing. Prefixes are handled as in Paint, so "&Open" measures
    // as wide as "Open".
    DrawText(dc, text.c_str(), -1, &bounds, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// One shown menu: the first level, or a sub-menu opened from the level before it.
struct PopupMenuLevel {
    // Compared with an item's sub-menu to tell whether that sub-menu is the one already open.
    HMENU handle = nullptr;
    // Not owned; the menu has to stay alive while the level is open.
    const user::Menu* menu = nullptr;
    HWND window = nullptr;
    // In the window's client coordinates.
    std::vector<RECT> items;
    // -1 when nothing is highlighted; otherwise an index into both the menu's items and the
    // rectangles above.
    int highlighted = -1;
};

// The modal run of one pop-up menu: its levels, the highlighted items, and the command chosen.
class PopupMenuTracker {
public:
    PopupMenuTracker(UINT flags, HWND owner) : m_flags(flags), m_owner(owner) {}

    // The chosen command, 0 for none.
    UINT Track(HMENU menu, POINT at);
    void Paint(HWND window);

private:
    bool WaitForMenuMessage(MSG& message);
    bool OpenLevel(HMENU menu, POINT at, int parentLeft);
    void CloseLevelsAbove(std::size_t keep);
    void PlaceWindow(PopupMenuLevel& level, POINT at, int parentLeft);
    void Highlight(PopupMenuLevel& level, int index);
    void Invalidate(const PopupMenuLevel& level);
    const user::Menu::Item* ItemOf(const PopupMenuLevel& level, int index) const;

    void OnKey(UINT key);
    void OnCharacter(char character);
    void MoveHighlight(int step);
    // Opens the highlighted item's sub-menu, or chooses its command; nothing for a grayed item.
    void Activate(std::size_t levelIndex, int index, bool selectFirst);
    void OnMouse(const MSG& message);
    // The level and item under the screen point; false outside every level.
    bool HitTest(POINT screen, std::size_t& levelIndex, int& index) const;
    void Finish(UINT command);

    UINT m_flags;
    HWND m_owner;
    std::vector<PopupMenuLevel> m_levels;
    bool m_done = false;
    UINT m_command = 0;
    // Keeps the button release left over from the click that brought the menu up from choosing a
    // command.
    bool m_buttonPressedInside = false;
};

// Null until OpenLevel has stored the address, in which case WM_PAINT falls through to
// DefWindowProc.
PopupMenuTracker* TrackerOf(HWND window) {
    return reinterpret_cast<PopupMenuTracker*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

LRESULT PopupMenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        if (PopupMenuTracker* tracker = TrackerOf(window)) {
            tracker->Paint(window);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background is erased, because Paint fills the whole client area itself;
        // erasing first would flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the menu must not take the activation away from the owner's window.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void RegisterPopupMenuClass() {
    // A static initialiser runs once, so later menus reuse the class.
    static const bool registered = [] {
        WNDCLASS windowClass{};
        windowClass.style = CS_SAVEBITS;
        windowClass.lpfnWndProc = &PopupMenuProcedure;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kPopupMenuClass;
        return RegisterClass(&windowClass) != 0;
    }();
    (void)registered;
}

UINT PopupMenuTracker::Track(HMENU menu, POINT at) {
    RegisterPopupMenuClass();
    // -1 says there is no parent level to open beside. On failure no level was added, so there is
    // nothing to undo.
    if (!OpenLevel(menu, at, -1))
        return 0;
    // The capture brings in mouse messages from outside the menu too, which is how a press
    // elsewhere can close it.
    SetCapture(m_levels.front().window);
    MSG message{};
    // The owner is checked on each turn, since a message handler may have destroyed it in the
    // meantime.
    while (!m_done && IsWindow(m_owner) && WaitForMenuMessage(message)) {
        if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
            if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
                // Queues the WM_CHAR that a later turn of the loop passes to OnCharacter.
                TranslateMessage(&message);
                OnKey(static_cast<UINT>(message.wParam));
            }
            if (message.message == WM_CHAR)
                OnCharacter(static_cast<char>(message.wParam));
            // Key messages end here without being dispatched, so no window procedure sees the
            // typing while the menu is open.
            continue;
        }
        if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
            OnMouse(message);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // GetMessage has taken the WM_QUIT out of the queue, so it is posted again for the caller's
    // own loop to end on.
    if (message.message == WM_QUIT && !m_done)
        PostQuitMessage(static_cast<int>(message.wParam));
    // The first level still exists here, as nothing inside the loop closes it. The capture is
    // released only if no other window has taken it since.
    if (GetCapture() == m_levels.front().window)
        ReleaseCapture();
    CloseLevelsAbove(0);
    return m_command;
}

// Tells the owner, once nothing waits, that the menu is idle, as the platform's menus do.
bool PopupMenuTracker::WaitForMenuMessage(MSG& message) {
    if (!PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE))
        SendMessage(m_owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(m_levels.back().window));
    // GetMessage gives 0 for WM_QUIT and -1 for an error; either ends the loop.
    return !m_done && GetMessage(&message, nullptr, 0, 0) > 0;
}

bool PopupMenuTracker::OpenLevel(HMENU handle, POINT at, int parentLeft) {
    const user::Menu* menu = user::MenuTable::Instance().Find(handle);
    if (!menu)
        return false;
    // Sent before the items are measured, so the owner can still check, gray or change them and
    // the layout takes that in.
    if (!(m_flags & TPM_NONOTIFY) && IsWindow(m_owner)) {
        // The position of the item the sub-menu hangs from. This relies on callers having closed
        // deeper levels and highlighted the item first; the first level reports 0.
        const int position = m_levels.empty() ? 0 : m_levels.back().highlighted;
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(position, FALSE));
    }
    PopupMenuLevel level;
    level.handle = handle;
    level.menu = menu;
    // Created hidden and one pixel in size; PlaceWindow gives it its real place before it is
    // shown.
    level.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, "", WS_POPUP, 0, 0, 1, 1,
                                  nullptr, nullptr, nullptr, nullptr);
    if (!level.window)
        return false;
    SetWindowLongPtr(level.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    PlaceWindow(level, at, parentLeft);
    // The level must be in the list before UpdateWindow below, because Paint looks it up there by
    // its window and would otherwise draw no items.
    m_levels.push_back(std::move(level));
    ShowWindow(m_levels.back().window, SW_SHOWNOACTIVATE);
    UpdateWindow(m_levels.back().window);
    return true;
}

// Lays the items out and puts the window at the point, moved back onto the screen where it would
// leave it; a sub-menu that has no room on the right opens to the left of its parent.
void PopupMenuTracker::PlaceWindow(PopupMenuLevel& level, POINT at, int parentLeft) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, PopupMenuFont());
    // "Ag" has both a tall letter and a descender, so the row height suits any label in this font.
    const int itemHeight = PopupMenuTextSize(dc, "Ag").cy + kItemPadding;
    int labelWidth = 0;
    int shortcutWidth = 0;
    for (const user::Menu::Item& item : level.menu->Items()) {
        labelWidth = std::max(labelWidth, static_cast<int>(PopupMenuTextSize(dc, LabelOf(item)).cx));
        const std::string shortcut = ShortcutOf(item);
        // The gap counts only for items with a shortcut, so a menu without shortcuts is not
        // widened for them.
        if (!shortcut.empty())
            shortcutWidth =
                std::max(shortcutWidth, kShortcutGap + static_cast<int>(PopupMenuTextSize(dc, shortcut).cx));
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    // A widest label of 80 and a widest shortcut of 30 give 6 + 18 + 80 + 46 + 16 = 166, the 46
    // being the shortcut with its gap.
    const int width = kMenuBorder * 2 + kMarkColumn + labelWidth + shortcutWidth + kArrowColumn;
    int top = kMenuBorder;
    for (const user::Menu::Item& item : level.menu->Items()) {
        const int height = IsSeparator(item) ? kSeparatorHeight : itemHeight;
        // Rectangles are added in item order, one per item, separators included; Paint and HitTest
        // rely on the indices matching.
        level.items.push_back(RECT{kMenuBorder, top, width - kMenuBorder, top + height});
        top += height;
    }
    const int height = top + kMenuBorder;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int x = at.x;
    // On a screen 800 wide, a menu of 166 whose parent starts at 600 moves to 437, so its right
    // side at 603 overlaps the parent by 3. A first level has no parent and moves to 634, flush
    // with the screen's edge.
    if (x + width > screenWidth)
        x = parentLeft >= 0 ? parentLeft - width + kSubMenuOverlap : screenWidth - width;
    const int y = std::min(at.y, screenHeight - height);
    // The limit at 0 is applied last, so a menu larger than the screen keeps its top-left part in
    // view.
    SetWindowPos(level.window, nullptr, std::max(0, x), std::max(0, y), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void PopupMenuTracker::CloseLevelsAbove(std::size_t keep) {
    // Closes the deepest level first; keep is the number of levels that stay, so 0 closes the
    // whole menu.
    while (m_levels.size() > keep) {
        DestroyWindow(m_levels.back().window);
        m_levels.pop_back();
    }
}

// Callers that may pass -1, meaning no item, test the result for null.
const user::Menu::Item* PopupMenuTracker::ItemOf(const PopupMenuLevel& level, int index) const {
    return level.menu->ItemAt(index);
}

void PopupMenuTracker::Invalidate(const PopupMenuLevel& level) {
    InvalidateRect(level.window, nullptr, FALSE);
    // Painted at once rather than when the queue runs empty, so the highlight keeps up with the
    // pointer.
    UpdateWindow(level.window);
}

void PopupMenuTracker::Highlight(PopupMenuLevel& level, int index) {
    // Mouse moves within one row end here and cause no repaint.
    if (level.highlighted == index)
        return;
    level.highlighted = index;
    Invalidate(level);
}

void PopupMenuTracker::OnKey(UINT key) {
    PopupMenuLevel& level = m_levels.back();
    switch (key) {
    case VK_UP:
        MoveHighlight(-1);
        break;
    case VK_DOWN:
        MoveHighlight(1);
        break;
    case VK_RIGHT:
        // Right only opens sub-menus; choosing a command is left to Enter.
        if (const user::Menu::Item* item = ItemOf(level, level.highlighted); item && item->popup)
            Activate(m_levels.size() - 1, level.highlighted, true);
        break;
    case VK_LEFT:
        // Left goes back one level but does not close the first one, whereas Escape there ends the
        // menu with no command.
        if (m_levels.size() > 1)
            CloseLevelsAbove(m_levels.size() - 1);
        break;
    case VK_ESCAPE:
        if (m_levels.size() > 1)
            CloseLevelsAbove(m_levels.size() - 1);
        else
            Finish(0);
        break;
    case VK_RETURN:
        Activate(m_levels.size() - 1, level.highlighted, true);
        break;
    default:
        break;
    }
}

// A letter only one item carries chooses that item; a letter several carry moves the highlight to
// the next of them.
void PopupMenuTracker::OnCharacter(char character) {
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    PopupMenuLevel& level = m_levels.back();
    const std::vector<user::Menu::Item>& items = level.menu->Items();
    const int count = static_cast<int>(items.size());
    std::vector<int> matches;
    // A wanted character of 0 is ruled out because MnemonicOf gives 0 for items without a
    // mnemonic, and all of those would match.
    for (int offset = 1; offset <= count && wanted != 0; ++offset) {
        // The search starts after the highlighted item and comes round to it last: with five items
        // and 3 highlighted it visits 4, 0, 1, 2, 3. With no highlight, -1 makes it start at 0.
        const int index = (level.highlighted + offset + count) % count;
        if (MnemonicOf(items[static_cast<std::size_t>(index)]) == wanted)
            matches.push_back(index);
    }
    if (matches.empty())
        return;
    Highlight(level, matches.front());
    if (matches.size() == 1)
        Activate(m_levels.size() - 1, matches.front(), true);
}

// Separators are passed over; the highlight wraps round at either end.
void PopupMenuTracker::MoveHighlight(int step) {
    PopupMenuLevel& level = m_levels.back();
    const int count = static_cast<int>(level.menu->Items().size());
    // Without a highlight, going up starts from count so that the first step lands on the last
    // item; going down, -1 leads to item 0.
    int index = level.highlighted < 0 && step < 0 ? count : level.highlighted;
    // At most one full round, so a menu of nothing but separators leaves the highlight alone, and
    // an empty one never reaches the division by count.
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (!IsSeparator(*ItemOf(level, index))) {
            Highlight(level, index);
            return;
        }
    }
}

void PopupMenuTracker::Activate(std::size_t levelIndex, int index, bool selectFirst) {
    const user::Menu::Item* item = ItemOf(m_levels[levelIndex], index);
    if (!item || IsSeparator(*item) || IsGrayed(*item))
        return;
    if (!item->popup) {
        Finish(item->id);
        return;
    }
    // Hovering over an item calls this for each mouse move; a sub-menu that is already open is
    // left as it is instead of being destroyed and built again.
    if (levelIndex + 1 < m_levels.size() && m_levels[levelIndex + 1].handle == item->popup->Handle()) {
        if (selectFirst)
            MoveHighlight(1);
        return;
    }
    CloseLevelsAbove(levelIndex + 1);
    RECT window{};
    GetWindowRect(m_levels[levelIndex].window, &window);
    // This refers into m_levels, which OpenLevel may reallocate, so it is read for the arguments
    // and not used afterwards.
    const RECT& row = m_levels[levelIndex].items[static_cast<std::size_t>(index)];
    // Taking the border off lines the sub-menu's first row up with its parent row: a window at 100
    // with the row at 22 puts the sub-menu at 119 and its first row at 122.
    OpenLevel(item->popup->Handle(),
              POINT{window.right - kSubMenuOverlap, window.top + row.top - kMenuBorder}, window.left);
    // The count shows whether the level really opened; if it did not, MoveHighlight would move the
    // parent's highlight instead.
    if (selectFirst && m_levels.size() == levelIndex + 2)
        MoveHighlight(1);
}

bool PopupMenuTracker::HitTest(POINT screen, std::size_t& levelIndex, int& index) const {
    // Deepest level first, since a sub-menu lies over its parent's border and should win there.
    for (std::size_t at = m_levels.size(); at-- > 0;) {
        const PopupMenuLevel& level = m_levels[at];
        RECT window{};
        GetWindowRect(level.window, &window);
        if (!PtInRect(&window, screen))
            continue;
        levelIndex = at;
        // Stays -1 on the menu's border: inside the menu, but on no item.
        index = -1;
        // The window has no frame, so window and client coordinates are the same.
        const POINT client{screen.x - window.left, screen.y - window.top};
        for (std::size_t item = 0; item < level.items.size(); ++item)
            if (PtInRect(&level.items[item], client))
                index = static_cast<int>(item);
        return true;
    }
    return false;
}

// Hovering opens a sub-menu at once and closes those of other items; a press outside every level
// ends the menu; a release over a command chooses it once a button was pressed inside the menu or
// the pointer has been over it.
void PopupMenuTracker::OnMouse(const MSG& message) {
    // Captured coordinates can be negative, so the halves are read as signed: 0xFFFE is -2, not
    // 65534.
    POINT screen{static_cast<short>(LOWORD(static_cast<DWORD>(message.lParam))),
                 static_cast<short>(HIWORD(static_cast<DWORD>(message.lParam)))};
    if (message.hwnd)
        ClientToScreen(message.hwnd, &screen);
    std::size_t levelIndex = 0;
    int index = -1;
    const bool inside = HitTest(screen, levelIndex, index);
    const bool press = message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN;
    const bool release =
        message.message == WM_LBUTTONUP || (message.message == WM_RBUTTONUP && (m_flags & TPM_RIGHTBUTTON));
    // Moves and releases outside change nothing, so the last highlight stays while the pointer is
    // away.
    if (!inside) {
        if (press)
            Finish(0);
        return;
    }
    if (press)
        m_buttonPressedInside = true;
    const user::Menu::Item* item = ItemOf(m_levels[levelIndex], index);
    if (message.message == WM_MOUSEMOVE) {
        m_buttonPressedInside = m_buttonPressedInside || index >= 0;
        // Moving onto the border or another item closes the deeper levels; moving on the item
        // whose sub-menu is open keeps them.
        if (levelIndex + 1 < m_levels.size() &&
            (!item || !item->popup || m_levels[levelIndex + 1].handle != item->popup->Handle()))
            CloseLevelsAbove(levelIndex + 1);
        // Set before Activate below, as OpenLevel reports the highlighted index to the owner.
        Highlight(m_levels[levelIndex], item && !IsSeparator(*item) ? index : -1);
        if (item && item->popup)
            Activate(levelIndex, index, false);
        return;
    }
    // Items with a sub-menu are left out because hovering has dealt with them; Activate turns away
    // separators and grayed items.
    if (release && m_buttonPressedInside && item && !item->popup)
        Activate(levelIndex, index, false);
}

void PopupMenuTracker::Finish(UINT command) {
    // Only marks the end. The levels stay until Track leaves its loop, so code further up the call
    // chain can still use them.
    m_done = true;
    m_command = command;
}

void PopupMenuTracker::Paint(HWND window) {
    const auto level = std::find_if(m_levels.begin(), m_levels.end(),
                                    [window](const PopupMenuLevel& shown) { return shown.window == window; });
    PAINTSTRUCT paint{};
    // Called even when no level matches the window, because the update region must be validated or
    // WM_PAINT would keep coming.
    const HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    RECT border = client;
    DrawEdge(dc, &border, EDGE_RAISED, BF_RECT);
    if (level != m_levels.end()) {
        const HGDIOBJ previousFont = SelectObject(dc, PopupMenuFont());
        SetBkMode(dc, TRANSPARENT);
        for (std::size_t index = 0; index < level->items.size(); ++index) {
            const user::Menu::Item& item = level->menu->Items()[index];
            const RECT row = level->items[index];
            if (IsSeparator(item)) {
                // A two-pixel line around the middle: a row from 22 to 29 gives 24 to 26.
                RECT line{row.left + 1, (row.top + row.bottom) / 2 - 1, row.right - 1,
                          (row.top + row.bottom) / 2 + 1};
                DrawEdge(dc, &line, EDGE_ETCHED, BF_RECT);
                continue;
            }
            const bool highlighted = static_cast<int>(index) == level->highlighted;
            if (highlighted)
                FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            // Gray comes before the highlight colour, so a grayed item keeps gray text on the
            // highlighted row.
            const COLORREF text = IsGrayed(item) ? GetSysColor(COLOR_GRAYTEXT)
                                  : highlighted  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                 : GetSysColor(COLOR_MENUTEXT);
            SetTextColor(dc, text);
            // The marks and the arrow are drawn in the text's colour, so they follow the gray and
            // highlighted states.
            const HBRUSH markBrush = CreateSolidBrush(text);
            const HPEN markPen = CreatePen(PS_SOLID, 2, text);
            const HGDIOBJ previousBrush = SelectObject(dc, markBrush);
            const HGDIOBJ previousPen = SelectObject(dc, markPen);
            const int middle = (row.top + row.bottom) / 2;
            const int markLeft = row.left + kMarkColumn / 2 - 3;
            if ((item.flags & MF_CHECKED) && (item.flags & MFT_RADIOCHECK)) {
                Ellipse(dc, markLeft, middle - 3, markLeft + 7, middle + 4);
            } else if (item.flags & MF_CHECKED) {
                MoveToEx(dc, markLeft - 1, middle, nullptr);
                LineTo(dc, markLeft + 2, middle + 3);
                LineTo(dc, markLeft + 7, middle - 3);
            }
            if (item.popup) {
                const int tip = row.right - kArrowColumn / 2 + 2;
                const POINT arrow[3] = {{tip - 4, middle - 4}, {tip, middle}, {tip - 4, middle + 4}};
                // The two-pixel pen would fatten the small triangle, so it is filled without an
                // outline.
                SelectObject(dc, GetStockObject(NULL_PEN));
                Polygon(dc, arrow, 3);
            }
            // The pen and brush must be out of the DC before they are deleted.
            SelectObject(dc, previousPen);
            SelectObject(dc, previousBrush);
            DeleteObject(markPen);
            DeleteObject(markBrush);
            RECT label{row.left + kMarkColumn, row.top, row.right - kArrowColumn, row.bottom};
            // Label and shortcut share one rectangle, aligned to opposite sides; PlaceWindow made
            // it wide enough for the widest of both, so they do not run into each other.
            DrawText(dc, LabelOf(item).c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
            DrawText(dc, ShortcutOf(item).c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        SelectObject(dc, previousFont);
    }
    EndPaint(window, &paint);
}

} // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!user::MenuTable::Instance().Find(menu) || !IsWindow(owner))
        return FALSE;
    PopupMenuTracker tracker(flags, owner);
    const UINT command = tracker.Track(menu, POINT{x, y});
    // With TPM_RETURNCMD the command is the return value and no WM_COMMAND is posted.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    if (command == 0)
        return FALSE;
    // Posted rather than sent, so the owner handles the command after this call has returned and
    // the menu's windows are gone.
    PostMessage(owner, WM_COMMAND, command, 0);
    return TRUE;
}
