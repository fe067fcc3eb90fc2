#pragma once

// The process-wide resource table: dialog templates, bitmaps, cursors, icons, strings and menus,
// registered in code by the program and by each library under its module handle. A lookup in one
// module looks there only; a lookup along the chain searches the program first, then the libraries
// in the order they first registered, as the framework's resource chain does. Registering a resource
// again under the same module, kind and name replaces it. Safe to use from several threads.
//
// Images are .bmp files named by path (relative paths from the current folder when loaded). In
// cursor and icon images the colour RGB(255, 0, 255) is transparent.

#include "platform/window/UserTypes.h"

#include <compare>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The program's module handle: first in every chain search.
HINSTANCE ProgramModule();
// A library's module handle, made on the first call with the name; the same handle for the same name.
HINSTANCE LibraryModule(const std::string& name);

// A resource name: a 16-bit number (MAKEINTRESOURCE, or a string "#123") or a string compared
// without regard to case.
class ResourceName {
public:
    ResourceName(int number) : m_number(static_cast<WORD>(number)) {}
    // Takes MAKEINTRESOURCE values as numbers.
    ResourceName(LPCTSTR name);
    ResourceName(const std::string& name);

    bool IsNumber() const { return m_text.empty(); }
    WORD Number() const { return m_number; }
    // Upper-case.
    const std::string& Text() const { return m_text; }

    std::strong_ordering operator<=>(const ResourceName& other) const = default;
    bool operator==(const ResourceName& other) const = default;

private:
    void SetText(const std::string& name);

    WORD m_number = 0;
    std::string m_text;
};

// Positions and sizes in dialog units. Every member has a default, so that registrations name only
// what they need (designated initializers).
struct DialogItemTemplate {
    WORD id = 0;
    std::string className{};
    DWORD style = 0;
    std::string text{};
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    std::string caption{};
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    // An empty name (or size 0) asks for the system font.
    std::string fontName{};
    WORD pointSize = 0;
    DWORD style = 0;
    std::vector<DialogItemTemplate> items{};
    DWORD exStyle = 0;
    // Empty: the dialog class.
    std::string className{};
};

struct ImageResource {
    std::string path{};
    POINT hotspot{0, 0};
};

struct MenuItemTemplate {
    std::string text{};
    UINT id = 0;
    // MF_* flags; MF_POPUP is set for items with a popup.
    UINT flags = 0;
    std::vector<MenuItemTemplate> popup{};
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items{};
};

class ResourceTable {
public:
    static ResourceTable& Instance();

    void AddDialog(HINSTANCE module, const ResourceName& name, DialogTemplate dialog);
    void AddBitmap(HINSTANCE module, const ResourceName& name, std::string path);
    void AddCursor(HINSTANCE module, const ResourceName& name, ImageResource cursor);
    void AddIcon(HINSTANCE module, const ResourceName& name, ImageResource icon);
    void AddString(HINSTANCE module, UINT id, std::string text);
    void AddMenu(HINSTANCE module, const ResourceName& name, MenuTemplate menu);
    // Forgets everything a module registered (for tests that register and go).
    void RemoveModule(HINSTANCE module);

    // Null when the module has no such resource.
    std::shared_ptr<const DialogTemplate> FindDialog(HINSTANCE module, const ResourceName& name) const;
    std::shared_ptr<const std::string> FindBitmap(HINSTANCE module, const ResourceName& name) const;
    std::shared_ptr<const ImageResource> FindCursor(HINSTANCE module, const ResourceName& name) const;
    std::shared_ptr<const ImageResource> FindIcon(HINSTANCE module, const ResourceName& name) const;
    std::shared_ptr<const std::string> FindString(HINSTANCE module, UINT id) const;
    std::shared_ptr<const MenuTemplate> FindMenu(HINSTANCE module, const ResourceName& name) const;

    // FindResource's work: a handle naming the stored resource of a kind (RT_*; RT_STRING takes a
    // block number, id / 16 + 1, as the platform stores strings), or null.
    HRSRC Find(HINSTANCE module, const ResourceName& name, const ResourceName& type) const;
    // The first module along the chain holding the resource, or null.
    HINSTANCE FindModule(const ResourceName& name, const ResourceName& type) const;

private:
    struct Store;

    ResourceTable();
    ~ResourceTable();

    std::unique_ptr<Store> m_store;
};

} // namespace platform
