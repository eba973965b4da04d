#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <array>
#include <string>
#include <string_view>

namespace pelorin {

// One human result for one criterion of the review catalogue, recorded by a named reviewer
// against one exact output file identified by its SHA-256. Records are appended, never edited; a
// later record for the same criterion and output supersedes earlier ones.
struct ReviewRecord {
    Uuid id;
    // The id of a catalogue criterion.
    std::string criterionID;
    // Lowercase hexadecimal SHA-256 of the output the result is about.
    std::string outputSHA256;
    // One of `statuses`.
    std::string status;
    // Who reviewed, how it was tested and the evidence, all stored as entered (untrimmed).
    std::string reviewer;
    std::string method;
    std::string notes;
    Date recordedAt;

    // The status vocabulary, in this order.
    static constexpr std::array<std::string_view, 4> statuses = {"pass", "fail", "not-applicable",
                                                                 "cannot-tell"};

    // The single gate through which a result enters the system: checks the criterion, the
    // status (a required criterion cannot be "not-applicable"), the hash and the lengths of the
    // texts, and makes a record with a new id recorded now. Throws LocalError otherwise.
    static ReviewRecord create(std::string criterionID, std::string outputSHA256,
                               std::string status, std::string reviewer, std::string method,
                               std::string notes, const Clock& clock = SystemClock::shared());

    // Reading checks none of the rules of `create`: stored results read back as they are.
    static ReviewRecord fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    friend bool operator==(const ReviewRecord& a, const ReviewRecord& b);
};

} // namespace pelorin
