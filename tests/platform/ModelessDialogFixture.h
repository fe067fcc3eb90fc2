#pragma once

// A modeless dialog from a template of the test's, run by the loop of a program with such a dialog.
// The dialog notes the id of the last button clicked.

#include "WindowFixture.h"

#include "platform/window/ResourceTable.h"

class ModelessDialogFixture : public WindowFixture {
protected:
    void Open(const platform::DialogTemplate& dialogTemplate) {
        dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, &CountingProcedure, 0);
    }

    void RunDialog() {
        MSG message{};
        for (int guard = 0; guard < 1000 && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE); ++guard)
            if (!IsDialogMessage(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        Pump();
    }

    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    int LastClicked() const { return static_cast<int>(GetWindowLongPtr(dialog, DWLP_USER)); }

    HWND dialog = nullptr;

private:
    static INT_PTR CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            SetWindowLongPtr(window, DWLP_USER, static_cast<LONG_PTR>(LOWORD(wParam)));
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
};
