#pragma once

// The small records a project keeps inside itself.

#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/json/Json.h"
#include "core/model/PDFEdits.h"

#include <string>

namespace pelorin {

// A checked output and its evidence set aside while the draft differs from the one they were
// made from; they come back when that exact draft is current again.
struct ClearedResult {
    PDFEdits edits;
    SharedBytes candidate;
    ValidationEvidence evidence;

    static ClearedResult fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

// A named snapshot of the draft.
struct ProjectCheckpoint {
    static constexpr std::size_t nameLimit = 120;
    static constexpr std::size_t countLimit = 20;

    Uuid id;
    std::string name;
    Date createdAt;
    PDFEdits edits;

    static ProjectCheckpoint fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

// Where a project made from another project (a searchable copy, a copy with page changes) came
// from.
struct DerivedProject {
    static constexpr const char* searchableCopyOperation = "Reviewed local OCR text layer";
    static constexpr const char* pageChangesOperation = "Page changes";

    Uuid sourceProjectID;
    std::string sourceSHA256;
    std::string operation;
    Date createdAt;

    static DerivedProject make(Uuid sourceProjectID, std::string sourceSHA256,
                               std::string operation, const Clock& clock = SystemClock::shared());

    static DerivedProject fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const DerivedProject&, const DerivedProject&) = default;
};

} // namespace pelorin
