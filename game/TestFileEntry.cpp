/*
 * Reads, writes and prints the entries of a recording file. Create makes an empty entry for a type
 * code, and Read then fills the time stamp and hands over to the kind's ReadFields; Write goes the
 * same way through WriteFields. The type code is not part of what Read and Write handle, so the
 * caller must deal with it first. The two field methods of a kind must agree on order and types,
 * since the fields carry no tags. Printing a bug entry also creates a file.
 */
#include "game/TestFileEntry.h"

#include "game/TestFileStream.h"

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using EntryFactory = std::function<std::unique_ptr<TestFileEntry>()>;

// Type code to the factory of its kind; grows to twice its size plus two when a code beyond its end
// is registered.
class EntryRegistry {
public:
    EntryRegistry() {
        Register(TestFileEntry::kCommentType, [] { return std::make_unique<TestFileEntry_Comment>(); });
        Register(TestFileEntry::kBugType, [] { return std::make_unique<TestFileEntry_Bug>(); });
        Register(TestFileEntry::kEventType, [] { return std::make_unique<TestFileEntry_Event>(); });
        Register(TestFileEntry::kScenarioSettingsType,
                 [] { return std::make_unique<TestFileEntry_ScenarioSettings>(); });
    }

    // The code must not be negative, since the cast would make it a huge index. Starting empty,
    // code 1 grows the table to 2 slots and code 2 to 6, where 3 and 4 fit as well. Slots without
    // a factory stay empty functions.
    void Register(int32_t type, EntryFactory factory) {
        const auto index = static_cast<size_t>(type);
        while (index >= m_factories.size()) {
            m_factories.resize(m_factories.size() * 2 + 2);
        }
        m_factories[index] = std::move(factory);
    }

    std::unique_ptr<TestFileEntry> Create(int32_t type) const {
        // The last test catches the gaps, such as code 0, which lie inside the table but have no
        // factory; calling an empty function would throw.
        if (type < 0 || static_cast<size_t>(type) >= m_factories.size() || !m_factories[type]) {
            return nullptr;
        }
        return m_factories[static_cast<size_t>(type)]();
    }

private:
    std::vector<EntryFactory> m_factories;
};

const char* ResultName(int32_t level) {
    static constexpr const char* kNames[] = {"Decisive Victory", "Marginal Victory", "Draw",
                                             "Marginal Defeat", "Decisive Defeat"};
    // The level may come straight from a file, so one outside the table gets a text instead of
    // reading past the names. Level 1 is "Marginal Victory".
    return level >= 0 && level < 5 ? kNames[level] : "unknown result";
}

// Runs reads in turn until one fails; answers the first failure's code.
class ReadChain {
public:
    explicit ReadChain(TestFileReader& reader) : m_reader(reader) {}

    ReadChain& String(std::string& text) {
        return Step([&] { return m_reader.ReadString(text); });
    }
    ReadChain& Int32(int32_t& value) {
        return Step([&] { return m_reader.ReadInt32(value); });
    }
    ReadChain& Byte(int8_t& value) {
        return Step([&] { return m_reader.ReadByte(value); });
    }
    ReadChain& Bytes(void* buffer, size_t length) {
        return Step([&] { return m_reader.Read(buffer, length); });
    }
    int Code() const { return m_code; }

private:
    template <typename ReadOne>
    ReadChain& Step(ReadOne read) {
        // After a failure the remaining reads are skipped: their targets keep their old values,
        // and the code of the first failure stays.
        if (m_code == TestFileReader::kOk) {
            m_code = read();
        }
        return *this;
    }

    TestFileReader& m_reader;
    int m_code = TestFileReader::kOk;
};

} // namespace

TestFileTimeStamp TestFileTimeStamp::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The _r form fills the caller's own struct, so other threads converting times cannot
    // overwrite it.
    localtime_r(&now, &local);
    TestFileTimeStamp stamp;
    // tm_year already counts from 1900, so 2026 is stored as 126 and the byte lasts until 2155.
    // tm_mon counts from 0, hence the one added below.
    stamp.yearSince1900 = static_cast<uint8_t>(local.tm_year);
    stamp.month = static_cast<uint8_t>(local.tm_mon + 1);
    stamp.day = static_cast<uint8_t>(local.tm_mday);
    stamp.hour = static_cast<uint8_t>(local.tm_hour);
    stamp.minute = static_cast<uint8_t>(local.tm_min);
    stamp.second = static_cast<uint8_t>(local.tm_sec);
    return stamp;
}

std::string TestFileTimeStamp::Format() const {
    std::tm local{};
    local.tm_year = yearSince1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime find out whether daylight saving time applies. A fixed 0 would move a summer
    // time by an hour.
    local.tm_isdst = -1;
    std::mktime(&local); // fills in the weekday
    char wallClock[64] = {};
    std::strftime(wallClock, sizeof wallClock, "%a %b %d, %Y  %H:%M:%S", &local);
    if (gameDay == 0) {
        return wallClock;
    }
    char text[96] = {};
    // Day 2 at 6:05 is appended as " - Day 2, 06:05".
    std::snprintf(text, sizeof text, "%s - Day %d, %02d:%02d", wallClock, gameDay, gameHour, gameMinute);
    return text;
}

std::unique_ptr<TestFileEntry> TestFileEntry::Create(int32_t type) {
    // Built on the first call and constant afterwards, so later calls can share it without a lock.
    static const EntryRegistry registry;
    return registry.Create(type);
}

int TestFileEntry::Read(TestFileReader& reader) {
    uint8_t bytes[TestFileTimeStamp::kSize] = {};
    // The stamp is read into a buffer first, so a failure here leaves m_stamp alone. A later
    // failure in ReadFields can leave the entry partly filled, so it is usable only after kOk.
    if (const int code = reader.Read(bytes, sizeof bytes); code != TestFileReader::kOk) {
        return code;
    }
    // The order must match the byte list in Write.
    m_stamp = {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8]};
    return ReadFields(reader);
}

void TestFileEntry::Write(TestFileWriter& writer) const {
    // Listing the bytes one by one keeps the file layout independent of how the struct is laid out
    // in memory.
    const uint8_t bytes[TestFileTimeStamp::kSize] = {
        m_stamp.yearSince1900, m_stamp.month,   m_stamp.day,      m_stamp.hour,      m_stamp.minute,
        m_stamp.second,        m_stamp.gameDay, m_stamp.gameHour, m_stamp.gameMinute};
    writer.Write(bytes, sizeof bytes);
    WriteFields(writer);
}

void TestFileEntry::Print(std::ostream& out, const std::filesystem::path& folder) const {
    out << m_stamp.Format() << ": ";
    PrintFields(out, folder);
}

int TestFileEntry_Comment::ReadFields(TestFileReader& reader) {
    return reader.ReadString(m_comment);
}

void TestFileEntry_Comment::WriteFields(TestFileWriter& writer) const {
    writer.WriteString(m_comment);
}

void TestFileEntry_Comment::PrintFields(std::ostream& out, const std::filesystem::path&) const {
    out << "User comment:\n\n" << m_comment << "\n";
}

int TestFileEntry_Bug::ReadFields(TestFileReader& reader) {
    int32_t size = 0;
    ReadChain chain(reader);
    if (const int code = chain.Byte(m_code).String(m_information).Int32(size).Code();
        code != TestFileReader::kOk) {
        return code;
    }
    // Checked before the cast, which would turn a negative size into a huge one.
    if (size < 0) {
        return TestFileReader::kBadData;
    }
    // The buffer must have its full length before the read fills it. Size 0 leaves an empty
    // recording, which PrintFields reports as not available.
    m_recording.assign(static_cast<size_t>(size), 0);
    return reader.Read(m_recording.data(), m_recording.size());
}

void TestFileEntry_Bug::WriteFields(TestFileWriter& writer) const {
    writer.WriteByte(m_code);
    writer.WriteString(m_information);
    writer.WriteInt32(static_cast<int32_t>(m_recording.size()));
    writer.Write(m_recording.data(), m_recording.size());
}

void TestFileEntry_Bug::PrintFields(std::ostream& out, const std::filesystem::path& folder) const {
    // The cast matters because a stream prints an int8_t as a character: code 65 would appear as
    // "A".
    out << "\nBug: " << static_cast<int>(m_code) << ".\n"
        << "Info: " << m_information << "\n\n";
    if (m_recording.empty()) {
        out << "No recording available.\n\n";
        return;
    }
    const std::string name = SaveRecording(folder);
    if (name.empty()) {
        out << "Unable to write recording to a file.\n";
    } else {
        out << "Recording saved as \"" << name << "\".\n";
    }
}

std::string TestFileEntry_Bug::SaveRecording(const std::filesystem::path& folder) const {
    // Takes the first number whose file can be created. Numbers are padded to three digits but may
    // grow longer: 7 gives #007 and 1000 gives #1000.
    for (int number = 1; number <= kMaxRecordingNumber; ++number) {
        char name[64] = {};
        std::snprintf(name, sizeof name, "beta test recording #%03d.crr", number);
        // "x": never over a file that exists, even one made since the name was looked at.
        std::FILE* file = std::fopen((folder / name).string().c_str(), "wbx");
        // Any failure to open moves on to the next number, not just a taken name, so a missing
        // folder runs through all numbers and ends with the empty name.
        if (file == nullptr) {
            continue;
        }
        std::fwrite(m_recording.data(), 1, m_recording.size(), file);
        std::fclose(file);
        return name;
    }
    return {};
}

int TestFileEntry_Event::ReadFields(TestFileReader& reader) {
    // The temporary chain lives until the end of the statement, so Code() still sees the outcome
    // of both reads.
    return ReadChain(reader).Byte(m_code).Int32(m_datum).Code();
}

void TestFileEntry_Event::WriteFields(TestFileWriter& writer) const {
    writer.WriteByte(m_code);
    writer.WriteInt32(m_datum);
}

void TestFileEntry_Event::PrintFields(std::ostream& out, const std::filesystem::path&) const {
    switch (m_code) {
    case kNoEvent:
        out << "No event(?)\n";
        break;
    // Only this event gives the datum a meaning, as the index of a result. The other named events
    // leave it out, and unknown codes print it raw.
    case kScenarioCompleted:
        out << "Scenario completed with a " << ResultName(m_datum) << "\n";
        break;
    case kScenarioStopped:
        out << "Scenario stopped.\n";
        break;
    case kEditorStarted:
        out << "Plotwright started.\n";
        break;
    case kEditorStopped:
        out << "Plotwright stopped.\n";
        break;
    default:
        out << "Event code: " << static_cast<int>(m_code) << "    Data1: " << m_datum << "\n";
        break;
    }
}

int TestFileEntry_ScenarioSettings::ReadFields(TestFileReader& reader) {
    ReadChain chain(reader);
    chain.String(scenarioFile).String(scenarioName).String(weather).Int32(gameType);
    // The loop needs no checks of its own: once a read has failed, the chain passes over the rest,
    // and Code() reports that failure at the end.
    for (SideSettings& side : sides) {
        chain.String(side.name).String(side.reinforcements).String(side.supply);
    }
    return chain.Int32(playedSide).Code();
}

void TestFileEntry_ScenarioSettings::WriteFields(TestFileWriter& writer) const {
    writer.WriteString(scenarioFile);
    writer.WriteString(scenarioName);
    writer.WriteString(weather);
    writer.WriteInt32(gameType);
    // Both sides are written without a count, so the file format depends on the array holding
    // exactly two.
    for (const SideSettings& side : sides) {
        writer.WriteString(side.name);
        writer.WriteString(side.reinforcements);
        writer.WriteString(side.supply);
    }
    writer.WriteInt32(playedSide);
}

void TestFileEntry_ScenarioSettings::PrintFields(std::ostream& out, const std::filesystem::path&) const {
    // playedSide may come from a file unchecked, so anything but 1 falls back to the first side: 7
    // picks sides[0] instead of indexing past the array.
    const SideSettings& played = sides[playedSide == 1 ? 1 : 0];
    out << "Scenario Settings:\n"
        << "   Type of game: " << (gameType == kSinglePlayer ? "single player" : "multiplayer") << "\n"
        << "   Scenario File: " << scenarioFile << "\n"
        << "   Scenario Name: " << scenarioName << "\n"
        << "   Weather Setting: " << weather << "\n"
        << "   Played as: " << played.name << "\n";
    for (const SideSettings& side : sides) {
        out << "   " << side.name << " options:\n"
            << "      Reinforcements: " << side.reinforcements << "\n"
            << "      Supply: " << side.supply << "\n";
    }
}
