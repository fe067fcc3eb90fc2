#pragma once

// Registered window classes: one name space for the process, names compared without regard to case,
// each with an atom from the atom table. Windows hold their class, so a class in use cannot be
// unregistered. Safe to use from several threads.

#include "platform/window/UserWindows.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace user {

class WindowClass {
public:
    explicit WindowClass(const WNDCLASSEX& description, ATOM atom);

    const std::string& Name() const { return m_name; }
    ATOM Atom() const { return m_atom; }
    UINT Style() const { return m_description.style; }
    WNDPROC Procedure() const { return m_description.lpfnWndProc; }
    int WindowExtraBytes() const { return m_description.cbWndExtra; }
    HCURSOR Cursor() const { return m_description.hCursor; }
    HICON Icon() const { return m_description.hIcon; }
    HBRUSH Background() const { return m_description.hbrBackground; }
    // With the name strings pointing into this object.
    WNDCLASSEX Description() const;

private:
    WNDCLASSEX m_description;
    std::string m_name;
    std::string m_menuName;
    ATOM m_atom;
};

class ClassRegistry {
public:
    static ClassRegistry& Instance();

    // 0 with the last error set when the name is taken or the description is unusable.
    ATOM Register(const WNDCLASSEX& description);
    bool Unregister(LPCTSTR nameOrAtom);
    // By name or atom (MAKEINTATOM); null with ERROR_CANNOT_FIND_WND_CLASS.
    std::shared_ptr<const WindowClass> Find(LPCTSTR nameOrAtom) const;

private:
    std::map<std::string, std::shared_ptr<const WindowClass>>::const_iterator
    Lookup(LPCTSTR nameOrAtom) const;

    mutable std::mutex m_mutex;
    // By upper-case name.
    std::map<std::string, std::shared_ptr<const WindowClass>> m_classes;
};

} // namespace user
