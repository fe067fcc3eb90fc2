/*
 * Registers one window class for each distinct set of style, cursor, brush and icon, and answers
 * repeated requests from a map of names shared by the process.
 */
#include "platform/framework/AfxRegisterWndClass.h"

#include "platform/window/User.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    using Key = std::tuple<UINT, HCURSOR, HBRUSH, HICON>;
    static std::mutex mutex;
    static std::map<Key, std::string> names;
    // Held from lookup to insertion, so two threads with the same values cannot both register the
    // class.
    std::lock_guard lock(mutex);
    const Key key{classStyle, cursor, background, icon};
    if (const auto known = names.find(key); known != names.end())
        return known->second.c_str();
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    WNDCLASS windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = name;
    if (!::RegisterClass(&windowClass))
        return nullptr;
    // Map nodes do not move, so the pointer stays valid as names are added. A failed registration
    // is not remembered and is tried again.
    return names.emplace(key, name).first->second.c_str();
}
