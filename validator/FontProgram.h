#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::validator {

// An embedded font program (Type 1, CFF, TrueType or OpenType) read with FreeType. Programs
// larger than `maximumBytes` are not read; a program FreeType cannot parse gives no
// FontProgram, so a damaged or hostile program is judged, never trusted.
class FontProgram {
public:
    static constexpr std::size_t maximumBytes = 32 * 1024 * 1024;

    // The program read from its bytes, or nothing when it is too large or cannot be read.
    static std::optional<FontProgram> read(std::string bytes);

    // The (platform id, encoding id) of each subtable of a TrueType 'cmap' table.
    std::vector<std::pair<int, int>> cmapEncodings() const;

    FontProgram(FontProgram&&) noexcept;
    FontProgram& operator=(FontProgram&&) noexcept;
    ~FontProgram();

private:
    struct Face;
    explicit FontProgram(std::unique_ptr<Face> face);
    std::unique_ptr<Face> face_;
};

} // namespace pelorin::validator
