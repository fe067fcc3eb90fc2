#pragma once

// The framework's window object. A CWnd made by Create/CreateEx, attached with SubclassWindow or
// made by a CDialog gets every message of its window through WindowProc, whose OnWndMsg calls the
// virtual handler for the message (the message map); a handler not overridden, and a message without
// one, go to DefWindowProc: the window's own procedure from before (a control's or the dialog's),
// else the platform's. WM_COMMAND goes to OnCommand, which routes it through OnCmdMsg; WM_NOTIFY to
// OnNotify. After WM_NCDESTROY the object is detached and PostNcDestroy runs (it may delete it).
//
// The handle map: FromHandlePermanent answers the CWnd attached to a handle; FromHandle that or a
// temporary CWnd for the calling thread, deleted by DeleteTempMap (CWinApp does so when idle).

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/window/User.h"

class CDC;

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Command routing: TRUE when a handler took the command. The base takes none.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys a window still attached.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // --- The handle map.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    static void DeleteTempMap();
    BOOL Attach(HWND window);
    HWND Detach();
    // Routes the window's messages through this object; the old procedure stays its DefWindowProc.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // --- Creation and destruction.
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& create);
    virtual BOOL DestroyWindow();

    // --- Messages.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE with *result set when a handler took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, to DefWindowProc.
    LRESULT Default();
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual void PostNcDestroy();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

    // --- The platform's functions on this window.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    void SetWindowText(LPCTSTR text);
    int GetWindowText(LPTSTR buffer, int bufferSize) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    BOOL ShowWindow(int command);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure = nullptr);
    BOOL KillTimer(UINT_PTR id);
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ScreenToClient(LPPOINT point) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;
    // Over the alternate owner when given, else over the owner; over the screen when that window is
    // missing, hidden or minimised. The window stays on the screen.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    // While a progress window of its own shows, the window takes no input: the base disables it.
    virtual void BeginModalState();
    virtual void EndModalState();

protected:
    // --- The message map's handlers: each defaults to DefWindowProc with the message.
    virtual int OnCreate(LPCREATESTRUCT create);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT character, UINT repeat, UINT flags);
    virtual void OnSetFocus(CWnd* oldWindow);
    virtual void OnKillFocus(CWnd* newWindow);
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual void OnCaptureChanged(CWnd* window);
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
    virtual void OnClose();

    // Between the two, the calling thread's next new window is attached to this object before its
    // first message.
    HHOOK BeginCreation();
    static void EndCreation(HHOOK hook);

    WNDPROC m_pfnSuper = nullptr;

private:
    friend LRESULT FrameworkWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    // The whole message, for Default.
    MSG m_current{};
};

LRESULT FrameworkWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Offers the message to the PreTranslateMessage of the framework object of its window and of each
// parent (a popup's owner) in turn, up to and including stop; TRUE when one took it.
BOOL AfxWalkPreTranslateTree(HWND stop, MSG* message);
