/*
 * Keeps registered resources in one map keyed by module, kind and name, and hands out the module
 * handles that form the first part of that key. The Add methods move a value into a shared,
 * read-only object, and the typed Find methods return a share in it, while the untyped Find
 * returns just its address as a handle. FindModule repeats that untyped lookup for each module,
 * program first. The module list and the map each have their own mutex, and neither is held while
 * the other is taken.
 */
#include "platform/window/ResourceTable.h"

#include "platform/window/AtomTable.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>
#include <variant>

namespace platform {

namespace {

// The modules in search order: the program, then libraries as they first ask for a handle. A
// module's handle is the address of its entry, which never moves.
class ModuleList {
public:
    static ModuleList& Instance() {
        static ModuleList list;
        return list;
    }

    // Needs no lock, because the constructor sets the handle and nothing changes it later.
    HINSTANCE Program() const { return m_program; }

    // Search and insertion share one lock, so two threads asking for the same new name get the
    // same handle. An empty name matches the program's own entry and gives the program's handle.
    HINSTANCE Library(const std::string& name) {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_modules.begin(), m_modules.end(),
                                        [&name](const auto& module) { return *module == name; });
        if (found != m_modules.end())
            return Handle(**found);
        m_modules.push_back(std::make_unique<std::string>(name));
        return Handle(*m_modules.back());
    }

    // Returns a copy, so the caller can walk it without holding the lock while other libraries are
    // added.
    std::vector<HINSTANCE> SearchOrder() const {
        std::lock_guard lock(m_mutex);
        std::vector<HINSTANCE> order;
        for (const auto& module : m_modules)
            order.push_back(Handle(*module));
        return order;
    }

private:
    ModuleList() {
        // The program's entry has an empty name and goes in first, which puts it at the head of
        // the search order.
        m_modules.push_back(std::make_unique<std::string>());
        m_program = Handle(*m_modules.front());
    }

    // The handle is the address of the string itself, so pass the stored string and not a copy.
    // The const_cast only fits the handle type; nothing here writes through it.
    static HINSTANCE Handle(const std::string& module) {
        return reinterpret_cast<HINSTANCE>(const_cast<std::string*>(&module));
    }

    mutable std::mutex m_mutex;
    // The strings are held by pointer so that growth of the vector moves the pointers and not the
    // strings, whose addresses are the handles. Entries are never removed.
    std::vector<std::unique_ptr<std::string>> m_modules;
    HINSTANCE m_program = nullptr;
};

// Brings a requested kind to the number the Add methods file under. A kind given as text becomes
// 0, which no Add method uses, so its lookup finds nothing; "#5" has already been parsed to 5 and
// works.
WORD TypeNumber(const ResourceName& type) {
    if (!type.IsNumber())
        return 0;
    // The group kinds and their members are one resource here.
    switch (type.Number()) {
    case 1:
        return 12;
    case 3:
        return 14;
    default:
        return type.Number();
    }
}

// These must stay equal to what TypeNumber returns: an entry filed under 1 or 3 could not be
// reached through the untyped Find.
constexpr WORD kCursor = 12;
constexpr WORD kBitmap = 2;
constexpr WORD kIcon = 14;
constexpr WORD kMenu = 4;
constexpr WORD kDialog = 5;
constexpr WORD kString = 6;

bool IsDecimal(const std::string& text) {
    // The limit of five digits keeps std::stoi within range, and the empty check is needed because
    // all_of accepts an empty string. The cast matters because isdigit is undefined for negative
    // char values.
    return !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

} // namespace

HINSTANCE ProgramModule() {
    return ModuleList::Instance().Program();
}

HINSTANCE LibraryModule(const std::string& name) {
    return ModuleList::Instance().Library(name);
}

ResourceName::ResourceName(LPCTSTR name) {
    // The number test must come first, since a small value is not a pointer to readable text. A
    // null name becomes number 0.
    if (IS_INTRESOURCE(name))
        m_number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    else
        SetText(name);
}

ResourceName::ResourceName(const std::string& name) {
    SetText(name);
}

// Exactly one form results: a number with empty text, or text with number 0. IsNumber relies on
// this, so the text must never be left empty for a string name. "#123" becomes 123, while "#70000"
// passes the digit check but exceeds 65535 and stays text. Upper-casing here is what lets the
// defaulted comparisons ignore case.
void ResourceName::SetText(const std::string& name) {
    const std::string digits = name.size() > 1 && name.front() == '#' ? name.substr(1) : std::string();
    if (IsDecimal(digits) && std::stoi(digits) <= 0xFFFF) {
        m_number = static_cast<WORD>(std::stoi(digits));
        return;
    }
    // An empty name still names a string (one no resource carries).
    m_text = name.empty() ? std::string("#") : user::UpperCase(name);
}

// The map and the lock that guards it. Bitmap paths and strings are both held as std::string, so
// only the kind in the key tells them apart.
struct ResourceTable::Store {
    using Entry = std::variant<std::shared_ptr<const DialogTemplate>, std::shared_ptr<const std::string>,
                               std::shared_ptr<const ImageResource>, std::shared_ptr<const MenuTemplate>>;
    using Key = std::tuple<HINSTANCE, WORD, ResourceName>;

    mutable std::mutex mutex;
    std::map<Key, Entry> entries;

    template <class T>
    void Add(HINSTANCE module, WORD type, const ResourceName& name, T value) {
        std::lock_guard lock(mutex);
        // Replacing an entry drops only the table's share of the old object; callers who already
        // found it keep theirs.
        entries[Key{module, type, name}] = std::make_shared<const T>(std::move(value));
    }

    // The shared pointer is copied under the lock, so the result outlives a later replacement or
    // RemoveModule. A value of another type than T gives null instead of an exception.
    template <class T>
    std::shared_ptr<const T> Find(HINSTANCE module, WORD type, const ResourceName& name) const {
        std::lock_guard lock(mutex);
        const auto found = entries.find(Key{module, type, name});
        if (found == entries.end())
            return nullptr;
        const auto* value = std::get_if<std::shared_ptr<const T>>(&found->second);
        return value ? *value : nullptr;
    }

    // Returns a bare address without a share in the object, so it is good only while the entry
    // stays registered and is not replaced.
    const void* Address(HINSTANCE module, WORD type, const ResourceName& name) const {
        std::lock_guard lock(mutex);
        // For strings a number means a block, not a string id, so it can't go through the plain
        // key lookup.
        if (type == kString && name.IsNumber())
            return StringBlock(module, name.Number());
        const auto found = entries.find(Key{module, type, name});
        if (found == entries.end())
            return nullptr;
        return std::visit([](const auto& value) { return static_cast<const void*>(value.get()); },
                          found->second);
    }

    // Strings live in blocks of 16: block b holds ids 16(b - 1) to 16(b - 1) + 15.
    const void* StringBlock(HINSTANCE module, WORD block) const {
        for (const auto& [key, entry] : entries) {
            const auto& [entryModule, type, name] = key;
            if (entryModule == module && type == kString && name.Number() / 16 + 1 == block)
                return std::get<std::shared_ptr<const std::string>>(entry).get();
        }
        return nullptr;
    }
};

ResourceTable& ResourceTable::Instance() {
    static ResourceTable table;
    return table;
}

ResourceTable::ResourceTable() : m_store(std::make_unique<Store>()) {}

// Defined here because destroying the unique_ptr needs the full Store type, which the header only
// declares.
ResourceTable::~ResourceTable() = default;

void ResourceTable::AddDialog(HINSTANCE module, const ResourceName& name, DialogTemplate dialog) {
    m_store->Add(module, kDialog, name, std::move(dialog));
}

void ResourceTable::AddBitmap(HINSTANCE module, const ResourceName& name, std::string path) {
    m_store->Add(module, kBitmap, name, std::move(path));
}

void ResourceTable::AddCursor(HINSTANCE module, const ResourceName& name, ImageResource cursor) {
    m_store->Add(module, kCursor, name, std::move(cursor));
}

void ResourceTable::AddIcon(HINSTANCE module, const ResourceName& name, ImageResource icon) {
    m_store->Add(module, kIcon, name, std::move(icon));
}

void ResourceTable::AddString(HINSTANCE module, UINT id, std::string text) {
    // The id is narrowed to 16 bits, as in FindString, so only ids from 0 to 65535 stay distinct.
    m_store->Add(module, kString, ResourceName(static_cast<int>(id)), std::move(text));
}

void ResourceTable::AddMenu(HINSTANCE module, const ResourceName& name, MenuTemplate menu) {
    m_store->Add(module, kMenu, name, std::move(menu));
}

// Only the resources go: the module keeps its handle and its place in the search order, and can
// register again.
void ResourceTable::RemoveModule(HINSTANCE module) {
    std::lock_guard lock(m_store->mutex);
    std::erase_if(m_store->entries,
                  [module](const auto& entry) { return std::get<0>(entry.first) == module; });
}

std::shared_ptr<const DialogTemplate> ResourceTable::FindDialog(HINSTANCE module,
                                                                const ResourceName& name) const {
    return m_store->Find<DialogTemplate>(module, kDialog, name);
}

std::shared_ptr<const std::string> ResourceTable::FindBitmap(HINSTANCE module,
                                                             const ResourceName& name) const {
    return m_store->Find<std::string>(module, kBitmap, name);
}

std::shared_ptr<const ImageResource> ResourceTable::FindCursor(HINSTANCE module,
                                                               const ResourceName& name) const {
    return m_store->Find<ImageResource>(module, kCursor, name);
}

std::shared_ptr<const ImageResource> ResourceTable::FindIcon(HINSTANCE module,
                                                             const ResourceName& name) const {
    return m_store->Find<ImageResource>(module, kIcon, name);
}

std::shared_ptr<const std::string> ResourceTable::FindString(HINSTANCE module, UINT id) const {
    return m_store->Find<std::string>(module, kString, ResourceName(static_cast<int>(id)));
}

std::shared_ptr<const MenuTemplate> ResourceTable::FindMenu(HINSTANCE module,
                                                            const ResourceName& name) const {
    return m_store->Find<MenuTemplate>(module, kMenu, name);
}

HRSRC ResourceTable::Find(HINSTANCE module, const ResourceName& name, const ResourceName& type) const {
    // Address takes the kind before the name, the reverse of this method's order. The const_cast
    // is there because HRSRC is not a pointer to const.
    return static_cast<HRSRC>(const_cast<void*>(m_store->Address(module, TypeNumber(type), name)));
}

HINSTANCE ResourceTable::FindModule(const ResourceName& name, const ResourceName& type) const {
    // Each module is looked up under its own short lock, so the walk as a whole is not one atomic
    // step.
    for (HINSTANCE module : ModuleList::Instance().SearchOrder())
        if (Find(module, name, type))
            return module;
    return nullptr;
}

} // namespace platform
