#pragma once

#include "core/guidance/WalkthroughStep.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

class DocumentModel;
struct LocalProject;

// Everything the guided first document's bar shows for one value of the model's
// `walkthroughStep`: the step, its heading, which commands can run and what is announced when
// the step changes. A plain value; the moves it computes never go back to the opening step.
struct WalkthroughBarState {
    // What the bar's commands may use of the document model.
    struct Gates {
        bool busy = false;
        bool agentControl = false;
        bool canValidate = false;
        bool hasEvidence = false;
    };

    // The index of the step shown (0 to 4, whatever the model holds) and that step.
    std::size_t index = 1;
    WalkthroughStep step;
    // The shown step is the last one: the forward button finishes and Skip is absent.
    bool last = false;
    // "Step 2 of 5: See issues".
    std::string heading;
    bool actionEnabled = false;
    bool backEnabled = false;
    // "Next", or "Finish" on the last step.
    std::string forwardTitle;
    bool skipShown = true;

    static WalkthroughBarState of(std::optional<std::int64_t> walkthroughStep, const Gates& gates);
    static WalkthroughBarState of(const DocumentModel& editor);
    static Gates gatesOf(const DocumentModel& editor);

    // Whether the step's action can run now.
    static bool enabled(WalkthroughStep::Action action, const Gates& gates);
    // The step after Back and after Next (or Finish) from `walkthroughStep`; Next past the last
    // step ends the walkthrough (nothing).
    static std::optional<std::int64_t> back(std::optional<std::int64_t> walkthroughStep);
    static std::optional<std::int64_t> forward(std::optional<std::int64_t> walkthroughStep);
    // A running walkthrough goes on after the open project changed to `project` only when it is
    // the sample, by its file name.
    static bool keepsRunning(const std::optional<LocalProject>& project);
    // Performs the step's action on the model.
    static void perform(WalkthroughStep::Action action, DocumentModel& editor);

    // What to announce once the step has changed while the bar was shown: "Step 3 of 5. Repair.
    // " and the detail. Nothing when the bar has only just appeared (`wasShown` false).
    std::optional<std::string> announcement(bool wasShown) const;
};

} // namespace pelorin
