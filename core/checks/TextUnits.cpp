#include "core/checks/TextUnits.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>

namespace pelorin {

namespace {

enum class Unit { word, sentence };

std::unique_ptr<icu::BreakIterator> breaker(Unit unit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        unit == Unit::word
            ? icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status)
            : icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
        throw std::runtime_error("Unicode break rules could not be loaded.");
    }
    return iterator;
}

// The segments of `text` between breaks; for words only those that are words.
std::vector<std::string> segments(std::string_view text, Unit unit) {
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    const auto iterator = breaker(unit);
    iterator->setText(input);
    std::vector<std::string> found;
    std::int32_t start = iterator->first();
    for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        if (unit == Unit::word && iterator->getRuleStatus() == UBRK_WORD_NONE) {
            continue;
        }
        std::string segment;
        input.tempSubStringBetween(start, end).toUTF8String(segment);
        if (unit == Unit::sentence) {
            segment = Text::trim(segment);
        }
        if (!segment.empty()) {
            found.push_back(std::move(segment));
        }
    }
    return found;
}

bool inCategories(char32_t c, std::uint32_t mask) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & mask) != 0;
}

} // namespace

std::vector<std::string> TextUnits::words(std::string_view text) {
    return segments(text, Unit::word);
}

std::vector<std::string> TextUnits::sentences(std::string_view text) {
    return segments(text, Unit::sentence);
}

bool TextUnits::isLetter(char32_t c) {
    return inCategories(c, U_GC_L_MASK);
}

bool TextUnits::isNumber(char32_t c) {
    return inCategories(c, U_GC_N_MASK);
}

bool TextUnits::isPunctuationOrSymbol(char32_t c) {
    return inCategories(c, U_GC_P_MASK | U_GC_S_MASK);
}

bool TextUnits::isAlphanumeric(char32_t c) {
    return inCategories(c, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK);
}

bool TextUnits::isUppercase(char32_t c) {
    return u_isUUppercase(static_cast<UChar32>(c));
}

bool TextUnits::containsLetter(std::string_view text) {
    return std::ranges::any_of(Text::codePoints(text), isLetter);
}

bool TextUnits::containsNumber(std::string_view text) {
    return std::ranges::any_of(Text::codePoints(text), isNumber);
}

std::string TextUnits::decimal(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return {digits, end};
}

} // namespace pelorin
