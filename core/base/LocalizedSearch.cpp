/*
 * Offers two substring searches over ICU. One case-folds both texts and compares the results
 * directly; the other lets a collator of the locale decide which characters match. Both answer
 * true for an empty query before any conversion.
 */
#include "core/base/LocalizedSearch.h"

#include "core/base/Text.h"

#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/usearch.h>

#include <climits>
#include <memory>
#include <string>

namespace pelorin {

namespace {

struct SearchCloser {
    void operator()(UStringSearch* search) const { usearch_close(search); }
};

// Full case folding of `text`, with the Turkic i rules where `turkic` is true.
icu::UnicodeString folded(std::string_view text, bool turkic) {
    if (text.size() > INT32_MAX)
        return {};
    icu::UnicodeString value = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // With the Turkic option "I" folds to the dotless "ı" and "İ" to "i"; by default "I" folds to
    // "i".
    return value.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
}

// Whether `locale` (an ICU name such as "tr_TR") is Turkish or Azerbaijani.
bool turkicLocale(const char* locale) {
    if (!locale)
        return false;
    const std::string_view name(locale);
    // A name without a separator is taken whole, since find_first_of then returns npos: "tr_TR"
    // and "tr" both give "tr".
    const std::string_view language = name.substr(0, name.find_first_of("_-@"));
    return language == "tr" || language == "az";
}

} // namespace

bool caseFoldedContains(std::string_view text, std::string_view query, const char* locale) {
    if (query.empty())
        return true;
    const bool turkic = turkicLocale(locale);
    return folded(text, turkic).indexOf(folded(query, turkic)) >= 0;
}

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view query,
                                      const char* locale) {
    if (query.empty())
        return true;
    const std::u16string pattern = Text::toUtf16(query);
    const std::u16string searched = Text::toUtf16(text);
    // usearch_open rejects an empty text and takes lengths as int32_t.
    if (searched.empty() || pattern.size() > INT_MAX || searched.size() > INT_MAX)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // The search refers to the two strings without copying them, so they are declared before it
    // and outlive it.
    std::unique_ptr<UStringSearch, SearchCloser> search(
        usearch_open(pattern.data(), static_cast<int32_t>(pattern.size()), searched.data(),
                     static_cast<int32_t>(searched.size()), locale, nullptr, &status));
    if (U_FAILURE(status) || !search)
        return false;
    // The search has already cached the collator's settings when it was opened; the reset makes it
    // take up the new strength.
    ucol_setStrength(usearch_getCollator(search.get()), UCOL_SECONDARY);
    usearch_reset(search.get());
    const int32_t found = usearch_first(search.get(), &status);
    return U_SUCCESS(status) && found != USEARCH_DONE;
}

} // namespace pelorin
