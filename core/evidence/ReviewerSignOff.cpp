/*
 * Creates, stores and compares sign-offs. Creation first asks the evidence for its review gate,
 * then checks the texts, and finally copies the output's hash into the result, which ties the
 * sign-off to that file even when it is kept apart from the evidence. Reading from JSON repeats
 * none of these checks.
 */
#include "core/evidence/ReviewerSignOff.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"
#include "core/evidence/ValidationEvidence.h"

#include <cstddef>

namespace pelorin {
namespace {

constexpr std::size_t maximumName = 200;
constexpr std::size_t maximumSignOffNotes = 10000;

// Expects text that is already trimmed: a name of spaces alone arrives empty and is refused, and
// surrounding spaces do not count towards the 200.
bool nameFits(std::string_view trimmed) {
    return !trimmed.empty() && Text::graphemeCount(trimmed) <= maximumName;
}

} // namespace

ReviewerSignOff ReviewerSignOff::create(const ValidationEvidence& evidence,
                                        std::string_view reviewer, std::string_view role,
                                        std::string notes, const Clock& clock) {
    Uuid id = Uuid::random();
    // Because this comes before the text checks, a caller with both unfinished reviews and an
    // empty name is told about the reviews.
    if (!evidence.reviewGate().readyForExpertSignoff()) {
        throw LocalError::message("Sign-off follows a machine pass and a recorded result for "
                                  "every review item, with no failures.");
    }
    // The trimmed copies are what gets checked and stored, unlike in `ReviewRecord`, which keeps
    // the reviewer as typed.
    std::string trimmedReviewer = Text::trim(reviewer);
    std::string trimmedRole = Text::trim(role);
    if (!nameFits(trimmedReviewer) || !nameFits(trimmedRole) ||
        Text::graphemeCount(notes) > maximumSignOffNotes) {
        throw LocalError::message(
            "Record the reviewer's name and role, up to 200 characters each.");
    }
    // The statement is copied into each sign-off, so rewording `statementText` later leaves stored
    // ones with the words that were signed.
    return {id,
            evidence.outputSHA256,
            std::move(trimmedReviewer),
            std::move(trimmedRole),
            std::move(notes),
            std::string(statementText),
            clock.now()};
}

ReviewerSignOff ReviewerSignOff::fromJson(const json::ObjectReader& reader) {
    // The order follows the field declarations. Five neighbouring strings would accept a swap
    // without a compile error.
    return {reader.required<Uuid>("id"),
            reader.required<std::string>("outputSHA256"),
            reader.required<std::string>("reviewer"),
            reader.required<std::string>("role"),
            reader.required<std::string>("notes"),
            reader.required<std::string>("statement"),
            reader.required<Date>("recordedAt")};
}

json::OrderedValue ReviewerSignOff::toJson() const {
    // Keys must stay in step with `fromJson`, which requires all seven.
    return json::ObjectWriter()
        .add("id", id)
        .add("outputSHA256", outputSHA256)
        .add("reviewer", reviewer)
        .add("role", role)
        .add("notes", notes)
        .add("statement", statement)
        .add("recordedAt", recordedAt)
        .take();
}

bool operator==(const ReviewerSignOff& a, const ReviewerSignOff& b) {
    // The statement is compared too, so sign-offs that differ only in their wording are unequal.
    return a.id == b.id && a.outputSHA256 == b.outputSHA256 &&
           TextEquality::equal(a.reviewer, b.reviewer) && TextEquality::equal(a.role, b.role) &&
           TextEquality::equal(a.notes, b.notes) && TextEquality::equal(a.statement, b.statement) &&
           a.recordedAt == b.recordedAt;
}

} // namespace pelorin
