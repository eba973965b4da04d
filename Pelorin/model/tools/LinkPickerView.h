#pragma once

#include "core/base/Shared.h"
#include "core/model/NodeEdit.h"
#include "core/model/OrderEdit.h"
#include "core/model/StructureItem.h"
#include "core/structure/ReadingTag.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelorin {

struct LocalProject;
struct PDFInspection;

// The Links tab's picker over one revision of a project: what each link shows on the page (the
// text of the Link element that holds it in the draft's reading order, LinkElements) and one
// entry per link of the inspection, in its order (DocumentToolsTexts::linkEntry with the link's
// description in the draft). A change of link descriptions alone, the tab's own edit, leaves
// the visible texts as they were and writes again only the entries whose description changed,
// so that describing one link of thousands stays quick.
class LinkPickerView {
public:
    // Each entry's text and the link's id.
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Brings the view up to `project`; `tags` gives the draft's reading order, asked only when
    // the inspection, the element edits, the child orders or the structure plan changed.
    void update(const LocalProject& project,
                const std::function<const std::vector<ReadingTag>&()>& tags);

    const Entries& entries() const { return entries_; }
    // What the link shows on the page; empty when that is not known.
    std::string_view visible(const std::string& link) const;
    // Rises each time the entries change, so that a picker fills itself again only then.
    std::uint64_t generation() const { return generation_; }

private:
    // Whether the reading order of `project` may differ from the one the visible texts were read
    // from.
    bool tagsMayDiffer(const LocalProject& project) const;

    std::string revision_; // the project's id and revision the view stands for
    std::optional<Shared<PDFInspection>> inspection_;
    std::vector<NodeEdit> nodes_;
    std::vector<OrderEdit> orders_;
    std::optional<std::vector<StructureItem>> structure_;
    std::unordered_map<std::string, std::string> visible_;
    std::vector<std::string> descriptions_; // the description each entry was written with
    Entries entries_;
    std::uint64_t generation_ = 0;
};

} // namespace pelorin
