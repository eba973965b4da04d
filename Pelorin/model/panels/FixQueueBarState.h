#pragma once

#include "core/guidance/FixIssue.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

class DocumentModel;

// Everything the guided fix queue's bar shows for one state of the queue: the position line,
// the current issue's status chip, which of its commands can run, the lines that explain the
// issue and what is announced when the current issue changes. A plain value.
struct FixQueueBarState {
    static constexpr const char* validateFirst =
        "Validate first. Review evidence is recorded against a checked output.";
    static constexpr const char* noLongerReported =
        "That item is no longer reported. Choose Next issue to continue.";
    static constexpr const char* noFindings =
        "No open document or validator findings. Accessibility review items still need recorded "
        "evidence.";
    // Shown under every state, in the smallest size.
    static constexpr const char* closingRemark =
        "Moving on does not resolve anything. Findings clear only when a fresh check stops "
        "reporting them, and human review is recorded only in Accessibility review.";

    // The queue's current issue id, and the issue when it is still in the queue.
    std::optional<std::string> id;
    std::optional<FixIssue> current;
    // "Issue 3 of 8", or the number of open issues while none is current.
    std::string heading;
    // The current issue's state ("Failing", "Needs human review" or "Advisory").
    std::optional<std::string> chip;
    bool previousEnabled = false;
    bool openToolEnabled = false;
    bool nextEnabled = false;
    // The explanation: the first line is emphasised, the others are secondary.
    std::vector<std::string> details;

    // The bar for `issues` with current id `id`, while the queue can be stepped or not.
    static FixQueueBarState of(const std::vector<FixIssue>& issues,
                               const std::optional<std::string>& id, bool canStep);
    // The bar for the open document's queue now.
    static FixQueueBarState of(const DocumentModel& editor);
    static std::string headingOf(const std::vector<FixIssue>& issues,
                                 const std::optional<std::string>& id);

    // What to announce once the current id has changed from `previousID` to this state's: the
    // heading, the issue's title and its state, joined by full stops. Nothing when the bar has
    // only just appeared (`wasShown` false), when the id did not change or when no issue has it.
    std::optional<std::string> announcement(bool wasShown,
                                            const std::optional<std::string>& previousID) const;
};

} // namespace pelorin
