/*
 * Makes, stores and compares human review results. New results pass through one combined check
 * before a record is built, while records read from JSON skip it, so code that uses a record
 * cannot assume its status or lengths obey the limits. The JSON keys are the same in both
 * directions, which lets a written record be read back.
 */
#include "core/evidence/ReviewRecord.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"
#include "core/evidence/ReviewCatalog.h"

#include <algorithm>
#include <cstddef>

namespace pelorin {
namespace {

// These limits count graphemes, not bytes, so accented letters or emoji do not use up the
// allowance faster.
constexpr std::size_t maximumReviewer = 200;
constexpr std::size_t maximumMethod = 1000;
constexpr std::size_t minimumNotes = 10;
constexpr std::size_t maximumNotes = 10000;

// Exactly 64 lowercase hexadecimal digits and nothing else (not even a trailing line feed).
bool isLowercaseSHA256(std::string_view text) {
    // The size test also rejects an empty text, which `all_of` alone would accept. Upper-case
    // digits are refused because hashes are compared as plain strings, where "AB" and "ab" differ.
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool statusAllowed(std::string_view status, const ReviewCriterion& criterion) {
    const auto& statuses = ReviewRecord::statuses;
    // The match is exact, so "Pass" or "pass " is refused.
    if (std::find(statuses.begin(), statuses.end(), status) == statuses.end())
        return false;
    return !(criterion.required && status == "not-applicable");
}

// The lower bound applies to the trimmed text, the upper bound to the text as entered; both
// count user-perceived characters.
bool lengthFits(std::string_view text, std::size_t minimum, std::size_t maximum) {
    // Notes of 9 characters padded with spaces to 12 fail the minimum of 10, since padding is no
    // evidence. A reviewer of 200 characters plus a trailing space counts as 201 and fails the
    // maximum.
    return Text::graphemeCount(Text::trim(text)) >= minimum && Text::graphemeCount(text) <= maximum;
}

bool acceptable(std::string_view criterionID, std::string_view outputSHA256,
                std::string_view status, std::string_view reviewer, std::string_view method,
                std::string_view notes) {
    const ReviewCriterion* criterion = ReviewCatalog::find(criterionID);
    // The null test must stay first, because `statusAllowed` receives the dereferenced criterion.
    // The grapheme counts come last, so a wrong id, status or hash is refused without scanning the
    // texts.
    return criterion != nullptr && statusAllowed(status, *criterion) &&
           isLowercaseSHA256(outputSHA256) && lengthFits(reviewer, 1, maximumReviewer) &&
           lengthFits(method, 1, maximumMethod) && lengthFits(notes, minimumNotes, maximumNotes);
}

} // namespace

ReviewRecord ReviewRecord::create(std::string criterionID, std::string outputSHA256,
                                  std::string status, std::string reviewer, std::string method,
                                  std::string notes, const Clock& clock) {
    // The check must run before the strings are moved into the record below. Every failed rule
    // gives the same message, so the caller cannot tell which one it was.
    if (!acceptable(criterionID, outputSHA256, status, reviewer, method, notes)) {
        throw LocalError::message(
            "Record a reviewer, test method and meaningful evidence or an applicability reason. "
            "Required PDF and reader checks cannot be marked not applicable.");
    }
    return {Uuid::random(),      std::move(criterionID), std::move(outputSHA256), std::move(status),
            std::move(reviewer), std::move(method),      std::move(notes),        clock.now()};
}

ReviewRecord ReviewRecord::fromJson(const json::ObjectReader& reader) {
    // Values fill the fields by position, in the order `ReviewRecord` declares them. Six strings
    // stand in a row, so swapping two of them would still compile and silently mix up their
    // contents.
    return {reader.required<Uuid>("id"),
            reader.required<std::string>("criterionID"),
            reader.required<std::string>("outputSHA256"),
            reader.required<std::string>("status"),
            reader.required<std::string>("reviewer"),
            reader.required<std::string>("method"),
            reader.required<std::string>("notes"),
            reader.required<Date>("recordedAt")};
}

json::OrderedValue ReviewRecord::toJson() const {
    // Each key must match the one `fromJson` asks for; renaming it on one side only would make
    // stored records unreadable.
    return json::ObjectWriter()
        .add("id", id)
        .add("criterionID", criterionID)
        .add("outputSHA256", outputSHA256)
        .add("status", status)
        .add("reviewer", reviewer)
        .add("method", method)
        .add("notes", notes)
        .add("recordedAt", recordedAt)
        .take();
}

bool operator==(const ReviewRecord& a, const ReviewRecord& b) {
    // Ids, hash and status are compared exactly, the texts people type through `TextEquality`. As
    // the id takes part, two records created from the same input are not equal.
    return a.id == b.id && a.criterionID == b.criterionID && a.outputSHA256 == b.outputSHA256 &&
           a.status == b.status && TextEquality::equal(a.reviewer, b.reviewer) &&
           TextEquality::equal(a.method, b.method) && TextEquality::equal(a.notes, b.notes) &&
           a.recordedAt == b.recordedAt;
}

} // namespace pelorin
