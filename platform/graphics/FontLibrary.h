#pragma once

// The process's fonts: the FreeType library, the face matcher and every face realised so far. Font
// descriptions that ask for the same face share one realisation, and realisations that come to the
// same file and size share one FontFace and its glyphs. Faces stay until the process ends: a
// program uses a handful. Safe to use from several threads.

#include "platform/graphics/FaceMatcher.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/Gdi.h"

#include <compare>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

struct FT_LibraryRec_;

namespace gdi {

class FontLibrary {
public:
    static FontLibrary& Instance();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face a description draws with (underline and strike-out are drawn apart from it); null when
    // no font can be had. The face lives until the process ends.
    const FontFace* Realise(const LOGFONT& description);

    // The size a description asks for, with the default size and the limits applied.
    static FaceSize SizeOf(const LOGFONT& description);

private:
    struct LibraryDeleter {
        void operator()(FT_LibraryRec_* library) const;
    };
    struct Request {
        std::string face;
        FaceSize size;
        bool fixedPitch = false;

        auto operator<=>(const Request&) const = default;
    };

    FontLibrary();
    const FontFace* Open(const Request& request);

    std::mutex m_lock;
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> m_library;
    FaceMatcher m_matcher;
    std::map<std::pair<FaceFile, FaceSize>, std::unique_ptr<FontFace>> m_faces;
    std::map<Request, const FontFace*> m_realised;
};

} // namespace gdi
