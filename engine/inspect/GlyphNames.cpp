#include "engine/inspect/GlyphNames.h"

#include "core/base/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>

namespace pelorin::engine::GlyphNames {

namespace {

struct NamedCharacter {
    std::string_view name;
    char32_t value;
};

// The Adobe Glyph List entries for the characters of the Latin text encodings of PDF
// (Standard, WinAnsi, MacRoman), Latin Extended-A, Greek, general punctuation, letterlike
// symbols, arrows, mathematical operators and the Latin ligatures; sorted by name.
// clang-format off
constexpr NamedCharacter glyphList[] = {
    {"A", 0x0041}, {"AE", 0x00C6}, {"Aacute", 0x00C1}, {"Abreve", 0x0102}, {"Acircumflex", 0x00C2},
    {"Adieresis", 0x00C4}, {"Agrave", 0x00C0}, {"Alpha", 0x0391}, {"Amacron", 0x0100},
    {"Aogonek", 0x0104}, {"Aring", 0x00C5}, {"Atilde", 0x00C3}, {"B", 0x0042}, {"Beta", 0x0392},
    {"C", 0x0043}, {"Cacute", 0x0106}, {"Ccaron", 0x010C}, {"Ccedilla", 0x00C7},
    {"Ccircumflex", 0x0108}, {"Cdot", 0x010A}, {"Cdotaccent", 0x010A}, {"Chi", 0x03A7},
    {"D", 0x0044}, {"Dcaron", 0x010E}, {"Dcroat", 0x0110}, {"Delta", 0x2206},
    {"Deltagreek", 0x0394}, {"Dslash", 0x0110}, {"E", 0x0045}, {"Eacute", 0x00C9},
    {"Ebreve", 0x0114}, {"Ecaron", 0x011A}, {"Ecircumflex", 0x00CA}, {"Edieresis", 0x00CB},
    {"Edot", 0x0116}, {"Edotaccent", 0x0116}, {"Egrave", 0x00C8}, {"Emacron", 0x0112},
    {"Eng", 0x014A}, {"Eogonek", 0x0118}, {"Epsilon", 0x0395}, {"Eta", 0x0397}, {"Eth", 0x00D0},
    {"Euro", 0x20AC}, {"F", 0x0046}, {"G", 0x0047}, {"Gamma", 0x0393}, {"Gbreve", 0x011E},
    {"Gcedilla", 0x0122}, {"Gcircumflex", 0x011C}, {"Gcommaaccent", 0x0122}, {"Gdot", 0x0120},
    {"Gdotaccent", 0x0120}, {"H", 0x0048}, {"Hbar", 0x0126}, {"Hcircumflex", 0x0124},
    {"I", 0x0049}, {"IJ", 0x0132}, {"Iacute", 0x00CD}, {"Ibreve", 0x012C}, {"Icircumflex", 0x00CE},
    {"Idieresis", 0x00CF}, {"Idot", 0x0130}, {"Idotaccent", 0x0130}, {"Ifraktur", 0x2111},
    {"Igrave", 0x00CC}, {"Imacron", 0x012A}, {"Iogonek", 0x012E}, {"Iota", 0x0399},
    {"Iotadieresis", 0x03AA}, {"Itilde", 0x0128}, {"J", 0x004A}, {"Jcircumflex", 0x0134},
    {"K", 0x004B}, {"Kappa", 0x039A}, {"Kcedilla", 0x0136}, {"Kcommaaccent", 0x0136},
    {"L", 0x004C}, {"Lacute", 0x0139}, {"Lambda", 0x039B}, {"Lcaron", 0x013D},
    {"Lcedilla", 0x013B}, {"Lcommaaccent", 0x013B}, {"Ldot", 0x013F}, {"Ldotaccent", 0x013F},
    {"Lslash", 0x0141}, {"M", 0x004D}, {"Mu", 0x039C}, {"N", 0x004E}, {"Nacute", 0x0143},
    {"Ncaron", 0x0147}, {"Ncedilla", 0x0145}, {"Ncommaaccent", 0x0145}, {"Ntilde", 0x00D1},
    {"Nu", 0x039D}, {"O", 0x004F}, {"OE", 0x0152}, {"Oacute", 0x00D3}, {"Obreve", 0x014E},
    {"Ocircumflex", 0x00D4}, {"Odblacute", 0x0150}, {"Odieresis", 0x00D6}, {"Ograve", 0x00D2},
    {"Ohm", 0x2126}, {"Ohungarumlaut", 0x0150}, {"Omacron", 0x014C}, {"Omega", 0x2126},
    {"Omegagreek", 0x03A9}, {"Omicron", 0x039F}, {"Oslash", 0x00D8}, {"Otilde", 0x00D5},
    {"P", 0x0050}, {"Phi", 0x03A6}, {"Pi", 0x03A0}, {"Psi", 0x03A8}, {"Q", 0x0051}, {"R", 0x0052},
    {"Racute", 0x0154}, {"Rcaron", 0x0158}, {"Rcedilla", 0x0156}, {"Rcommaaccent", 0x0156},
    {"Rfraktur", 0x211C}, {"Rho", 0x03A1}, {"S", 0x0053}, {"Sacute", 0x015A}, {"Scaron", 0x0160},
    {"Scedilla", 0x015E}, {"Scircumflex", 0x015C}, {"Sigma", 0x03A3}, {"T", 0x0054},
    {"Tau", 0x03A4}, {"Tbar", 0x0166}, {"Tcaron", 0x0164}, {"Tcedilla", 0x0162},
    {"Tcommaaccent", 0x0162}, {"Theta", 0x0398}, {"Thorn", 0x00DE}, {"U", 0x0055},
    {"Uacute", 0x00DA}, {"Ubreve", 0x016C}, {"Ucircumflex", 0x00DB}, {"Udblacute", 0x0170},
    {"Udieresis", 0x00DC}, {"Ugrave", 0x00D9}, {"Uhungarumlaut", 0x0170}, {"Umacron", 0x016A},
    {"Uogonek", 0x0172}, {"Upsilon", 0x03A5}, {"Upsilondieresis", 0x03AB}, {"Uring", 0x016E},
    {"Utilde", 0x0168}, {"V", 0x0056}, {"W", 0x0057}, {"Wcircumflex", 0x0174}, {"X", 0x0058},
    {"Xi", 0x039E}, {"Y", 0x0059}, {"Yacute", 0x00DD}, {"Ycircumflex", 0x0176},
    {"Ydieresis", 0x0178}, {"Z", 0x005A}, {"Zacute", 0x0179}, {"Zcaron", 0x017D}, {"Zdot", 0x017B},
    {"Zdotaccent", 0x017B}, {"Zeta", 0x0396}, {"a", 0x0061}, {"aacute", 0x00E1},
    {"abreve", 0x0103}, {"acircumflex", 0x00E2}, {"acute", 0x00B4}, {"acutelowmod", 0x02CF},
    {"adieresis", 0x00E4}, {"ae", 0x00E6}, {"afii00208", 0x2015}, {"afii61248", 0x2105},
    {"afii61289", 0x2113}, {"afii61352", 0x2116}, {"afii61573", 0x202C}, {"afii61574", 0x202D},
    {"afii61575", 0x202E}, {"agrave", 0x00E0}, {"allequal", 0x224C}, {"alpha", 0x03B1},
    {"alphatonos", 0x03AC}, {"amacron", 0x0101}, {"ampersand", 0x0026}, {"angle", 0x2220},
    {"aogonek", 0x0105}, {"approaches", 0x2250}, {"approxequal", 0x2248},
    {"approxequalorimage", 0x2252}, {"approximatelyequal", 0x2245}, {"aring", 0x00E5},
    {"arrowboth", 0x2194}, {"arrowdown", 0x2193}, {"arrowleft", 0x2190}, {"arrowright", 0x2192},
    {"arrowup", 0x2191}, {"arrowupdn", 0x2195}, {"asciicircum", 0x005E}, {"asciitilde", 0x007E},
    {"asterisk", 0x002A}, {"asteriskmath", 0x2217}, {"asterism", 0x2042},
    {"asymptoticallyequal", 0x2243}, {"at", 0x0040}, {"atilde", 0x00E3}, {"b", 0x0062},
    {"backslash", 0x005C}, {"bar", 0x007C}, {"because", 0x2235}, {"beta", 0x03B2},
    {"braceleft", 0x007B}, {"braceright", 0x007D}, {"bracketleft", 0x005B},
    {"bracketright", 0x005D}, {"breve", 0x02D8}, {"brokenbar", 0x00A6}, {"bullet", 0x2022},
    {"bulletoperator", 0x2219}, {"c", 0x0063}, {"cacute", 0x0107}, {"careof", 0x2105},
    {"caron", 0x02C7}, {"ccaron", 0x010D}, {"ccedilla", 0x00E7}, {"ccircumflex", 0x0109},
    {"cdot", 0x010B}, {"cdotaccent", 0x010B}, {"cedilla", 0x00B8}, {"cent", 0x00A2},
    {"centigrade", 0x2103}, {"checkmark", 0x2713}, {"chi", 0x03C7}, {"circumflex", 0x02C6},
    {"colon", 0x003A}, {"colontriangularhalfmod", 0x02D1}, {"colontriangularmod", 0x02D0},
    {"comma", 0x002C}, {"congruent", 0x2245}, {"contourintegral", 0x222E}, {"controlDEL", 0x007F},
    {"copyright", 0x00A9}, {"currency", 0x00A4}, {"d", 0x0064}, {"dagger", 0x2020},
    {"daggerdbl", 0x2021}, {"dblintegral", 0x222C}, {"dbllowline", 0x2017},
    {"dblverticalbar", 0x2016}, {"dcaron", 0x010F}, {"dcroat", 0x0111}, {"degree", 0x00B0},
    {"delta", 0x03B4}, {"dieresis", 0x00A8}, {"divide", 0x00F7}, {"divides", 0x2223},
    {"divisionslash", 0x2215}, {"dmacron", 0x0111}, {"dollar", 0x0024}, {"dotaccent", 0x02D9},
    {"dotlessi", 0x0131}, {"downtackmod", 0x02D5}, {"e", 0x0065}, {"eacute", 0x00E9},
    {"ebreve", 0x0115}, {"ecaron", 0x011B}, {"ecircumflex", 0x00EA}, {"edieresis", 0x00EB},
    {"edot", 0x0117}, {"edotaccent", 0x0117}, {"egrave", 0x00E8}, {"eight", 0x0038},
    {"element", 0x2208}, {"ellipsis", 0x2026}, {"emacron", 0x0113}, {"emdash", 0x2014},
    {"emptyset", 0x2205}, {"endash", 0x2013}, {"eng", 0x014B}, {"eogonek", 0x0119},
    {"epsilon", 0x03B5}, {"epsilontonos", 0x03AD}, {"equal", 0x003D}, {"equivalence", 0x2261},
    {"eta", 0x03B7}, {"etatonos", 0x03AE}, {"eth", 0x00F0}, {"euro", 0x20AC}, {"exclam", 0x0021},
    {"exclamdbl", 0x203C}, {"exclamdown", 0x00A1}, {"exclamleft", 0x0021}, {"existential", 0x2203},
    {"f", 0x0066}, {"fahrenheit", 0x2109}, {"ff", 0xFB00}, {"ffi", 0xFB03}, {"ffl", 0xFB04},
    {"fi", 0xFB01}, {"figuredash", 0x2012}, {"firsttonechinese", 0x02C9}, {"five", 0x0035},
    {"fl", 0xFB02}, {"florin", 0x0192}, {"forall", 0x2200}, {"four", 0x0034},
    {"fourthtonechinese", 0x02CB}, {"fraction", 0x2044}, {"g", 0x0067}, {"gamma", 0x03B3},
    {"gbreve", 0x011F}, {"gcedilla", 0x0123}, {"gcircumflex", 0x011D}, {"gcommaaccent", 0x0123},
    {"gdot", 0x0121}, {"gdotaccent", 0x0121}, {"geometricallyequal", 0x2251},
    {"germandbls", 0x00DF}, {"gradient", 0x2207}, {"grave", 0x0060}, {"gravelowmod", 0x02CE},
    {"greater", 0x003E}, {"greaterequal", 0x2265}, {"guillemotleft", 0x00AB},
    {"guillemotright", 0x00BB}, {"guilsinglleft", 0x2039}, {"guilsinglright", 0x203A},
    {"h", 0x0068}, {"hbar", 0x0127}, {"hcircumflex", 0x0125}, {"horizontalbar", 0x2015},
    {"hungarumlaut", 0x02DD}, {"hyphen", 0x002D}, {"hyphentwo", 0x2010}, {"i", 0x0069},
    {"iacute", 0x00ED}, {"ibreve", 0x012D}, {"icircumflex", 0x00EE}, {"idieresis", 0x00EF},
    {"igrave", 0x00EC}, {"ij", 0x0133}, {"ilde", 0x02DC}, {"imacron", 0x012B},
    {"imageorapproximatelyequal", 0x2253}, {"increment", 0x2206}, {"infinity", 0x221E},
    {"integral", 0x222B}, {"intersection", 0x2229}, {"iogonek", 0x012F}, {"iota", 0x03B9},
    {"iotatonos", 0x03AF}, {"itilde", 0x0129}, {"j", 0x006A}, {"jcircumflex", 0x0135},
    {"k", 0x006B}, {"kappa", 0x03BA}, {"kcedilla", 0x0137}, {"kcommaaccent", 0x0137},
    {"kgreenlandic", 0x0138}, {"l", 0x006C}, {"lacute", 0x013A}, {"lambda", 0x03BB},
    {"lcaron", 0x013E}, {"lcedilla", 0x013C}, {"lcommaaccent", 0x013C}, {"ldot", 0x0140},
    {"ldotaccent", 0x0140}, {"less", 0x003C}, {"lessequal", 0x2264}, {"logicaland", 0x2227},
    {"logicalnot", 0x00AC}, {"logicalor", 0x2228}, {"longs", 0x017F}, {"lozenge", 0x25CA},
    {"lslash", 0x0142}, {"lsquare", 0x2113}, {"m", 0x006D}, {"macron", 0x00AF},
    {"macronlowmod", 0x02CD}, {"middot", 0x00B7}, {"minus", 0x2212}, {"minusmod", 0x02D7},
    {"minusplus", 0x2213}, {"minute", 0x2032}, {"mu", 0x00B5}, {"mu1", 0x00B5},
    {"mugreek", 0x03BC}, {"multiply", 0x00D7}, {"n", 0x006E}, {"nabla", 0x2207},
    {"nacute", 0x0144}, {"napostrophe", 0x0149}, {"nbspace", 0x00A0}, {"ncaron", 0x0148},
    {"ncedilla", 0x0146}, {"ncommaaccent", 0x0146}, {"nine", 0x0039}, {"nonbreakingspace", 0x00A0},
    {"notcontains", 0x220C}, {"notelement", 0x2209}, {"notelementof", 0x2209},
    {"notequal", 0x2260}, {"notidentical", 0x2262}, {"notparallel", 0x2226}, {"ntilde", 0x00F1},
    {"nu", 0x03BD}, {"numbersign", 0x0023}, {"numero", 0x2116}, {"o", 0x006F}, {"oacute", 0x00F3},
    {"obreve", 0x014F}, {"ocircumflex", 0x00F4}, {"odblacute", 0x0151}, {"odieresis", 0x00F6},
    {"oe", 0x0153}, {"ogonek", 0x02DB}, {"ograve", 0x00F2}, {"ohungarumlaut", 0x0151},
    {"omacron", 0x014D}, {"omega", 0x03C9}, {"omicron", 0x03BF}, {"one", 0x0031},
    {"onedotenleader", 0x2024}, {"onehalf", 0x00BD}, {"onequarter", 0x00BC},
    {"onesuperior", 0x00B9}, {"ordfeminine", 0x00AA}, {"ordmasculine", 0x00BA},
    {"orthogonal", 0x221F}, {"oslash", 0x00F8}, {"otilde", 0x00F5}, {"overline", 0x203E},
    {"overscore", 0x00AF}, {"p", 0x0070}, {"paragraph", 0x00B6}, {"parallel", 0x2225},
    {"parenleft", 0x0028}, {"parenright", 0x0029}, {"partialdiff", 0x2202}, {"percent", 0x0025},
    {"period", 0x002E}, {"periodcentered", 0x00B7}, {"perthousand", 0x2030}, {"phi", 0x03C6},
    {"pi", 0x03C0}, {"plus", 0x002B}, {"plusminus", 0x00B1}, {"plusmod", 0x02D6},
    {"prescription", 0x211E}, {"primereversed", 0x2035}, {"product", 0x220F},
    {"proportion", 0x2237}, {"proportional", 0x221D}, {"psi", 0x03C8}, {"q", 0x0071},
    {"question", 0x003F}, {"questiondown", 0x00BF}, {"quotedbl", 0x0022}, {"quotedblbase", 0x201E},
    {"quotedblleft", 0x201C}, {"quotedblright", 0x201D}, {"quoteleft", 0x2018},
    {"quoteleftreversed", 0x201B}, {"quotereversed", 0x201B}, {"quoteright", 0x2019},
    {"quoterightn", 0x0149}, {"quotesinglbase", 0x201A}, {"quotesingle", 0x0027}, {"r", 0x0072},
    {"racute", 0x0155}, {"radical", 0x221A}, {"ratio", 0x2236}, {"rcaron", 0x0159},
    {"rcedilla", 0x0157}, {"rcommaaccent", 0x0157}, {"referencemark", 0x203B},
    {"registered", 0x00AE}, {"reversedtilde", 0x223D}, {"rho", 0x03C1}, {"rightangle", 0x221F},
    {"ring", 0x02DA}, {"ringhalfleftcentered", 0x02D3}, {"ringhalfrightcentered", 0x02D2},
    {"s", 0x0073}, {"sacute", 0x015B}, {"scaron", 0x0161}, {"scedilla", 0x015F},
    {"scircumflex", 0x015D}, {"second", 0x2033}, {"secondtonechinese", 0x02CA},
    {"section", 0x00A7}, {"semicolon", 0x003B}, {"seven", 0x0037}, {"sfthyphen", 0x00AD},
    {"sigma", 0x03C3}, {"sigma1", 0x03C2}, {"sigmafinal", 0x03C2}, {"similar", 0x223C},
    {"six", 0x0036}, {"slash", 0x002F}, {"slong", 0x017F}, {"softhyphen", 0x00AD},
    {"space", 0x0020}, {"spacehackarabic", 0x0020}, {"sterling", 0x00A3}, {"suchthat", 0x220B},
    {"summation", 0x2211}, {"t", 0x0074}, {"tau", 0x03C4}, {"tbar", 0x0167}, {"tcaron", 0x0165},
    {"tcedilla", 0x0163}, {"tcommaaccent", 0x0163}, {"telephone", 0x2121}, {"thereexists", 0x2203},
    {"therefore", 0x2234}, {"theta", 0x03B8}, {"thorn", 0x00FE}, {"three", 0x0033},
    {"threequarters", 0x00BE}, {"threesuperior", 0x00B3}, {"tilde", 0x02DC},
    {"tildeoperator", 0x223C}, {"trademark", 0x2122}, {"two", 0x0032}, {"twodotenleader", 0x2025},
    {"twodotleader", 0x2025}, {"twosuperior", 0x00B2}, {"u", 0x0075}, {"uacute", 0x00FA},
    {"ubreve", 0x016D}, {"ucircumflex", 0x00FB}, {"udblacute", 0x0171}, {"udieresis", 0x00FC},
    {"ugrave", 0x00F9}, {"uhungarumlaut", 0x0171}, {"umacron", 0x016B}, {"underscore", 0x005F},
    {"underscoredbl", 0x2017}, {"union", 0x222A}, {"universal", 0x2200}, {"uogonek", 0x0173},
    {"upsilon", 0x03C5}, {"upsilondieresistonos", 0x03B0}, {"uptackmod", 0x02D4},
    {"uring", 0x016F}, {"utilde", 0x0169}, {"v", 0x0076}, {"verticalbar", 0x007C},
    {"verticallinelowmod", 0x02CC}, {"verticallinemod", 0x02C8}, {"w", 0x0077},
    {"wcircumflex", 0x0175}, {"weierstrass", 0x2118}, {"x", 0x0078}, {"xi", 0x03BE}, {"y", 0x0079},
    {"yacute", 0x00FD}, {"ycircumflex", 0x0177}, {"ydieresis", 0x00FF}, {"yen", 0x00A5},
    {"z", 0x007A}, {"zacute", 0x017A}, {"zcaron", 0x017E}, {"zdot", 0x017C},
    {"zdotaccent", 0x017C}, {"zero", 0x0030}, {"zeta", 0x03B6},
};
// clang-format on
static_assert(std::is_sorted(std::begin(glyphList), std::end(glyphList),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));

// Windows code page 1252 (WinAnsiEncoding) for the codes 0x80 to 0x9F; 0 where it has none.
constexpr std::array<char32_t, 32> winAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// MacRomanEncoding for the codes 0x80 to 0xFF; 0 where it has none.
constexpr std::array<char32_t, 128> macRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0,      0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

bool isScalar(std::uint32_t value) {
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// Upper-case hexadecimal digits only, as the glyph list's "uni" and "u" names require.
std::optional<std::uint32_t> hexValue(std::string_view digits) {
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        })) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

// The characters of one component of a glyph name; empty when it names none.
std::string component(std::string_view name) {
    std::string text;
    const auto found = std::lower_bound(
        std::begin(glyphList), std::end(glyphList), name,
        [](const NamedCharacter& entry, std::string_view key) { return entry.name < key; });
    if (found != std::end(glyphList) && found->name == name) {
        Text::appendUtf8(text, found->value);
        return text;
    }
    if (name.size() > 3 && name.substr(0, 3) == "uni" && (name.size() - 3) % 4 == 0) {
        for (std::size_t i = 3; i < name.size(); i += 4) {
            const auto value = hexValue(name.substr(i, 4));
            if (!value || !isScalar(*value)) {
                return {};
            }
            Text::appendUtf8(text, *value);
        }
        return text;
    }
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u') {
        const auto value = hexValue(name.substr(1));
        if (value && isScalar(*value)) {
            Text::appendUtf8(text, *value);
        }
    }
    return text;
}

} // namespace

std::string unicodeOf(std::string_view glyphName) {
    const auto name = glyphName.substr(0, glyphName.find('.'));
    std::string text;
    for (std::size_t start = 0; start <= name.size();) {
        const auto end = std::min(name.find('_', start), name.size());
        const auto part = component(name.substr(start, end - start));
        if (part.empty()) {
            return {};
        }
        text += part;
        start = end + 1;
    }
    return text;
}

std::string fromEncoding(std::string_view encoding, std::uint32_t code) {
    char32_t value = 0;
    if (code >= 0x20 && code < 0x7F) {
        const bool standard = encoding == "StandardEncoding";
        value = standard && code == 0x27 ? 0x2019 : standard && code == 0x60 ? 0x2018 : code;
    } else if (encoding == "WinAnsiEncoding" && code >= 0x80 && code < 0xA0) {
        value = winAnsiHigh[code - 0x80];
    } else if (encoding == "WinAnsiEncoding" && code >= 0xA0 && code <= 0xFF) {
        value = code;
    } else if (encoding == "MacRomanEncoding" && code >= 0x80 && code <= 0xFF) {
        value = macRomanHigh[code - 0x80];
    }
    const bool known = encoding == "StandardEncoding" || encoding == "WinAnsiEncoding" ||
                       encoding == "MacRomanEncoding";
    std::string text;
    if (known && value != 0) {
        Text::appendUtf8(text, value);
    }
    return text;
}

} // namespace pelorin::engine::GlyphNames
