#pragma once

// The file choice dialogs with the platform's names and numbers: GetOpenFileName and GetSaveFileName
// over an OPENFILENAME.
//
// The dialog is drawn by the window system from the standard controls: the folder shown (stc1), a
// list of its sub-folders ("[name]", with "[..]" to go up) and of the files matching the current
// file type's patterns (lst1), the file name field (edt1), the file type box (cmb1), the OK button
// ("Open" or "Save") and Cancel. Sub-folders and files are each sorted by name without regard to
// case; patterns ("*.crm;*.crs") match without regard to case as well; names beginning with a dot
// are hidden, as hidden files are on the platform. There is no read-only check box, so
// OFN_HIDEREADONLY is always in effect.
//
// Double-clicking a file, or OK with a name in the field, chooses it: a name that is a folder enters
// it, a name with a wildcard lists what matches it, a name without extension gets lpstrDefExt (a
// leading dot there is allowed). A name relative to the folder shown, or an absolute path, is taken.
// The process's current directory is left alone.

#include "platform/window/UserTypes.h"

// --- Flags.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;

// --- What CommDlgExtendedError reports.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// --- The dialog's control ids.
constexpr int stc1 = 0x0440;
constexpr int lst1 = 0x0460;
constexpr int cmb1 = 0x0470;
constexpr int edt1 = 0x0480;

// lpstrFilter: pairs of a description and its patterns ("*.crm;*.crs"), each ending with a NUL, the
// last pair followed by a second NUL. nFilterIndex counts from 1 (0 or a number past the last pair
// gives the first) and comes back as the type shown at the end. lpstrFile holds the initial name on
// entry and the chosen full path on return; when nMaxFile is too small for it the dialog fails with
// FNERR_BUFFERTOOSMALL and the first two bytes of lpstrFile hold the size needed. nFileOffset and
// nFileExtension are the offsets of the file name and of the extension after its dot (0 without
// one); lpstrFileTitle (may be null) receives the file name when nMaxFileTitle allows. A null or
// empty lpstrInitialDir, or one that is no folder, starts in the current directory. A null
// lpstrTitle gives "Open" or "Save As".
struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCTSTR lpstrFilter;
    DWORD nFilterIndex;
    LPTSTR lpstrFile;
    DWORD nMaxFile;
    LPTSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCTSTR lpstrDefExt;
};
using LPOPENFILENAME = OPENFILENAME*;

// Modal on the owner. OFN_FILEMUSTEXIST refuses a missing file, OFN_PATHMUSTEXIST a missing folder,
// OFN_NOREADONLYRETURN a read-only file, each with a message box; OFN_OVERWRITEPROMPT asks before an
// existing file is chosen in the save dialog. TRUE when a file was chosen; FALSE on Cancel
// (CommDlgExtendedError 0) or failure.
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
// Why the calling thread's last file dialog answered FALSE: 0 for Cancel.
DWORD CommDlgExtendedError();
