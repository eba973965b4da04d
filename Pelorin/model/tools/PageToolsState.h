#pragma once

#include "core/model/PagePlan.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace pelorin {

class PageToolsHost;

// The "Page tools" sheet without its widgets: the page plan being edited, the selected pages
// (by source page number) and the error line. Everything about the document (tagged, form
// fields, page count, whether a copy may be made) is read from the host on every question, so
// the sheet follows the open project while it is shown. Nothing of it is saved: closing the
// sheet drops the plan, and the next opening starts from the identity plan.
//
// A tagged document, or one with form fields, may only have its pages rotated here: moving,
// removing or keeping pages would break the structure tree's and the fields' page references.
class PageToolsState final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* title = "Page tools";
    static constexpr const char* cancelTitle = "Cancel";
    static constexpr const char* createTitle = "Create new copy";
    static constexpr const char* rotateLeftTitle = "Rotate left";
    static constexpr const char* rotateRightTitle = "Rotate right";
    static constexpr const char* moveUpTitle = "Move up";
    static constexpr const char* moveDownTitle = "Move down";
    static constexpr const char* removeTitle = "Remove";
    static constexpr const char* keepTitle = "Keep only selected";
    static constexpr const char* startOverTitle = "Start over";

    // Starts from the identity plan of the open project's page count (empty without a project);
    // `close` dismisses the sheet.
    PageToolsState(PageToolsHost& host, std::function<void()> close, QObject* parent = nullptr);

    const PagePlan& plan() const { return plan_; }
    const std::set<std::int64_t>& selection() const { return selection_; }
    const std::optional<std::string>& error() const { return error_; }

    // Derived from the open project.
    bool tagged() const;
    bool hasFields() const;
    // The open project's page count; 0 without a project.
    std::int64_t sourcePageCount() const;

    std::string explanation() const;
    // Whether "Move up", "Move down", "Remove" and "Keep only selected" are offered at all.
    bool rearranges() const { return !tagged() && !hasFields(); }
    // "K of P pages kept · S selected".
    std::string summary() const;

    // The button row as a whole: off while nothing is selected and the plan is unchanged.
    bool rowEnabled() const;
    // Each button, the row rule included.
    bool canRotate() const { return rowEnabled(); }
    bool canMove() const { return rowEnabled(); }
    bool canRemove() const;
    bool canKeep() const;
    bool canStartOver() const;
    bool canCreate() const;

    // The rows the person selected, as source page numbers.
    void select(std::set<std::int64_t> pages);

    // The buttons. Each clears the error line before it acts.
    void rotateLeft();
    void rotateRight();
    void moveUp();
    void moveDown();
    // Also empties the selection.
    void remove();
    // The selection stays.
    void keepSelected();
    // Back to the identity plan, nothing selected.
    void startOver();
    // Refuses an empty plan in the error line and stays open; otherwise hands the plan to the
    // host and closes at once, without waiting for the copy.
    void create();
    // Closes; the plan is dropped.
    void cancel();

signals:
    // The plan, the selection, the error or the document changed.
    void changed();

private:
    void edit(const std::function<void()>& change);

    PageToolsHost& host_;
    std::function<void()> close_;
    PagePlan plan_;
    std::set<std::int64_t> selection_;
    std::optional<std::string> error_;
};

} // namespace pelorin
