#include "core/base/LocalizedSearch.h"

#include "core/base/Text.h"

#include <unicode/ucol.h>
#include <unicode/usearch.h>

#include <climits>
#include <memory>
#include <string>

namespace pelorin {

namespace {

struct SearchCloser {
    void operator()(UStringSearch* search) const { usearch_close(search); }
};

} // namespace

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view query,
                                      const char* locale) {
    if (query.empty())
        return true;
    const std::u16string pattern = Text::toUtf16(query);
    const std::u16string searched = Text::toUtf16(text);
    if (searched.empty() || pattern.size() > INT_MAX || searched.size() > INT_MAX)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UStringSearch, SearchCloser> search(
        usearch_open(pattern.data(), static_cast<int32_t>(pattern.size()), searched.data(),
                     static_cast<int32_t>(searched.size()), locale, nullptr, &status));
    if (U_FAILURE(status) || !search)
        return false;
    ucol_setStrength(usearch_getCollator(search.get()), UCOL_SECONDARY);
    usearch_reset(search.get());
    const int32_t found = usearch_first(search.get(), &status);
    return U_SUCCESS(status) && found != USEARCH_DONE;
}

} // namespace pelorin
