/*
 * Maps font descriptions to opened faces through two caches. Realise reduces a description to a
 * lower-case name, a size and a pitch, and looks that request up; on a miss Open asks the matcher
 * for a file and then looks for a face of that file and size. One mutex covers both caches, the
 * matcher and, since it is handed to each face, later FreeType calls.
 */
#include "platform/graphics/FontLibrary.h"

#include "platform/graphics/GdiText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace gdi {

namespace {

// 12 points at 96 dots per inch, for a description that leaves the height to the font mapper.
constexpr int kDefaultCharacterHeight = 16;
// lfPitchAndFamily's low bits: DEFAULT_PITCH, FIXED_PITCH or VARIABLE_PITCH.
constexpr BYTE kPitchBits = 0x03;

void* Allocate(FT_Memory, long size) {
    return std::malloc(static_cast<size_t>(size));
}

void Free(FT_Memory, void* block) {
    std::free(block);
}

void* Reallocate(FT_Memory, long, long size, void* block) {
    return std::realloc(block, static_cast<size_t>(size));
}

// The FreeType library keeps a pointer to this record, so it must outlive the library.
FT_MemoryRec_ g_memory{nullptr, Allocate, Free, Reallocate};

// A library of the default modules with their built-in settings: unlike FT_Init_FreeType this reads
// no FREETYPE_PROPERTIES from the environment, which could change hinting and so the pixels.
FT_Library NewLibrary() {
    FT_Library library = nullptr;
    if (FT_New_Library(&g_memory, &library) != 0)
        return nullptr;
    FT_Add_Default_Modules(library);
    return library;
}

int Limited(std::int64_t pixels) {
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kMaxFontPixels));
}

// strnlen stops at the array's end, as a name filling all LF_FACESIZE characters has no
// terminator. Lower case lets "Arial" and "ARIAL" share one request.
std::string LowerCaseFace(const LOGFONT& description) {
    std::string face(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE));
    std::ranges::transform(face, face.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return face;
}

} // namespace

void FontLibrary::LibraryDeleter::operator()(FT_LibraryRec_* library) const {
    FT_Done_Library(library);
}

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_library(NewLibrary()) {}

// Members are destroyed in reverse order of declaration, so the faces go before m_library;
// FT_Done_Library would otherwise free them first.
FontLibrary::~FontLibrary() = default;

FaceSize FontLibrary::SizeOf(const LOGFONT& description) {
    FaceSize size;
    const std::int64_t height = description.lfHeight;
    // The sign survives the limits because it tells cell height from em height: 0 becomes -16, 20
    // stays 20 and -5000 becomes -1000. In 64 bits the negation cannot overflow.
    size.height = height == 0 ? -kDefaultCharacterHeight : height > 0 ? Limited(height) : -Limited(-height);
    size.width = description.lfWidth == 0 ? 0 : Limited(std::abs(std::int64_t{description.lfWidth}));
    size.bold = description.lfWeight >= FW_SEMIBOLD;
    size.italic = description.lfItalic != 0;
    return size;
}

const FontFace* FontLibrary::Realise(const LOGFONT& description) {
    Request request{LowerCaseFace(description), SizeOf(description),
                    (description.lfPitchAndFamily & kPitchBits) == FIXED_PITCH};
    // Held through Open as well, because the matcher may not run on two threads at once and
    // FontFace::Open expects the lock to be taken.
    const std::lock_guard lock(m_lock);
    const auto known = m_realised.find(request);
    if (known != m_realised.end())
        return known->second;
    const FontFace* face = Open(request);
    // A null result is remembered too, so a description that found no font is not searched for
    // again.
    m_realised.emplace(std::move(request), face);
    return face;
}

const FontFace* FontLibrary::Open(const Request& request) {
    if (!m_library)
        return nullptr;
    const std::optional<FaceFile> file = m_matcher.Match(
        FaceRequest{request.face, request.size.bold, request.size.italic, request.fixedPitch});
    if (!file)
        return nullptr;
    // The key includes the family class and width share, so System and Tahoma get separate faces
    // even from one file at one size.
    std::unique_ptr<FontFace>& face = m_faces[{*file, request.size}];
    if (!face)
        face = FontFace::Open(m_library.get(), m_lock, *file, request.size);
    return face.get();
}

} // namespace gdi
