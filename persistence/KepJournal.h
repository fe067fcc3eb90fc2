#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KepFileStream;

// The rollback journal of a commit, kept beside the database as "<database>-journal": the bytes
// of the database file that the commit overwrites, as they were, and the file's length before it.
// It is written and made durable before the database is touched and removed once the database
// holds the new state durably, so while it exists it undoes the commit. A checksum tells a
// complete journal from one that a crash cut short (which never undid anything: the database was
// not touched yet); the database's header as it was, recorded first, and a check of the journal's
// header against it tell a journal that a save of the database wrote from one changed since or
// written for another.
class KepJournal {
public:
    enum class State {
        kNone,
        // Cut short by a crash before its commit touched the file.
        kIncomplete,
        kComplete,
        // Whole, but not what a save of the file wrote: a header that fails its check, or a record
        // of what no commit of the file could have done. Damaged or forged.
        kImplausible,
    };

    explicit KepJournal(const std::string& databasePath);

    static std::string PathFor(const std::string& databasePath) { return databasePath + "-journal"; }
    const std::string& GetPath() const { return m_path; }

    // Records original bytes; adjacent ones make one record. The first must be the database's
    // header.
    void Add(int64_t offset, const uint8_t* bytes, size_t length);
    // Writes the journal and makes it and its name durable.
    bool Write(int64_t databaseSize, int32_t saveCounterBefore, int32_t saveCounterAfter);
    // Puts the recorded bytes and length back into the database and makes them durable.
    bool RollBack(KepFileStream& database) const;
    bool Remove() const;

    // What the journal file beside a database of databaseSize bytes holds; when whole, the save
    // counters it was written between.
    State Inspect(int64_t databaseSize, int32_t& saveCounterBefore, int32_t& saveCounterAfter) const;
    // Undoes a commit from the journal file, reading it piece by piece.
    bool RollBackFromFile(KepFileStream& database) const;

private:
    struct Record {
        int64_t offset;
        size_t position;
        size_t length;
    };

    std::string m_path;
    std::vector<Record> m_records;
    std::vector<uint8_t> m_bytes;
    int64_t m_databaseSize = 0;
};
