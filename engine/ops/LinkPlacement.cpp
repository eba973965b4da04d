#include "engine/ops/LinkPlacement.h"

#include "engine/inspect/LinkAreas.h"

namespace pelorin::engine {

namespace {

PageRect itemRect(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? PageRect{(*b)[0], (*b)[1], (*b)[2], (*b)[3]} : PageRect{};
}

// Two link rectangles on one line: the vertical middle of each lies within the other.
bool sameLine(const PageRect& a, const PageRect& b) {
    const auto within = [](const PageRect& box, double y) { return y >= box.y0 && y <= box.y1; };
    return within(a, (b.y0 + b.y1) / 2) && within(b, (a.y0 + a.y1) / 2);
}

} // namespace

LinkPlacement::LinkPlacement(const std::vector<PDFContentItem>& items,
                             const std::set<std::string>& whole,
                             const std::map<std::string, std::string>& targets)
    : targets_(targets) {
    struct PageLinks {
        std::vector<PageRect> rects;
        std::vector<const std::string*> ids;
    };
    std::map<std::int64_t, PageLinks> links;
    for (const auto& item : items) {
        if (item.kind == "link" && item.bounds) {
            links[item.page].rects.push_back(itemRect(item));
            links[item.page].ids.push_back(&item.id);
            areas_[item.id] = itemRect(item);
        }
    }
    for (const auto& item : items) {
        const auto page = links.find(item.page);
        if (item.kind != "text" || !item.children || whole.contains(item.id) ||
            page == links.end()) {
            continue;
        }
        for (const auto& run : *item.children) {
            if (const auto link = LinkAreas::under(itemRect(run), run.text, page->second.rects)) {
                linkOf_[run.id] = *page->second.ids[*link];
                blocks_[item.id] = &item;
            }
        }
    }
}

std::vector<LinkPlacement::Piece> LinkPlacement::cut(const std::vector<std::string>& content) {
    std::vector<Piece> pieces;
    bool linked = false;
    // Whether link item `link` goes on the link of the last piece: it is one of its items, or
    // an item not placed yet on the line of the piece's last item that leads where it leads.
    const auto continues = [&](const std::string& link) {
        if (pieces.empty() || pieces.back().links.empty()) {
            return false;
        }
        const auto& links = pieces.back().links;
        if (links.back() == link) {
            return true;
        }
        const auto target = targets_.find(link);
        const auto last = targets_.find(links.back());
        return target != targets_.end() && last != targets_.end() &&
               target->second == last->second && !placed_.contains(link) &&
               sameLine(areas_.at(link), areas_.at(links.back()));
    };
    const auto append = [&](const std::string& id) {
        std::optional<std::string> link;
        if (const auto found = linkOf_.find(id); found != linkOf_.end()) {
            const auto& under = found->second;
            if (continues(under)) {
                if (pieces.back().links.back() != under) {
                    pieces.back().links.push_back(under);
                    placed_.insert(under);
                }
                pieces.back().content.push_back(id);
                return;
            }
            if (placed_.insert(under).second) {
                link = under;
                linked = true;
            }
        }
        if (link || pieces.empty() || !pieces.back().links.empty()) {
            pieces.push_back(
                {{}, link ? std::vector<std::string>{*link} : std::vector<std::string>{}});
        }
        pieces.back().content.push_back(id);
    };
    for (const auto& id : content) {
        if (const auto block = blocks_.find(id); block != blocks_.end()) {
            for (const auto& run : *block->second->children) {
                append(run.id);
            }
        } else {
            append(id);
        }
    }
    if (!linked) {
        return {{content, {}}};
    }
    return pieces;
}

} // namespace pelorin::engine
