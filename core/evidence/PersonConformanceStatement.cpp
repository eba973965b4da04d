/*
 * Creates, stores and compares statements that a person makes about an output. New ones pass
 * through `create`, which trims, checks and then stamps them with the time.
 */
#include "core/evidence/PersonConformanceStatement.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"

#include <cstddef>

namespace pelorin {
namespace {

// Expects trimmed text, or a string of spaces would count as filled. Counting graphemes makes an
// "e" with a combining accent one character, whatever its length in bytes.
bool fits(std::string_view trimmed, std::size_t maximum) {
    return !trimmed.empty() && Text::graphemeCount(trimmed) <= maximum;
}

} // namespace

PersonConformanceStatement PersonConformanceStatement::create(std::string_view text,
                                                              std::string_view person,
                                                              std::string outputSHA256,
                                                              const Clock& clock) {
    std::string trimmedText = Text::trim(text);
    std::string trimmedPerson = Text::trim(person);
    // One message covers both fields, whether a text is empty or too long.
    if (!fits(trimmedText, 5000) || !fits(trimmedPerson, 200))
        throw LocalError::message("Record the statement and the name of the person making it.");
    // The clock is read after the checks, so refused input gets no time.
    return {std::move(trimmedText), std::move(trimmedPerson), std::move(outputSHA256), clock.now()};
}

PersonConformanceStatement PersonConformanceStatement::fromJson(const json::ObjectReader& reader) {
    // Restores the stored values as they are, without trimming them or reading the clock again.
    return {reader.required<std::string>("text"), reader.required<std::string>("person"),
            reader.required<std::string>("outputSHA256"), reader.required<Date>("recordedAt")};
}

json::OrderedValue PersonConformanceStatement::toJson() const {
    return json::ObjectWriter()
        .add("text", text)
        .add("person", person)
        .add("outputSHA256", outputSHA256)
        .add("recordedAt", recordedAt)
        .take();
}

bool operator==(const PersonConformanceStatement& a, const PersonConformanceStatement& b) {
    // The hash and the time must match exactly; the two texts are compared through `TextEquality`.
    return TextEquality::equal(a.text, b.text) && TextEquality::equal(a.person, b.person) &&
           a.outputSHA256 == b.outputSHA256 && a.recordedAt == b.recordedAt;
}

} // namespace pelorin
