/*
 * Keeps window classes in one map from upper-case name to a shared, constant class object.
 * Registering copies the description with its strings and takes an atom, and lookups accept the
 * name or that atom. The map's own reference counts as one holder, so a higher count means the
 * class is in use. One mutex guards the map.
 */
#include "platform/window/WindowClass.h"

#include "platform/base/LastError.h"
#include "platform/window/AtomTable.h"

#include <algorithm>

namespace user {

namespace {

// An atom or resource number passed as a pointer must not be read as text, so it gives an empty
// string, as null does.
std::string StringOrEmpty(LPCTSTR text) {
    return text && !IS_INTRESOURCE(text) ? std::string(text) : std::string();
}

} // namespace

WindowClass::WindowClass(const WNDCLASSEX& description, ATOM atom)
    : m_description(description), m_name(StringOrEmpty(description.lpszClassName)),
      m_menuName(StringOrEmpty(description.lpszMenuName)), m_atom(atom) {
    m_description.cbWndExtra = std::max(0, m_description.cbWndExtra);
}

WNDCLASSEX WindowClass::Description() const {
    WNDCLASSEX description = m_description;
    description.lpszClassName = m_name.c_str();
    // A menu named by number has no copied text, so its original pointer value is handed back.
    description.lpszMenuName = m_menuName.empty() ? m_description.lpszMenuName : m_menuName.c_str();
    return description;
}

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}

ATOM ClassRegistry::Register(const WNDCLASSEX& description) {
    const std::string name = StringOrEmpty(description.lpszClassName);
    if (name.empty() || !description.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(m_mutex);
    const std::string key = UpperCase(name);
    if (m_classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = AtomTable::Instance().Add(name);
    if (!atom) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return 0;
    }
    m_classes[key] = std::make_shared<const WindowClass>(description, atom);
    return atom;
}

// The caller must hold m_mutex, and keep it for as long as it uses the iterator. Atoms need a
// scan, because the map is ordered by name.
std::map<std::string, std::shared_ptr<const WindowClass>>::const_iterator
ClassRegistry::Lookup(LPCTSTR nameOrAtom) const {
    if (!nameOrAtom)
        return m_classes.end();
    if (IS_INTRESOURCE(nameOrAtom)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        return std::find_if(m_classes.begin(), m_classes.end(),
                            [atom](const auto& entry) { return entry.second->Atom() == atom; });
    }
    return m_classes.find(UpperCase(nameOrAtom));
}

bool ClassRegistry::Unregister(LPCTSTR nameOrAtom) {
    std::lock_guard lock(m_mutex);
    const auto found = Lookup(nameOrAtom);
    if (found == m_classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    // A pointer obtained from Find and still held blocks this as much as a window does.
    if (found->second.use_count() > 1) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return false;
    }
    m_classes.erase(found);
    return true;
}

std::shared_ptr<const WindowClass> ClassRegistry::Find(LPCTSTR nameOrAtom) const {
    std::lock_guard lock(m_mutex);
    const auto found = Lookup(nameOrAtom);
    if (found == m_classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    return found->second;
}

} // namespace user
