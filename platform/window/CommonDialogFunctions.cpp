/*
 * Runs the open and save dialogs over the caller's OPENFILENAME. The structure is checked, turned
 * into a request, shown modally, and the choice is written back into the caller's buffers. Both
 * entry points share this path and differ only in the save flag. The failure code is kept per
 * thread and cleared at the start of each run, so it has to be read on the same thread before the
 * next dialog.
 */
#include "platform/base/FileSystem.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/FileDialog.h"
#include "platform/window/User.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace {

thread_local DWORD t_extendedError = 0;

BOOL Fail(DWORD error) {
    t_extendedError = error;
    return FALSE;
}

std::filesystem::path InitialFolder(LPCTSTR folder) {
    std::error_code error;
    // Fetched first as the fallback. The error_code overloads report failure without throwing, and
    // is_directory then answers false, which also leads here.
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!folder || !*folder)
        return current;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    return std::filesystem::is_directory(path, error) ? path : current;
}

std::string WithoutLeadingDot(LPCTSTR extension) {
    const std::string text = extension ? extension : "";
    return !text.empty() && text.front() == '.' ? text.substr(1) : text;
}

user::FileDialogRequest RequestOf(const OPENFILENAME& ofn, bool save) {
    user::FileDialogRequest request;
    request.caption = ofn.lpstrTitle ? ofn.lpstrTitle : (save ? "Save As" : "Open");
    request.save = save;
    request.flags = ofn.Flags;
    request.types = user::ParseFileTypes(ofn.lpstrFilter);
    // With three types, 3 gives typeIndex 2, while 0 or 4 leaves the request's default.
    if (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= request.types.size())
        request.typeIndex = ofn.nFilterIndex - 1;
    request.folder = InitialFolder(ofn.lpstrInitialDir);
    // strnlen stops at nMaxFile, so a buffer without a NUL is not read past its end.
    request.name.assign(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    request.defaultExtension = WithoutLeadingDot(ofn.lpstrDefExt);
    return request;
}

// As the platform does, the first two bytes then hold the size needed.
BOOL TooSmall(OPENFILENAME& ofn, const std::string& path) {
    if (ofn.nMaxFile >= sizeof(WORD)) {
        // Counts the terminating NUL, so a 300-character path reports 301; sizes beyond a WORD
        // report 0xFFFF.
        const WORD needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
        std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
    }
    return Fail(FNERR_BUFFERTOOSMALL);
}

BOOL StoreChoice(OPENFILENAME& ofn, const user::FileDialogChoice& choice, bool hasTypes) {
    const std::string path = choice.path.string();
    if (!platform::CopyWhenItFits(path, ofn.lpstrFile, ofn.nMaxFile))
        return TooSmall(ofn, path);
    const std::string name = choice.path.filename().string();
    const std::string extension = choice.path.extension().string();
    // For "/maps/a.crm" (11 characters) the name starts at 11 - 5 = 6 and the extension, past its
    // dot, at 11 - 4 + 1 = 8.
    ofn.nFileOffset = static_cast<WORD>(path.size() - name.size());
    ofn.nFileExtension = extension.empty() ? 0 : static_cast<WORD>(path.size() - extension.size() + 1);
    if (hasTypes)
        ofn.nFilterIndex = static_cast<DWORD>(choice.typeIndex + 1);
    // The result is ignored: a title that does not fit still leaves the call successful.
    platform::CopyWhenItFits(name, ofn.lpstrFileTitle, ofn.nMaxFileTitle);
    return TRUE;
}

BOOL RunFileDialog(LPOPENFILENAME ofn, bool save) {
    t_extendedError = 0;
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME))
        return Fail(CDERR_STRUCTSIZE);
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
        return Fail(FNERR_INVALIDFILENAME);
    user::FileDialogRequest request = RequestOf(*ofn, save);
    // Must be read before the request is moved into the dialog.
    const bool hasTypes = !request.types.empty();
    user::FileDialog dialog(std::move(request));
    const INT_PTR answer = dialog.Run(ofn->hwndOwner);
    if (answer < 0)
        return Fail(CDERR_DIALOGFAILURE);
    // Cancel returns FALSE with the code still 0, which tells it from a failure.
    return answer == IDOK ? StoreChoice(*ofn, dialog.Choice(), hasTypes) : FALSE;
}

} // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    return RunFileDialog(ofn, false);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn) {
    return RunFileDialog(ofn, true);
}

DWORD CommDlgExtendedError() {
    return t_extendedError;
}
