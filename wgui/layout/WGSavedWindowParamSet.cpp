/*
 * Owns one layout record per window id and carries the set to and from a file. Each entry's id is
 * read first and decides whether a record follows or the file ends. Loading and saving both stop
 * at the first failure, leaving what was done until then. GetParamsFromWindow captures a window
 * into the set, and LoadParamsForWindow applies a record to one.
 */
#include "wgui/layout/WGSavedWindowParamSet.h"

#include "wgui/layout/WGLayoutStream.h"

#include <utility>

WGSavedWindowParamSet::WGSavedWindowParamSet() = default;

WGSavedWindowParamSet::~WGSavedWindowParamSet() = default;

WGSavedWindowParamSet::WGSavedWindowParamSet(const WGSavedWindowParamSet& other) {
    *this = other;
}

WGSavedWindowParamSet& WGSavedWindowParamSet::operator=(const WGSavedWindowParamSet& other) {
    // Without this test Clear would empty the source as well.
    if (this == &other)
        return *this;
    Clear();
    for (const auto& [id, record] : other.m_records)
        m_records.emplace(id, std::make_unique<WGSavedWindowParams>(*record));
    return *this;
}

void WGSavedWindowParamSet::Clear() {
    m_records.clear();
}

bool WGSavedWindowParamSet::Load(FILE* file) {
    std::int32_t id = 0;
    if (!WGLayoutStream::ReadInt32(file, &id))
        return false;
    // The end mark 0xFFFFFFFE is read as the signed value -2, hence the cast before comparing.
    while (static_cast<UINT>(id) != kEndOfFile) {
        auto record = std::make_unique<WGSavedWindowParams>();
        if (!record->LoadParams(file))
            return false;
        // Stored only once it is read in full, so a damaged entry leaves an earlier record of the
        // same id in place.
        m_records[static_cast<UINT>(id)] = std::move(record);
        if (!WGLayoutStream::ReadInt32(file, &id))
            return false;
    }
    return true;
}

bool WGSavedWindowParamSet::Load(const char* path) {
    return WGLayoutStream::WithFile(path, "rb", [this](FILE* file) { return Load(file); });
}

bool WGSavedWindowParamSet::Save(FILE* file) const {
    for (const auto& [id, record] : m_records) {
        if (id == kEndOfFile)
            return false;
        WGLayoutStream::WriteInt32(file, static_cast<std::int32_t>(id));
        if (!record->SaveParams(file))
            return false;
    }
    WGLayoutStream::WriteInt32(file, static_cast<std::int32_t>(kEndOfFile));
    // The stream's error flag stays set, so this also covers the ids and the end mark, whose
    // writes return nothing.
    return !std::ferror(file);
}

bool WGSavedWindowParamSet::Save(const char* path) const {
    return WGLayoutStream::WithFile(path, "wb", [this](FILE* file) { return Save(file); });
}

void WGSavedWindowParamSet::GetParamsFromWindow(UINT id, CWnd* window) {
    // A new id gets a null pointer here, which must be filled at once because saving and copying
    // dereference every record.
    std::unique_ptr<WGSavedWindowParams>& record = m_records[id];
    if (!record)
        record = std::make_unique<WGSavedWindowParams>();
    record->GetParamsFromWindow(window);
}

bool WGSavedWindowParamSet::LoadParamsForWindow(UINT id, CWnd* window) const {
    const WGSavedWindowParams* record = Find(id);
    if (!record)
        return false;
    record->SetParamsToWindow(window);
    return true;
}

const WGSavedWindowParams* WGSavedWindowParamSet::Find(UINT id) const {
    const auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : found->second.get();
}

WGSavedWindowParams* WGSavedWindowParamSet::Find(UINT id) {
    // as_const picks the const overload; without it this function would call itself endlessly.
    return const_cast<WGSavedWindowParams*>(std::as_const(*this).Find(id));
}
