#pragma once

// The working part of GetOpenFileName and GetSaveFileName: the modal dialog that shows a folder and
// takes the user's choice, and the checks that refuse a choice.

#include "platform/window/FileTypes.h"
#include "platform/window/FolderListing.h"
#include "platform/window/UserTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace user {

struct FileDialogRequest {
    std::string caption;
    bool save = false;
    // OFN_* flags.
    DWORD flags = 0;
    std::vector<FileType> types;
    // Counts from 0.
    std::size_t typeIndex = 0;
    // Absolute.
    std::filesystem::path folder;
    std::string name;
    // Without the dot.
    std::string defaultExtension;
};

struct FileDialogChoice {
    std::filesystem::path path;
    std::size_t typeIndex = 0;
};

class FileDialog {
public:
    explicit FileDialog(FileDialogRequest request);

    // IDOK with a choice, IDCANCEL, or -1 when the dialog could not be made.
    INT_PTR Run(HWND owner);
    const FileDialogChoice& Choice() const { return m_choice; }

private:
    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    void Initialize(HWND dialog);
    void OnCommand(WORD id, WORD code);
    void OnTypeChange();
    void OnSelectionChange();
    void OnDoubleClick();
    void OnOk();

    const FolderEntry* SelectedEntry() const;
    void Open(const FolderEntry& entry);
    bool ShowFolder(const std::filesystem::path& folder);
    void EnterFolder(const std::filesystem::path& folder);
    void ShowPattern(const std::string& pattern);
    void Choose(const std::string& name);
    std::filesystem::path WithDefaultExtension(std::filesystem::path path) const;
    bool Refuses(const std::filesystem::path& path) const;
    bool RefusesExisting(const std::filesystem::path& path) const;
    void Tell(const std::string& text) const;
    std::string NameText() const;
    void SetNameText(const std::string& text) const;

    FileDialogRequest m_request;
    HWND m_dialog = nullptr;
    std::vector<std::string> m_patterns;
    std::vector<FolderEntry> m_entries;
    FileDialogChoice m_choice;
};

} // namespace user
