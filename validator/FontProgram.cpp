#include "validator/FontProgram.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace pelorin::validator {

// The FreeType library and face; the face reads from `bytes`, which therefore lives as long.
struct FontProgram::Face {
    std::string bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

FontProgram::FontProgram(std::unique_ptr<Face> face) : face_(std::move(face)) {}
FontProgram::FontProgram(FontProgram&&) noexcept = default;
FontProgram& FontProgram::operator=(FontProgram&&) noexcept = default;
FontProgram::~FontProgram() = default;

std::optional<FontProgram> FontProgram::read(std::string bytes) {
    if (bytes.empty() || bytes.size() > maximumBytes) {
        return std::nullopt;
    }
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    if (FT_Init_FreeType(&face->library) != 0) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const FT_Byte*>(face->bytes.data());
    if (FT_New_Memory_Face(face->library, data, static_cast<FT_Long>(face->bytes.size()), 0,
                           &face->face) != 0) {
        return std::nullopt;
    }
    return FontProgram(std::move(face));
}

std::vector<std::pair<int, int>> FontProgram::cmapEncodings() const {
    std::vector<std::pair<int, int>> encodings;
    for (FT_Int index = 0; index < face_->face->num_charmaps; ++index) {
        const FT_CharMap map = face_->face->charmaps[index];
        encodings.emplace_back(map->platform_id, map->encoding_id);
    }
    return encodings;
}

} // namespace pelorin::validator
