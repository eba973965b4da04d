#pragma once

#include "core/base/Date.h"
#include "core/json/Json.h"
#include "core/project/LocalProject.h"
#include "core/project/ReinspectedProject.h"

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
    // revision 0, modified now. Its drafts are carried over to the fresh reading of the page
    // content (ReinspectedProject), which tells what that changed. Fails with LocalError when the
    // inspection is not of the archived original PDF, and with "The backup version or document
    // evidence is inconsistent." when the draft fails the checks of an edit against the fresh
    // inspection, unless another version of the engine made the archived inspection, the draft
    // passes them against that one, and the carried-over draft against the fresh one.
    ReinspectedProject restored(const PDFInspection& inspection, const std::string& packageSHA256,
                                const Clock& clock = SystemClock::shared()) const;

    // Fails with LocalError "The backup version or document evidence is inconsistent." when the
    // draft fails the checks of an edit (DraftValidation) against a fresh inspection of its PDF.
    // A draft from a backup or an older project file may not have been made by this application.
    static void checkDraft(const PDFEdits& draft, const PDFInspection& inspection);

    static ProjectArchive fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
