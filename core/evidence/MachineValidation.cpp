/*
 * Turns the validator's object paths into page numbers of the checked output, and reads, writes
 * and compares the validation records. For a list of rules the structure nodes are indexed by
 * object reference, then each context adds the page of its first page step and the pages of the
 * nodes it mentions. Pages collect in an ordered set, which is what makes the result ascending and
 * free of duplicates.
 */
#include "core/evidence/MachineValidation.h"

#include "core/base/TextEquality.h"
#include "core/model/PDFInspection.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace pelorin {
namespace {

// ICU reports failure through a status value instead of throwing, so this follows the ICU calls
// whose result is about to be used.
void checkICU(UErrorCode status) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Unicode pattern matching failed: ") +
                                 u_errorName(status));
    }
}

// A page step of a validator object path, such as "/pages[2]"; the index counts from 0.
const icu::RegexPattern& pageStep() {
    // Compiled on first use and then shared; the language makes this initialization thread-safe
    // and repeats it on the next call if it throws. Each search creates its own matcher, so no
    // match state is shared.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UParseError where{};
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString(u"/pages\\[(\\d+)\\]"), 0, where, status));
        checkICU(status);
        return compiled;
    }();
    return *pattern;
}

// The 0-based page index of the first page step of `context`, when it reads as a decimal number
// that fits 64 bits. "\d" also matches digits of other scripts; those do not read as a number.
std::optional<std::int64_t> firstPageIndex(std::string_view context) {
    // ICU lengths are 32-bit, so the cast below would not hold a longer size. Such a context gives
    // no page step here, but `addMentioned` still searches it.
    if (context.size() > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    // Must outlive the matcher, which refers to this string instead of copying it.
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
        icu::StringPiece(context.data(), static_cast<int32_t>(context.size())));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pageStep().matcher(input, status));
    checkICU(status);
    const bool found = matcher->find(status);
    checkICU(status);
    if (!found)
        return std::nullopt;
    // Group 1 is the digits alone: "/pages[2]/kids[0]/pages[5]" gives "2", because the search
    // stops at the first match.
    std::string digits;
    matcher->group(1, status).toUTF8String(digits);
    checkICU(status);
    std::int64_t index = 0;
    const char* end = digits.data() + digits.size();
    // Accepts ASCII digits and reports overflow as an error. The `stop` test also turns away a
    // number that starts with ASCII digits and goes on with others.
    const auto [stop, error] = std::from_chars(digits.data(), end, index);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return index;
}

// The pages of the nodes with an object reference, by reference, kept only for pages in range.
struct NodePages {
    // A reference shared by several nodes keeps a page for each of them, repeats included; the set
    // in `pagesOf` removes the repeats.
    std::unordered_map<std::string, std::vector<std::int64_t>> byReference;
    std::size_t longestReference = 0;

    explicit NodePages(const PDFInspection& inspection) {
        for (const PDFNode& node : inspection.nodes) {
            if (!node.objectRef)
                continue;
            // Counted even for a node without a usable page. The value is just an upper bound for
            // the search in `addMentioned`, so a larger one costs time but loses no match.
            longestReference = std::max(longestReference, node.objectRef->size());
            if (node.page && *node.page >= 1 && *node.page <= inspection.pageCount) {
                byReference[*node.objectRef].push_back(*node.page);
            }
        }
    }

    // Adds the page of every node whose reference r appears in `context` as "(" r " ". Each
    // opening parenthesis is tried with every space that follows it within the longest reference,
    // which finds exactly the references whose probe the context contains.
    void addMentioned(std::string_view context, std::set<std::int64_t>& pages) const {
        for (std::size_t open = context.find('('); open != std::string_view::npos;
             open = context.find('(', open + 1)) {
            const std::size_t start = open + 1;
            // The extra 1 admits the space right after a reference of the greatest length. With
            // the longest reference "12 0 obj" (8 characters) and the context "(12 0 obj x",
            // `start` is 1 and `limit` is 10, so the spaces at 3, 5 and 9 are tried as "12", "12
            // 0" and "12 0 obj".
            const std::size_t limit = std::min(context.size(), start + longestReference + 1);
            for (std::size_t space = start; space < limit; ++space) {
                if (context[space] != ' ')
                    continue;
                const auto found =
                    byReference.find(std::string(context.substr(start, space - start)));
                if (found != byReference.end())
                    pages.insert(found->second.begin(), found->second.end());
            }
        }
    }
};

std::vector<std::int64_t> pagesOf(const std::vector<std::string>& contexts,
                                  const NodePages& nodePages, std::int64_t pageCount) {
    std::set<std::int64_t> pages;
    for (const std::string& context : contexts) {
        const auto index = firstPageIndex(context);
        // The path counts from 0 and the result from 1: with 3 pages, index 2 becomes page 3 and
        // index 3 is dropped.
        if (index && *index >= 0 && *index < pageCount)
            pages.insert(*index + 1);
        nodePages.addMentioned(context, pages);
    }
    return {pages.begin(), pages.end()};
}

} // namespace

std::vector<std::int64_t> ValidationRule::pages(const PDFInspection& inspection) const {
    // One rule in gives exactly one list out, so `front` always has an element, even for an
    // inspection without pages.
    return pages({*this}, inspection).front();
}

std::vector<std::vector<std::int64_t>>
ValidationRule::pages(const std::vector<ValidationRule>& rules, const PDFInspection& inspection) {
    // Sized up front so that each result keeps its rule's position; a rule without contexts leaves
    // an empty list there.
    std::vector<std::vector<std::int64_t>> found(rules.size());
    if (inspection.pageCount < 1)
        return found;
    std::optional<NodePages> nodePages;
    for (std::size_t index = 0; index < rules.size(); ++index) {
        if (!rules[index].contexts)
            continue;
        // The index is built at the first rule that has contexts and reused for the later ones, so
        // rules without any contexts cost no walk over the nodes.
        if (!nodePages)
            nodePages.emplace(inspection);
        found[index] = pagesOf(*rules[index].contexts, *nodePages, inspection.pageCount);
    }
    return found;
}

ValidationRule ValidationRule::fromJson(const json::ObjectReader& reader) {
    // The values fill the members by position. Four of them are strings, so changing the order of
    // the members without changing this list would still compile and mix them up.
    return {reader.optional<std::vector<std::string>>("contexts"),
            reader.required<std::string>("specification"), reader.required<std::string>("clause"),
            reader.required<std::string>("test"), reader.required<std::string>("description")};
}

json::OrderedValue ValidationRule::toJson() const {
    return json::ObjectWriter()
        .add("contexts", contexts)
        .add("specification", specification)
        .add("clause", clause)
        .add("test", test)
        .add("description", description)
        .take();
}

// The description is compared through `TextEquality`, the other members exactly. `FailedRulePages`
// relies on this comparison to decide whether its stored pages still fit.
bool operator==(const ValidationRule& a, const ValidationRule& b) {
    return a.contexts == b.contexts && a.specification == b.specification && a.clause == b.clause &&
           a.test == b.test && TextEquality::equal(a.description, b.description);
}

MachineValidation MachineValidation::fromJson(const json::ObjectReader& reader) {
    // Filled by position, as in `ValidationRule::fromJson`; the keys are the engine's snake_case
    // names and must stay the same as those in `toJson`.
    return {reader.required<std::string>("status"), reader.required<std::string>("profile"),
            reader.required<std::vector<ValidationRule>>("failed_rules"),
            reader.required<std::string>("human_review"),
            reader.required<std::string>("reader_testing")};
}

json::OrderedValue MachineValidation::toJson() const {
    return json::ObjectWriter()
        .add("status", status)
        .add("profile", profile)
        .add("failed_rules", failedRules)
        .add("human_review", humanReview)
        .add("reader_testing", readerTesting)
        .take();
}

bool operator==(const MachineValidation& a, const MachineValidation& b) {
    // The order of the failed rules counts: the same rules in another order make two results
    // unequal.
    return a.status == b.status && TextEquality::equal(a.profile, b.profile) &&
           a.failedRules == b.failedRules && TextEquality::equal(a.humanReview, b.humanReview) &&
           TextEquality::equal(a.readerTesting, b.readerTesting);
}

} // namespace pelorin
