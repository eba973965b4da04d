#pragma once

#include "core/checks/HeadingOutline.h"

#include <QObject>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// The sheet "Bookmarks from headings": the proposed headings, the ones ticked, and the approved
// bookmark entries handed to the sheet that presented it. It writes nothing to the project:
// the entries join the presenter's working bookmarks, which are saved there. GUI thread only.
class HeadingProposalModel final : public QObject {
    Q_OBJECT

public:
    // Receives the approved entries.
    using Add = std::function<void(std::vector<OutlineEntry>)>;

    // Nothing is ticked at the start. `dismiss` closes the sheet.
    HeadingProposalModel(HeadingOutlineProposal proposal, Add add, std::function<void()> dismiss,
                         QObject* parent = nullptr);

    const HeadingOutlineProposal& proposal() const { return proposal_; }
    const std::set<std::string>& selected() const { return selected_; }
    bool isSelected(const std::string& id) const { return selected_.contains(id); }

    // "<n> proposed. <a> already have a bookmark. <s> have no text or page. Check …".
    std::string summary() const;
    // "H<level> · Page <page>" beside the title.
    static std::string detail(const HeadingProposal& heading);
    // "Heading level <level>, page <page>: <title>".
    static std::string accessibleName(const HeadingProposal& heading);
    // The leading indent of a heading's row, in pixels.
    static int indent(const HeadingProposal& heading);
    // "Add <n> to bookmarks".
    std::string addLabel() const;
    bool canAdd() const { return !selected_.empty(); }

    void setSelected(const std::string& id, bool on);
    void selectAll();
    void clear();
    // Hands the approved entries to the presenter and closes the sheet.
    void add();
    // Closes the sheet without adding anything.
    void close();

signals:
    void selectionChanged();

private:
    HeadingOutlineProposal proposal_;
    Add add_;
    std::function<void()> dismiss_;
    std::set<std::string> selected_;
};

} // namespace pelorin
