#include "validator/FontProgram.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_CID_H
#include FT_TRUETYPE_TABLES_H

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

namespace {

// Whether the charmap is a subtable of the program's 'cmap' table: FreeType adds a Unicode
// charmap of its own, made from the glyph names, to a TrueType program without one, and that
// one has no subtable format.
bool isCmapSubtable(FT_CharMap map) {
    return FT_Get_CMap_Format(map) >= 0;
}

} // namespace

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
        if (isCmapSubtable(map)) {
            encodings.emplace_back(map->platform_id, map->encoding_id);
        }
    }
    return encodings;
}

std::optional<unsigned> FontProgram::glyphOfCode(int platform, int encoding,
                                                 std::uint32_t code) const {
    FT_Face face = face_->face;
    for (FT_Int index = 0; index < face->num_charmaps; ++index) {
        const FT_CharMap map = face->charmaps[index];
        bool builtIn = std::pair(platform, encoding) == builtInEncoding &&
                       (map->encoding == FT_ENCODING_ADOBE_STANDARD ||
                        map->encoding == FT_ENCODING_ADOBE_CUSTOM ||
                        map->encoding == FT_ENCODING_ADOBE_EXPERT);
        bool subtable =
            isCmapSubtable(map) && map->platform_id == platform && map->encoding_id == encoding;
        if (builtIn || subtable) {
            if (FT_Set_Charmap(face, map) != 0) {
                return std::nullopt;
            }
            return FT_Get_Char_Index(face, code);
        }
    }
    return std::nullopt;
}

unsigned FontProgram::glyphOfUnicode(std::uint32_t unicode) const {
    if (FT_Select_Charmap(face_->face, FT_ENCODING_UNICODE) != 0) {
        return 0;
    }
    return FT_Get_Char_Index(face_->face, unicode);
}

unsigned FontProgram::glyphOfName(const std::string& name) const {
    if (!FT_HAS_GLYPH_NAMES(face_->face)) {
        return 0;
    }
    return FT_Get_Name_Index(face_->face, name.c_str());
}

bool FontProgram::isCidKeyed() const {
    FT_Bool cidKeyed = 0;
    return FT_Get_CID_Is_Internally_CID_Keyed(face_->face, &cidKeyed) == 0 && cidKeyed;
}

bool FontProgram::hasGlyph(unsigned glyph) const {
    return width(glyph).has_value();
}

std::optional<double> FontProgram::width(unsigned glyph) const {
    FT_Face face = face_->face;
    // For a CID-keyed program FreeType counts glyphs up to its highest CID.
    if (glyph >= glyphCount()) {
        return std::nullopt;
    }
    FT_Fixed advance = 0;
    if (face->units_per_EM == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
        return std::nullopt;
    }
    return static_cast<double>(advance) * 1000.0 / face->units_per_EM;
}

bool FontProgram::drawsOutline(unsigned glyph) const {
    FT_Face face = face_->face;
    return glyph < glyphCount() &&
           FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
           face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
}

unsigned FontProgram::glyphCount() const {
    return static_cast<unsigned>(face_->face->num_glyphs);
}

std::optional<std::string> FontProgram::glyphName(unsigned glyph) const {
    FT_Face face = face_->face;
    char name[256];
    if (!FT_HAS_GLYPH_NAMES(face) || isCidKeyed() || glyph >= glyphCount() ||
        FT_Get_Glyph_Name(face, glyph, name, sizeof name) != 0) {
        return std::nullopt;
    }
    return std::string(name);
}

std::optional<std::set<std::string>> FontProgram::glyphNames() const {
    std::set<std::string> names;
    for (unsigned glyph = 0; glyph < glyphCount(); ++glyph) {
        std::optional<std::string> name = glyphName(glyph);
        if (!name) {
            return std::nullopt;
        }
        names.insert(std::move(*name));
    }
    return names;
}

} // namespace pelorin::validator
