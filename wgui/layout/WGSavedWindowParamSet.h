#pragma once

// The saved window layouts of a program, one record per window id (a dialog template's resource id),
// kept and written in ascending id order. The layout file is a sequence of entries, each a 32-bit id
// followed by its record, ended by the id -2; the program reads it once at start-up and registers
// the set with the control replacement only when it was read completely.

#include "wgui/layout/WGSavedWindowParams.h"

#include <map>
#include <memory>

class WGUI_API WGSavedWindowParamSet {
public:
    // Ends the file; no record can be stored under it.
    static constexpr UINT kEndOfFile = 0xFFFFFFFEu;

    WGSavedWindowParamSet();
    ~WGSavedWindowParamSet();
    WGSavedWindowParamSet(const WGSavedWindowParamSet& other);
    WGSavedWindowParamSet& operator=(const WGSavedWindowParamSet& other);

    // Deletes every record.
    void Clear();
    void Create() { Clear(); }

    // Reads entries up to the end mark into the set, a record replacing one of the same id. False
    // for a short, damaged or unterminated file; the records read before the fault stay.
    bool Load(FILE* file);
    bool Load(const char* path);
    // False as soon as a record cannot be written, and for a record stored under kEndOfFile, which
    // no reader could find again.
    bool Save(FILE* file) const;
    bool Save(const char* path) const;

    void GetParamsFromWindow(UINT id, CWnd* window);
    // False, changing nothing, when the set has no record for the id.
    bool LoadParamsForWindow(UINT id, CWnd* window) const;

    // Null when the set has no record for the id.
    const WGSavedWindowParams* Find(UINT id) const;
    WGSavedWindowParams* Find(UINT id);
    std::size_t GetCount() const { return m_records.size(); }

private:
    std::map<UINT, std::unique_ptr<WGSavedWindowParams>> m_records;
};
