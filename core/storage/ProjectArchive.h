#pragma once

#include "core/base/Date.h"
#include "core/json/Json.h"
#include "core/project/LocalProject.h"

#include <cstdint>
#include <string>

namespace pelorin {

// What a portable backup holds: one project without its checked output.
struct ProjectArchive {
    std::int64_t schemaVersion = 1;
    Date createdAt;
    LocalProject project;

    // An archive of the project made now. The project is taken as given.
    static ProjectArchive make(LocalProject project, const Clock& clock = SystemClock::shared());

    // The archived project as a new project of this library: a new identity, the fresh
    // inspection, no checked output, evidence or cleared result, a handoff record naming where it
    // came from, and nothing of the agent's activity, typed recovery, archive date or migration;
    // revision 0, modified now. Fails with LocalError when the inspection is not of the archived
    // original PDF, and with "The backup version or document evidence is inconsistent." when the
    // draft fails the checks of an edit against that inspection (checkDraft).
    LocalProject restored(const PDFInspection& inspection, const std::string& packageSHA256,
                          const Clock& clock = SystemClock::shared()) const;

    // Fails with LocalError "The backup version or document evidence is inconsistent." when the
    // draft fails the checks of an edit (DraftValidation) against a fresh inspection of its PDF.
    // A draft from a backup or an older project file may not have been made by this application.
    static void checkDraft(const PDFEdits& draft, const PDFInspection& inspection);

    static ProjectArchive fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
