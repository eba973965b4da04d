#pragma once

// Changes that reach the open project while a long operation runs, each with the test that it
// is still there afterwards.

#include "Pelorin/model/document/DocumentModel.h"

#include <functional>
#include <vector>

namespace pelorin::test {

struct ChangeWhileBusy {
    const char* name;
    std::function<void(DocumentModel&)> make;
    std::function<bool(const LocalProject&)> kept;
};

// A rename and an archive (updates), typed edits kept for recovery and working-time preferences
// (quiet publishes).
inline std::vector<ChangeWhileBusy> changesWhileBusy() {
    return {
        {"rename", [](DocumentModel& document) { document.renameOpenProject("Renamed"); },
         [](const LocalProject& project) { return project.filename == "Renamed.pdf"; }},
        {"archive", [](DocumentModel& document) { document.setOpenProjectArchived(true); },
         [](const LocalProject& project) { return project.archivedAt.has_value(); }},
        {"typed edits",
         [](DocumentModel& document) {
             TypedEditRecovery kept;
             kept.title = "Typed title";
             document.recordTypedRecovery(kept);
         },
         [](const LocalProject& project) { return project.typedRecovery.has_value(); }},
        {"working time", [](DocumentModel& document) { document.setWorkPreferences(30, true); },
         [](const LocalProject& project) {
             return project.activeWork && project.activeWork->baselineMinutes == 30;
         }},
    };
}

} // namespace pelorin::test
