#include "engine/inspect/FontWeight.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace pelorin::engine {

namespace {

constexpr int regular = 400;
constexpr int boldWeight = 700;
constexpr int heavier = 200;       // weight classes above the body's that read as bold
constexpr int boldClass = 600;     // the lightest class that reads as bold
constexpr double widerStems = 1.4; // stem width over the body face's that reads as bold

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string lowercased(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The name without a subset prefix ("ABCDEF+").
std::string_view withoutSubset(std::string_view name) {
    if (name.size() > 7 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6,
                    [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; })) {
        name.remove_prefix(7);
    }
    return name;
}

// Letters then digits to the end: "cmbx12" gives "cmbx".
std::optional<std::string> lettersBeforeSize(const std::string& lower) {
    std::size_t letters = 0;
    while (letters < lower.size() && isLetter(lower[letters])) {
        ++letters;
    }
    if (letters == 0 || letters == lower.size() ||
        !std::all_of(lower.begin() + static_cast<std::ptrdiff_t>(letters), lower.end(), isDigit)) {
        return std::nullopt;
    }
    return lower.substr(0, letters);
}

// Computer Modern ("cm" + series + design size) and EC/cm-super ("sf", "ec" or "tc" + a
// two-letter series + size).
std::optional<int> texWeight(const std::string& lower) {
    const auto letters = lettersBeforeSize(lower);
    if (!letters) {
        return std::nullopt;
    }
    static const std::vector<std::string> cmBold = {"cmb",    "cmbx",  "cmbxsl", "cmbxti",
                                                    "cmssbx", "cmbsy", "cmmib",  "cmbxtt"};
    if (letters->starts_with("cm")) {
        return std::ranges::find(cmBold, *letters) != cmBold.end() ? boldWeight : regular;
    }
    static const std::vector<std::string> ecBold = {"bx", "bi", "bl", "xc", "rb", "sx", "so", "xi"};
    if (letters->size() == 4 &&
        (letters->starts_with("sf") || letters->starts_with("ec") || letters->starts_with("tc"))) {
        return std::ranges::find(ecBold, letters->substr(2)) != ecBold.end() ? boldWeight : regular;
    }
    return std::nullopt;
}

// Karl Berry's names of the URW and Adobe base fonts: "p" + a two-letter family + a weight
// letter + variants + "8r", "8t" or "7t".
std::optional<int> berryWeight(const std::string& lower) {
    if (lower.size() < 6 || lower.size() > 9 || lower[0] != 'p' ||
        !std::all_of(lower.begin(), lower.end() - 2, isLetter)) {
        return std::nullopt;
    }
    const auto tail = lower.substr(lower.size() - 2);
    if (tail != "8r" && tail != "8t" && tail != "7t") {
        return std::nullopt;
    }
    switch (lower[3]) {
    case 'l':
        return 300;
    case 'r':
    case 'k':
        return regular;
    case 'm':
        return 500;
    case 'd':
    case 's':
        return boldClass;
    case 'b':
        return boldWeight;
    case 'x':
    case 'h':
        return 800;
    case 'c':
    case 'u':
        return 900;
    default:
        return std::nullopt;
    }
}

// The words of a name: runs of letters, split where a capital follows a small letter
// ("NimbusRomNo9L-MediItal" gives nimbus, rom, no, l, medi, ital).
std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool startsWord = std::isupper(static_cast<unsigned char>(c)) != 0 && i > 0 &&
                                std::islower(static_cast<unsigned char>(name[i - 1])) != 0;
        if (!isLetter(c) || startsWord) {
            if (!word.empty()) {
                words.push_back(lowercased(word));
            }
            word.clear();
        }
        if (isLetter(c)) {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(lowercased(word));
    }
    return words;
}

// The style words a name may hold anywhere ("Arial,BoldItalic", "LMRomanDemi10-Regular").
std::optional<int> styleWeight(std::string_view name) {
    const auto lower = lowercased(name);
    const auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
    std::optional<int> weight;
    const auto heaviest = [&](int w) { weight = std::max(weight.value_or(0), w); };
    if (has("extrabold") || has("ultrabold") || has("heavy")) {
        heaviest(800);
    }
    if (has("black") || has("ultrablack")) {
        heaviest(900);
    }
    if (has("semibold") || has("demibold")) {
        heaviest(boldClass);
    } else if (has("bold")) {
        heaviest(boldWeight);
    }
    bool regularWord = false;
    bool light = false;
    for (const auto& word : wordsOf(name)) {
        if (word == "demi") {
            heaviest(boldClass);
        } else if (word == "medi" || word == "bd") {
            heaviest(boldWeight);
        } else if (word == "medium") {
            heaviest(500);
        } else if (word == "regular" || word == "regu" || word == "roman" || word == "book" ||
                   word == "normal") {
            regularWord = true;
        } else if (word == "light" || word == "thin") {
            light = true;
        }
    }
    if (!weight && regularWord) {
        weight = regular;
    }
    if (!weight && light) {
        weight = 300;
    }
    return weight;
}

} // namespace

std::optional<int> FontWeight::ofName(std::string_view name) {
    name = withoutSubset(name);
    const auto lower = lowercased(name);
    if (auto weight = texWeight(lower)) {
        return weight;
    }
    if (auto weight = berryWeight(lower)) {
        return weight;
    }
    return styleWeight(name);
}

std::optional<int> FontWeight::declared(const Evidence& face) {
    if (auto weight = ofName(face.name)) {
        return weight;
    }
    if (face.fontWeight && *face.fontWeight > 0) {
        return static_cast<int>(*face.fontWeight);
    }
    if (face.forceBold) {
        return boldWeight;
    }
    return std::nullopt;
}

bool FontWeight::bold(const Evidence& face, const Evidence& body) {
    if (const auto weight = declared(face)) {
        return *weight >= std::max(boldClass, declared(body).value_or(regular) + heavier);
    }
    return face.stemV && body.stemV && *body.stemV > 0 && *face.stemV >= widerStems * *body.stemV;
}

} // namespace pelorin::engine
