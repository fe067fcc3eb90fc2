#pragma once

#include <cstdint>
#include <string>

class CKepDatabase;
class CKepPersistent;

// Expects an object read back from a file to hold every stored field of the object written:
// texts, figures, records, lists and the object IDs its references name.
void ExpectSameObject(const CKepPersistent& written, const CKepPersistent& read);

// Expects the second database to hold every establishment object, image and blob of the first
// under the same identity, with the same fields.
void ExpectSameObjects(CKepDatabase& written, CKepDatabase& read);

// Writes the database to a file in the folder and opens the file into the second database.
void SaveAndReopen(CKepDatabase& database, const std::string& path, CKepDatabase& reopened,
                   int32_t dataVersion = 48);
