#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// Installed font files that can stand in for the 14 standard fonts of PDF, because their glyphs
// have the same widths (metric-compatible families: Liberation, the URW base 35 fonts and TeX
// Gyre). A non-embedded standard font can be embedded only when such a file is installed, since
// any other font would change where every glyph of the page lies.
class SubstituteFonts {
public:
    // Looks in the system's font folders (/usr/share/fonts, /usr/local/share/fonts).
    SubstituteFonts();
    // Looks in `folders` (for tests).
    explicit SubstituteFonts(std::vector<std::filesystem::path> folders);

    // The standard font that a /BaseFont names: one of the 14 names ("Helvetica-Bold"), also
    // for the alternative names readers accept for them ("Arial,Bold", "ArialMT", "TimesNewRoman",
    // "CourierNew", ...) and with a subset prefix ("ABCDEF+") removed. None for other fonts.
    static std::optional<std::string> standardName(std::string_view baseFont);

    // A metric-compatible family people can install for a standard font ("Liberation Sans").
    static std::string_view exampleFamily(std::string_view standardName);

    // The installed file that stands in for standard font `standardName`; none when no such
    // file is installed. The folders are read once, on first use, at most 6 levels deep and
    // 50,000 entries in all.
    std::optional<std::filesystem::path> find(std::string_view standardName);

    // The same, among files with `extension` (".t1", ".ttf") only.
    std::optional<std::filesystem::path> find(std::string_view standardName,
                                              std::string_view extension);

private:
    void index();
    std::optional<std::filesystem::path> fileNamed(std::string_view stem,
                                                   std::string_view extension);

    std::vector<std::filesystem::path> folders_;
    bool indexed_ = false;
    std::set<std::pair<std::string, std::filesystem::path>> files_; // file name, path
};

} // namespace pelorin::engine
