#include "Pelorin/model/tools/LinkPickerView.h"

#include "Pelorin/model/tools/DocumentToolsTexts.h"
#include "core/checks/LinkElements.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"

namespace pelorin {

bool LinkPickerView::tagsMayDiffer(const LocalProject& project) const {
    const PDFEdits& edits = project.edits;
    return !inspection_ || !inspection_->sharesWith(project.inspection) || nodes_ != edits.nodes ||
           orders_ != edits.orders || structure_ != edits.structure;
}

void LinkPickerView::update(const LocalProject& project,
                            const std::function<const std::vector<ReadingTag>&()>& tags) {
    std::string revision = project.id.text() + ' ' + std::to_string(project.revision);
    if (inspection_ && revision == revision_)
        return;
    revision_ = std::move(revision);
    const std::vector<PDFLink>& links = project.inspection->links;
    const bool whole = tagsMayDiffer(project);
    if (whole) {
        inspection_ = project.inspection;
        nodes_ = project.edits.nodes;
        orders_ = project.edits.orders;
        structure_ = project.edits.structure;
        visible_ = links.empty() ? std::unordered_map<std::string, std::string>()
                                 : LinkElements::visibleTexts(tags(), structure_);
        descriptions_.assign(links.size(), std::string());
        entries_.assign(links.size(), {});
    }
    std::unordered_map<std::string_view, const std::string*> drafted;
    drafted.reserve(project.edits.links.size());
    for (const LabelEdit& edit : project.edits.links)
        drafted.insert_or_assign(edit.id, &edit.label);
    bool changed = whole;
    for (std::size_t at = 0; at < links.size(); ++at) {
        const PDFLink& link = links[at];
        const auto edit = drafted.find(link.id);
        const std::string& description = edit == drafted.end() ? link.label : *edit->second;
        if (!whole && description == descriptions_[at])
            continue;
        descriptions_[at] = description;
        entries_[at] = {DocumentToolsTexts::linkEntry(link, description, visible(link.id)),
                        link.id};
        changed = true;
    }
    if (changed)
        ++generation_;
}

std::string_view LinkPickerView::visible(const std::string& link) const {
    const auto found = visible_.find(link);
    return found == visible_.end() ? std::string_view() : std::string_view(found->second);
}

} // namespace pelorin
