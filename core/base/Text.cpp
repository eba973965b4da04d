#include "core/base/Text.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace pelorin::Text {
namespace {

void check(UErrorCode status, const char* operation) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Unicode ") + operation +
                                 " failed: " + u_errorName(status));
    }
}

// ICU addresses texts with 32-bit signed lengths.
int32_t icuLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("The text is too long for Unicode processing.");
    }
    return static_cast<int32_t>(size);
}

icu::StringPiece piece(std::string_view text) {
    return {text.data(), icuLength(text.size())};
}

bool inGeneralCategories(UChar32 c, uint32_t mask) {
    return c >= 0 && (U_GET_GC_MASK(c) & mask);
}

bool whiteSpace(UChar32 c) {
    return inGeneralCategories(c, U_GC_Z_MASK) || (c >= 0x09 && c <= 0x0D) || c == 0x85;
}

bool controlOrFormat(UChar32 c) {
    return inGeneralCategories(c, U_GC_CC_MASK | U_GC_CF_MASK);
}

// The runs of non-white-space in `text`, as views into it, in order.
std::vector<std::string_view> nonSpaceRuns(std::string_view text) {
    std::vector<std::string_view> runs;
    std::size_t runBegin = std::string_view::npos;
    forEachScalar(text, [&](UChar32 c, std::size_t begin, std::size_t) {
        if (!whiteSpace(c) && runBegin == std::string_view::npos) {
            runBegin = begin;
        } else if (whiteSpace(c) && runBegin != std::string_view::npos) {
            runs.push_back(text.substr(runBegin, begin - runBegin));
            runBegin = std::string_view::npos;
        }
        return true;
    });
    if (runBegin != std::string_view::npos) {
        runs.push_back(text.substr(runBegin));
    }
    return runs;
}

// This thread's extended grapheme cluster iterator, cloned from one compiled for all threads.
icu::BreakIterator& threadGraphemeBreaks() {
    static const std::unique_ptr<icu::BreakIterator> shared = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        check(status, "character break rules");
        return iterator;
    }();
    thread_local const std::unique_ptr<icu::BreakIterator> local(shared->clone());
    if (!local) {
        throw std::runtime_error("Unicode character break iterator could not be copied.");
    }
    return *local;
}

// The grapheme iterator set to `text`, at its start; its boundaries are byte offsets into `text`,
// which must stay alive while the iterator is used.
icu::BreakIterator& graphemeBreaks(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUTextPointer utext(
        utext_openUTF8(nullptr, text.data(), icuLength(text.size()), &status));
    check(status, "text access");
    icu::BreakIterator& iterator = threadGraphemeBreaks();
    iterator.setText(utext.getAlias(), status); // keeps its own shallow copy of the UText
    check(status, "character breaking");
    return iterator;
}

const icu::Normalizer2& nfcNormalizer() {
    static const icu::Normalizer2& normalizer = []() -> const icu::Normalizer2& {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
        check(status, "normalisation data");
        return *instance;
    }();
    return normalizer;
}

bool isNfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const bool normalized = nfcNormalizer().isNormalizedUTF8(piece(text), status);
    check(status, "normalisation check");
    return normalized;
}

using Utf8CaseMapping = void (*)(const char*, uint32_t, icu::StringPiece, icu::ByteSink&,
                                 icu::Edits*, UErrorCode&);

std::string caseMapped(std::string_view text, Utf8CaseMapping mapping) {
    std::string mapped;
    icu::StringByteSink<std::string> sink(&mapped, icuLength(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    mapping("", 0, piece(text), sink, nullptr, status); // "" is the root locale
    check(status, "case mapping");
    return mapped;
}

std::unique_ptr<icu::RegexPattern> compiledPattern(const char16_t* source) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString(source), 0, where, status));
    check(status, "pattern compilation");
    return pattern;
}

// RegexMatcher::matches requires the match to span the whole input, so "$" matching before a
// final line terminator never lets a text with a trailing line feed through.
bool matchesWhole(const icu::RegexPattern& pattern, std::string_view text) {
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(piece(text));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    check(status, "pattern matcher");
    const bool whole = matcher->matches(status);
    check(status, "pattern matching");
    return whole;
}

} // namespace

std::size_t graphemeCount(std::string_view text) {
    icu::BreakIterator& breaks = graphemeBreaks(text);
    std::size_t count = 0;
    while (breaks.next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
    // Every cluster takes a byte at least, so a text of no more bytes than `count` is whole.
    if (text.size() <= count) {
        return std::string(text);
    }
    icu::BreakIterator& breaks = graphemeBreaks(text);
    int32_t end = 0;
    for (std::size_t taken = 0; taken < count; ++taken) {
        const int32_t boundary = breaks.next();
        if (boundary == icu::BreakIterator::DONE) {
            break;
        }
        end = boundary;
    }
    return std::string(text.substr(0, static_cast<std::size_t>(end)));
}

std::vector<std::string_view> graphemes(std::string_view text) {
    icu::BreakIterator& breaks = graphemeBreaks(text);
    std::vector<std::string_view> clusters;
    int32_t begin = 0;
    for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; end = breaks.next()) {
        clusters.push_back(
            text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
        begin = end;
    }
    return clusters;
}

bool forEachScalar(std::string_view text,
                   const std::function<bool(std::int32_t, std::size_t, std::size_t)>& visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = icuLength(text.size());
    int32_t next = 0;
    while (next < length) {
        const int32_t begin = next;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (!visit(c, static_cast<std::size_t>(begin), static_cast<std::size_t>(next))) {
            return false;
        }
    }
    return true;
}

std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    forEachScalar(text, [&count](UChar32, std::size_t, std::size_t) { return ++count, true; });
    return count;
}

bool isLetterOrNumber(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool isWhiteSpace(char32_t c) {
    return whiteSpace(static_cast<UChar32>(c));
}

bool startsWithWhiteSpace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = icuLength(text.size());
    int32_t next = 0;
    UChar32 c = -1;
    if (next < length) {
        U8_NEXT(bytes, next, length, c);
    }
    return whiteSpace(c);
}

bool endsWithWhiteSpace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t previous = icuLength(text.size());
    UChar32 c = -1;
    if (previous > 0) {
// U8_PREV casts in C style inside the macro.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
        U8_PREV(bytes, 0, previous, c);
#pragma GCC diagnostic pop
    }
    return whiteSpace(c);
}

std::string trim(std::string_view text) {
    const std::vector<std::string_view> runs = nonSpaceRuns(text);
    if (runs.empty()) {
        return {};
    }
    return std::string(runs.front().data(), runs.back().data() + runs.back().size());
}

std::vector<std::string> split(std::string_view text) {
    const std::vector<std::string_view> runs = nonSpaceRuns(text);
    return {runs.begin(), runs.end()};
}

std::string collapse(std::string_view text) {
    std::string collapsed;
    for (const std::string_view run : nonSpaceRuns(text)) {
        if (!collapsed.empty()) {
            collapsed += ' ';
        }
        collapsed += run;
    }
    return collapsed;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isNfc(a) && isNfc(b)) {
        return false;
    }
    return nfc(a) == nfc(b);
}

std::string nfc(std::string_view text) {
    std::string normalized;
    icu::StringByteSink<std::string> sink(&normalized, icuLength(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    nfcNormalizer().normalizeUTF8(0, piece(text), sink, nullptr, status);
    check(status, "normalisation");
    return normalized;
}

std::string lowercased(std::string_view text) {
    return caseMapped(text, &icu::CaseMap::utf8ToLower);
}

std::string uppercased(std::string_view text) {
    return caseMapped(text, &icu::CaseMap::utf8ToUpper);
}

bool isControlOrFormat(char32_t c) {
    return controlOrFormat(static_cast<UChar32>(c));
}

bool containsControlOrFormat(std::string_view text) {
    return !forEachScalar(text,
                          [](UChar32 c, std::size_t, std::size_t) { return !controlOrFormat(c); });
}

bool containsControl(std::string_view text) {
    return !forEachScalar(text, [](UChar32 c, std::size_t, std::size_t) {
        return !inGeneralCategories(c, U_GC_CC_MASK);
    });
}

bool isValidUtf8(std::string_view text) {
    return forEachScalar(text, [](UChar32 c, std::size_t, std::size_t) { return c >= 0; });
}

std::u16string toUtf16(std::string_view text) {
    const icu::UnicodeString converted = icu::UnicodeString::fromUTF8(piece(text));
    if (converted.isBogus()) {
        throw std::runtime_error("Unicode UTF-8 decoding failed: out of memory");
    }
    return {converted.getBuffer(), static_cast<std::size_t>(converted.length())};
}

std::u32string codePoints(std::string_view text) {
    const auto units = toUtf16(text);
    std::u32string points;
    for (std::size_t i = 0; i < units.size();) {
        UChar32 point = 0;
        U16_NEXT(units.data(), i, units.size(), point);
        points.push_back(static_cast<char32_t>(point));
    }
    return points;
}

std::vector<std::size_t> visualPositions(std::string_view text) {
    const auto units = toUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(
        ubidi_openSized(icuLength(units.size()), 0, &status), &ubidi_close);
    ubidi_setPara(bidi.get(), units.data(), icuLength(units.size()), UBIDI_DEFAULT_LTR, nullptr,
                  &status);
    std::vector<std::int32_t> visualOf(units.size());
    if (!units.empty() && U_SUCCESS(status)) {
        ubidi_getLogicalMap(bidi.get(), visualOf.data(), &status);
    }
    check(status, "bidirectional reordering");
    // Each code point stands where the first of its code units does; counting the code points
    // in visual order gives their positions from the left.
    constexpr std::size_t noPoint = static_cast<std::size_t>(-1);
    std::vector<std::size_t> pointAt(units.size(), noPoint);
    std::size_t points = 0;
    for (std::size_t i = 0; i < units.size(); ++points) {
        pointAt[static_cast<std::size_t>(visualOf[i])] = points;
        U16_FWD_1(units.data(), i, units.size());
    }
    std::vector<std::size_t> positions(points);
    std::size_t position = 0;
    for (const auto point : pointAt) {
        if (point != noPoint) {
            positions[point] = position++;
        }
    }
    return positions;
}

std::string toUtf8(std::u16string_view text) {
    std::string converted;
    icu::UnicodeString(false, text.data(), icuLength(text.size())).toUTF8String(converted);
    return converted;
}

void appendUtf8(std::string& text, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
    text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

bool isHexColor(std::string_view text) {
    static const std::unique_ptr<icu::RegexPattern> pattern = compiledPattern(u"^#[0-9A-Fa-f]{6}$");
    return matchesWhole(*pattern, text);
}

bool isFieldName(std::string_view text) {
    static const std::unique_ptr<icu::RegexPattern> pattern =
        compiledPattern(u"^[A-Za-z][A-Za-z0-9_]{0,79}$");
    return matchesWhole(*pattern, text);
}

bool isLanguageTag(std::string_view text) {
    static const std::unique_ptr<icu::RegexPattern> pattern =
        compiledPattern(u"^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$");
    return matchesWhole(*pattern, text);
}

std::string plural(std::int64_t count, std::string_view one, std::string_view other) {
    return std::string(count == 1 ? one : other);
}

std::string counted(std::int64_t count, std::string_view one, std::string_view other) {
    return std::to_string(count) + ' ' + plural(count, one, other);
}

} // namespace pelorin::Text
