/*
 * Turns the version header between its fields and a little-endian byte block, keeps that block as
 * a meta-data blob, and decides from the flags and builds whether this program may play the
 * scenario. Read and ToBytes must name the same fields in the same order, because nothing in the
 * block marks where a field starts. CheckPlayable only tells that a header was found and parsed.
 * IsPlayable judges the fields as they stand, so it needs a successful CheckPlayable or Read
 * first, or it judges the defaults.
 */
#include "game/ScenarioVersion.h"

#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepTextFilter.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads little-endian fields from the front of a block, failing once a field would pass its end.
class HeaderReader {
public:
    HeaderReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool Int32(int32_t& value) {
        // The subtraction cannot wrap, because m_at moves only after a check that the bytes are
        // there. With 10 bytes and m_at at 8, 2 are left and the read fails without moving.
        if (m_size - m_at < 4) {
            return false;
        }
        uint32_t bits = 0;
        // Shifting byte by byte makes the result independent of the machine's byte order: 2E 00 00
        // 00 gives 46. The bits gather in an unsigned value so that a high top byte does not shift
        // into a sign bit.
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<uint32_t>(m_bytes[m_at + i]) << (8 * i);
        }
        m_at += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Version(ProgramVersion& version) {
        return Int32(version.major) && Int32(version.minor) && Int32(version.build);
    }
    // A text is a length word and that many bytes, without a terminator. A negative length is
    // refused before the cast, which would turn it into a huge size. The longest text accepted is
    // 1048575 bytes, one less than kMaxTextLength. After a failure the reader may already stand
    // behind the length word, so the caller has to give up.
    bool Text(std::string& text) {
        int32_t length = 0;
        if (!Int32(length) || length < 0 || length >= ScenarioVersion::kMaxTextLength ||
            static_cast<size_t>(length) > BytesLeft()) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(m_bytes + m_at), static_cast<size_t>(length));
        m_at += static_cast<size_t>(length);
        return true;
    }
    size_t BytesLeft() const { return m_size - m_at; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
};

class HeaderWriter {
public:
    // The mirror of HeaderReader::Int32: 46 becomes 2E 00 00 00, and -1 becomes four FF bytes.
    void Int32(int32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        }
    }
    void Version(const ProgramVersion& version) {
        Int32(version.major);
        Int32(version.minor);
        Int32(version.build);
    }
    void Text(const std::string& text) {
        Int32(static_cast<int32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Changes the text in place; without an installed filter it stays as it is.
void FilterOnRead(std::string& text) {
    if (CKepTextFilter* filter = GetTextFilter()) {
        filter->FilterOnRead(text);
    }
}

void FilterOnWrite(std::string& text) {
    if (CKepTextFilter* filter = GetTextFilter()) {
        filter->FilterOnWrite(text);
    }
}

} // namespace

std::string ProgramVersion::Format() const {
    // Three numbers of at most 11 characters, two dots and the terminator take 36 bytes, so the
    // text is never cut.
    char text[48] = {};
    std::snprintf(text, sizeof text, "%d.%d.%d", major, minor, build);
    return text;
}

bool ScenarioVersion::CheckPlayable(CKepDatabase& database) {
    CKepBlob* blob = database.GetMetaData(kMetaDataKey);
    // The size is signed, so a negative one is refused before the cast makes it a huge length.
    return blob != nullptr && blob->GetSize() >= 0 &&
           Read(blob->GetData(), static_cast<size_t>(blob->GetSize()));
}

bool ScenarioVersion::Read(const uint8_t* bytes, size_t size) {
    HeaderReader reader(bytes, size);
    // Parsing fills a local that replaces this object only at the end, so a failed read leaves the
    // old header whole.
    ScenarioVersion read;
    if (!reader.Int32(read.headerFormat) || !reader.Version(read.required) || !reader.Version(read.writer) ||
        !reader.Int32(read.flags) || !reader.Text(read.firstText) || !reader.Text(read.secondText) ||
        !reader.Int32(read.value)) {
        return false;
    }
    FilterOnRead(read.firstText);
    FilterOnRead(read.secondText);
    read.texts.clear();
    // A block of format 1 ends with value, and its texts stay empty. Bytes after the last field
    // are ignored.
    if (read.headerFormat >= 2) {
        int32_t count = 0;
        // Every text needs at least its length word.
        if (!reader.Int32(count) || count < 0 || static_cast<size_t>(count) > reader.BytesLeft() / 4) {
            return false;
        }
        // The count is already bounded by the bytes left, so a damaged one cannot ask for a huge
        // allocation: 20 bytes left admit at most 5 texts.
        read.texts.resize(static_cast<size_t>(count));
        for (std::string& text : read.texts) {
            if (!reader.Text(text)) {
                return false;
            }
        }
    }
    *this = std::move(read);
    return true;
}

std::vector<uint8_t> ScenarioVersion::ToBytes() const {
    HeaderWriter writer;
    writer.Int32(headerFormat);
    writer.Version(required);
    // The local writer hides the member of the same name, hence this->.
    writer.Version(this->writer);
    writer.Int32(flags);
    // The filter edits in place and this method is const, so it works on copies. It must run
    // before the texts are written, since each length word has to count the filtered bytes.
    std::string first = firstText;
    std::string second = secondText;
    FilterOnWrite(first);
    FilterOnWrite(second);
    writer.Text(first);
    writer.Text(second);
    writer.Int32(value);
    if (headerFormat >= 2) {
        writer.Int32(static_cast<int32_t>(texts.size()));
        for (const std::string& text : texts) {
            writer.Text(text);
        }
    }
    // Bytes() answers a reference, so without the move the whole block would be copied.
    return std::move(writer.Bytes());
}

void ScenarioVersion::Write(CKepDatabase& database) const {
    const std::vector<uint8_t> bytes = ToBytes();
    CKepBlob blob;
    // The blob must have its full size before Lock hands out the buffer to copy into. The block is
    // never empty: its fixed fields and two length words alone take 44 bytes.
    blob.Resize(static_cast<int32_t>(bytes.size()));
    std::memcpy(blob.Lock(), bytes.data(), bytes.size());
    blob.Unlock();
    database.SetMetaData(kMetaDataKey, blob);
}

bool ScenarioVersion::IsPlayable(std::string& message) const {
    // The first test that fails chooses the message, so a file without the flag gets this one
    // whatever its builds are.
    if ((flags & kPlayableFlag) == 0) {
        message = "Sorry, this version of Corvane Ridge cannot play this scenario.";
        return false;
    }
    // Writer build 40 is refused and 41 passes; major and minor play no part.
    if (writer.build < kOldestWriterBuild) {
        message = "Sorry, this scenario is too old to be played in this version of Corvane Ridge.";
        return false;
    }
    // Required build 46 is playable and 47 is not. Major and minor show up only in the message, as
    // in "1.2.47".
    if (required.build < kFirstUnplayableBuild) {
        return true;
    }
    message =
        "Sorry, this scenario requires version " + required.Format() + " or later of Corvane Ridge to play.";
    return false;
}
