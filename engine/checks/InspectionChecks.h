#pragma once

#include "core/model/Finding.h"
#include "core/model/PDFInspection.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// What the checks need to know beyond the inspection itself.
struct InspectionFacts {
    bool marked = false;                  // the catalog's /MarkInfo says the document is tagged
    bool displaysTitle = false;           // /ViewerPreferences /DisplayDocTitle is true
    bool tagTreeUnreadable = false;       // a tag tree exists but could not be read
    bool tagTreeTruncated = false;        // it was too large or too deep to read whole
    std::size_t repeatedTags = 0;         // tags reached twice or inside themselves
    std::size_t unresolvedHeaders = 0;    // table header references that name no cell
    std::size_t pagesWithoutTabOrder = 0; // pages with annotations whose tab order is not the tags'
    std::size_t untaggedLinks = 0;
    std::size_t untaggedWidgets = 0;
    // Pieces of page content marked both as an artifact and as part of a tag, one inside the other.
    std::size_t crossedMarks = 0;
    // Pages with content that could not be decoded, which is neither listed nor repaired.
    std::size_t barredPages = 0;
};

class CheckContext;

// The machine checks of an inspection: one `Finding` per check, in the order of `table`. Each
// status is "pass", "fail", "not-present" (the document has nothing of that kind) or
// `needsReview` (a person must decide); titles and details are plain sentences that name no
// document text.
namespace InspectionChecks {

inline constexpr std::string_view pass = "pass";
inline constexpr std::string_view fail = "fail";
inline constexpr std::string_view notPresent = "not-present";
inline constexpr std::string_view needsReview = "needs-review";

// Runs one check and gives its finding under the check's id.
using CheckFunction = Finding (*)(const CheckContext& context, std::string_view id);

// One machine check: the id its finding carries and the function that decides it.
struct Check {
    std::string_view id;
    CheckFunction check;
};

// Every check, in the order an inspection lists their findings.
std::span<const Check> table();

std::vector<Finding> run(const PDFInspection& inspection, const InspectionFacts& facts);

} // namespace InspectionChecks

} // namespace pelorin::engine
