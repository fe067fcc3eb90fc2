#pragma once

#include "foundation/KSNameTable.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CKepDatabase;
template <class T>
class CKepIDPtr;
class CKepPersistent;
class EstabEquipment;
class EstabForce;
class EstabFormationEffects;
class EstabNation;
class EstabService;
class EstabSide;
template <class T>
class EstabQuantityLines;

// Opens an establishment file and checks it before the game relies on it. Errors are what the
// game cannot work with: objects that cannot be read, codes outside their tables, negative counts,
// a force template that contains itself. Warnings are what the game has a fallback for: a
// reference to an object the file does not hold reads as not set, a formation-effects record of
// an unknown type is ignored.
class EstabValidator {
public:
    explicit EstabValidator(CKepDatabase& database) : m_database(database) {}

    // Opens the file read-only and checks it; false when it cannot be opened or has errors.
    bool Open(const std::string& path);
    // Loads and checks every establishment object of the open database; false when it has errors.
    bool Check();

    const std::vector<std::string>& GetErrors() const { return m_errors; }
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

private:
    void CheckClass(int32_t classID);
    void CheckObject(const CKepPersistent& object);
    void CheckSide(const EstabSide& side);
    void CheckNation(const EstabNation& nation);
    void CheckService(const EstabService& service);
    void CheckForce(const EstabForce& force);
    void CheckCapabilities(const EstabForce& force);
    void CheckSubForceCycle(const EstabForce& force);
    void CheckEquipment(const EstabEquipment& equipment);
    void CheckFormationEffects(const EstabFormationEffects& effects);
    void CheckFormationTypesPresent();

    // Warns of a reference that is set but names nothing of its kind in the file.
    template <class T>
    void CheckLink(const CKepPersistent& owner, const std::string& what, const CKepIDPtr<T>& link);
    template <class List>
    void CheckChildren(const CKepPersistent& owner, const char* what, const List& children);
    template <class T>
    void CheckLines(const CKepPersistent& owner, const char* what, const EstabQuantityLines<T>& lines);
    template <size_t N>
    void CheckCode(const CKepPersistent& owner, const std::string& what, int32_t code,
                   const KSNameTable<N>& names);
    void CheckNotNegative(const CKepPersistent& owner, const char* what, int32_t value);

    void Error(const CKepPersistent& object, const std::string& text);
    void Warning(const CKepPersistent& object, const std::string& text);

    CKepDatabase& m_database;
    std::set<int32_t> m_formationTypes;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
};
