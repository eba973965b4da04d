#include "engine/inspect/SubstituteFonts.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace pelorin::engine {

namespace {

constexpr int maxDepth = 6;
constexpr std::size_t maxEntries = 50'000;

struct Substitute {
    std::string_view standardName;
    std::string_view exampleFamily;
    std::array<std::string_view, 3> stems; // file names without their extension
};

constexpr std::array<Substitute, 14> substitutes = {{
    {"Helvetica",
     "Liberation Sans",
     {"LiberationSans-Regular", "NimbusSans-Regular", "texgyreheros-regular"}},
    {"Helvetica-Bold",
     "Liberation Sans",
     {"LiberationSans-Bold", "NimbusSans-Bold", "texgyreheros-bold"}},
    {"Helvetica-Oblique",
     "Liberation Sans",
     {"LiberationSans-Italic", "NimbusSans-Italic", "texgyreheros-italic"}},
    {"Helvetica-BoldOblique",
     "Liberation Sans",
     {"LiberationSans-BoldItalic", "NimbusSans-BoldItalic", "texgyreheros-bolditalic"}},
    {"Times-Roman",
     "Liberation Serif",
     {"LiberationSerif-Regular", "NimbusRoman-Regular", "texgyretermes-regular"}},
    {"Times-Bold",
     "Liberation Serif",
     {"LiberationSerif-Bold", "NimbusRoman-Bold", "texgyretermes-bold"}},
    {"Times-Italic",
     "Liberation Serif",
     {"LiberationSerif-Italic", "NimbusRoman-Italic", "texgyretermes-italic"}},
    {"Times-BoldItalic",
     "Liberation Serif",
     {"LiberationSerif-BoldItalic", "NimbusRoman-BoldItalic", "texgyretermes-bolditalic"}},
    {"Courier",
     "Liberation Mono",
     {"LiberationMono-Regular", "NimbusMonoPS-Regular", "texgyrecursor-regular"}},
    {"Courier-Bold",
     "Liberation Mono",
     {"LiberationMono-Bold", "NimbusMonoPS-Bold", "texgyrecursor-bold"}},
    {"Courier-Oblique",
     "Liberation Mono",
     {"LiberationMono-Italic", "NimbusMonoPS-Italic", "texgyrecursor-italic"}},
    {"Courier-BoldOblique",
     "Liberation Mono",
     {"LiberationMono-BoldItalic", "NimbusMonoPS-BoldItalic", "texgyrecursor-bolditalic"}},
    {"Symbol", "Standard Symbols PS", {"StandardSymbolsPS", "", ""}},
    {"ZapfDingbats", "D050000L", {"D050000L", "", ""}},
}};

constexpr std::array<std::string_view, 4> extensions = {".ttf", ".otf", ".t1", ".pfb"};

const Substitute* substituteFor(std::string_view standardName) {
    const auto found = std::find_if(substitutes.begin(), substitutes.end(),
                                    [&](const auto& s) { return s.standardName == standardName; });
    return found != substitutes.end() ? &*found : nullptr;
}

std::string_view withoutSubsetPrefix(std::string_view name) {
    if (name.size() > 7 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return name.substr(7);
    }
    return name;
}

std::string_view withoutSuffix(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

// The family of the standard fonts an alternative family name stands for.
std::string_view standardFamily(std::string_view family) {
    family = withoutSuffix(withoutSuffix(family, "MT"), "PS");
    if (family == "Arial" || family == "Helvetica") {
        return "Helvetica";
    }
    if (family == "TimesNewRoman" || family == "Times") {
        return "Times";
    }
    if (family == "CourierNew" || family == "Courier") {
        return "Courier";
    }
    return {};
}

// 0 regular, 1 bold, 2 italic, 3 bold italic; -1 for another style.
int styleOf(std::string_view style) {
    style = withoutSuffix(style, "MT");
    if (style.empty() || style == "Roman" || style == "Regular") {
        return 0;
    }
    if (style == "Bold") {
        return 1;
    }
    if (style == "Italic" || style == "Oblique") {
        return 2;
    }
    return style == "BoldItalic" || style == "BoldOblique" ? 3 : -1;
}

} // namespace

SubstituteFonts::SubstituteFonts()
    : SubstituteFonts({"/usr/share/fonts", "/usr/local/share/fonts"}) {}

SubstituteFonts::SubstituteFonts(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {}

std::optional<std::string> SubstituteFonts::standardName(std::string_view baseFont) {
    const auto name = withoutSubsetPrefix(baseFont);
    if (substituteFor(name) != nullptr) {
        return std::string(name);
    }
    const auto split = name.find_first_of(",-");
    const auto family = standardFamily(name.substr(0, split));
    const int style = styleOf(split == std::string_view::npos ? "" : name.substr(split + 1));
    if (family.empty() || style < 0) {
        return std::nullopt;
    }
    static constexpr std::array<std::string_view, 4> obliqueStyles = {"", "-Bold", "-Oblique",
                                                                      "-BoldOblique"};
    static constexpr std::array<std::string_view, 4> italicStyles = {"-Roman", "-Bold", "-Italic",
                                                                     "-BoldItalic"};
    const auto& styles = family == "Times" ? italicStyles : obliqueStyles;
    return std::string(family) + std::string(styles[static_cast<std::size_t>(style)]);
}

std::string_view SubstituteFonts::exampleFamily(std::string_view standardName) {
    const auto* found = substituteFor(standardName);
    return found != nullptr ? found->exampleFamily : std::string_view();
}

void SubstituteFonts::index() {
    indexed_ = true;
    std::size_t seen = 0;
    for (const auto& folder : folders_) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        for (; !error && it != std::filesystem::recursive_directory_iterator();
             it.increment(error)) {
            if (++seen > maxEntries) {
                return;
            }
            if (it.depth() >= maxDepth) {
                it.disable_recursion_pending();
            }
            std::error_code fileError;
            if (it->is_regular_file(fileError) && it->file_size(fileError) > 0 && !fileError) {
                files_.emplace(it->path().filename().string(), it->path());
            }
        }
    }
}

std::optional<std::filesystem::path> SubstituteFonts::find(std::string_view standardName) {
    const auto* substitute = substituteFor(standardName);
    if (substitute == nullptr) {
        return std::nullopt;
    }
    for (auto stem : substitute->stems) {
        for (auto extension : extensions) {
            if (auto found = fileNamed(stem, extension)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> SubstituteFonts::find(std::string_view standardName,
                                                           std::string_view extension) {
    const auto* substitute = substituteFor(standardName);
    if (substitute == nullptr) {
        return std::nullopt;
    }
    for (auto stem : substitute->stems) {
        if (auto found = fileNamed(stem, extension)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> SubstituteFonts::fileNamed(std::string_view stem,
                                                                std::string_view extension) {
    if (stem.empty()) {
        return std::nullopt;
    }
    if (!indexed_) {
        index();
    }
    const auto name = std::string(stem) + std::string(extension);
    const auto found = files_.lower_bound({name, {}});
    if (found != files_.end() && found->first == name) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace pelorin::engine
