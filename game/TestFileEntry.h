#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class TestFileReader;
class TestFileWriter;

// When an entry was made: the local wall-clock time, then the game time as day (0 for none), hour
// and minute.
struct TestFileTimeStamp {
    static constexpr size_t kSize = 9;

    uint8_t yearSince1900 = 0;
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t gameDay = 0;
    uint8_t gameHour = 0;
    uint8_t gameMinute = 0;

    // The wall-clock time now, without game time.
    static TestFileTimeStamp Now();
    // "Mon Dec 14, 2026  17:31:21", followed by " - Day 2, 06:05" when there is a game time.
    std::string Format() const;
};

// One record after the header block of a statistics and recording file.
class TestFileEntry {
public:
    static constexpr int32_t kCommentType = 1;
    static constexpr int32_t kBugType = 2;
    static constexpr int32_t kEventType = 3;
    static constexpr int32_t kScenarioSettingsType = 4;

    virtual ~TestFileEntry() = default;

    // Stops at the first read that fails and answers its code (TestFileReader).
    int Read(TestFileReader& reader);
    void Write(TestFileWriter& writer) const;
    virtual int32_t GetType() const = 0;
    // The text form; a bug entry saves its recording into folder.
    void Print(std::ostream& out, const std::filesystem::path& folder) const;

    const TestFileTimeStamp& GetTimeStamp() const { return m_stamp; }
    void SetTimeStamp(const TestFileTimeStamp& stamp) { m_stamp = stamp; }

    // A new empty entry of a registered type; null for any other.
    static std::unique_ptr<TestFileEntry> Create(int32_t type);

protected:
    virtual int ReadFields(TestFileReader& reader) = 0;
    virtual void WriteFields(TestFileWriter& writer) const = 0;
    virtual void PrintFields(std::ostream& out, const std::filesystem::path& folder) const = 0;

private:
    TestFileTimeStamp m_stamp;
};

class TestFileEntry_Comment : public TestFileEntry {
public:
    explicit TestFileEntry_Comment(std::string comment = {}) : m_comment(std::move(comment)) {}

    int32_t GetType() const override { return kCommentType; }
    const std::string& GetComment() const { return m_comment; }

protected:
    int ReadFields(TestFileReader& reader) override;
    void WriteFields(TestFileWriter& writer) const override;
    void PrintFields(std::ostream& out, const std::filesystem::path& folder) const override;

private:
    std::string m_comment;
};

class TestFileEntry_Bug : public TestFileEntry {
public:
    static constexpr int kMaxRecordingNumber = 10000;

    TestFileEntry_Bug() = default;
    TestFileEntry_Bug(int8_t code, std::string information, std::vector<uint8_t> recording)
        : m_code(code), m_information(std::move(information)), m_recording(std::move(recording)) {}

    int32_t GetType() const override { return kBugType; }
    int8_t GetCode() const { return m_code; }
    const std::string& GetInformation() const { return m_information; }
    const std::vector<uint8_t>& GetRecording() const { return m_recording; }

protected:
    int ReadFields(TestFileReader& reader) override;
    void WriteFields(TestFileWriter& writer) const override;
    void PrintFields(std::ostream& out, const std::filesystem::path& folder) const override;

private:
    // The name the recording was saved under in folder, never over an existing file; empty
    // when every name was taken or none could be created.
    std::string SaveRecording(const std::filesystem::path& folder) const;

    int8_t m_code = 0;
    std::string m_information;
    std::vector<uint8_t> m_recording;
};

class TestFileEntry_Event : public TestFileEntry {
public:
    static constexpr int8_t kNoEvent = 0;
    // The datum names the local side's result: 0 decisive victory .. 4 decisive defeat.
    static constexpr int8_t kScenarioCompleted = 1;
    static constexpr int8_t kScenarioStopped = 2;
    static constexpr int8_t kEditorStarted = 3;
    static constexpr int8_t kEditorStopped = 4;

    TestFileEntry_Event() = default;
    TestFileEntry_Event(int8_t code, int32_t datum) : m_code(code), m_datum(datum) {}

    int32_t GetType() const override { return kEventType; }
    int8_t GetCode() const { return m_code; }
    int32_t GetDatum() const { return m_datum; }

protected:
    int ReadFields(TestFileReader& reader) override;
    void WriteFields(TestFileWriter& writer) const override;
    void PrintFields(std::ostream& out, const std::filesystem::path& folder) const override;

private:
    int8_t m_code = kNoEvent;
    int32_t m_datum = 0;
};

class TestFileEntry_ScenarioSettings : public TestFileEntry {
public:
    static constexpr int32_t kSinglePlayer = 1;

    struct SideSettings {
        std::string name;
        std::string reinforcements;
        std::string supply;
    };

    int32_t GetType() const override { return kScenarioSettingsType; }

    std::string scenarioFile;
    std::string scenarioName;
    std::string weather;
    int32_t gameType = kSinglePlayer;
    std::array<SideSettings, 2> sides;
    // 0 or 1.
    int32_t playedSide = 0;

protected:
    int ReadFields(TestFileReader& reader) override;
    void WriteFields(TestFileWriter& writer) const override;
    void PrintFields(std::ostream& out, const std::filesystem::path& folder) const override;
};
