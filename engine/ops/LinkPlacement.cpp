#include "engine/ops/LinkPlacement.h"

#include "engine/inspect/LinkAreas.h"

namespace pelorin::engine {

namespace {

PageRect itemRect(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? PageRect{(*b)[0], (*b)[1], (*b)[2], (*b)[3]} : PageRect{};
}

} // namespace

LinkPlacement::LinkPlacement(const std::vector<PDFContentItem>& items,
                             const std::set<std::string>& whole) {
    struct PageLinks {
        std::vector<PageRect> rects;
        std::vector<const std::string*> ids;
    };
    std::map<std::int64_t, PageLinks> links;
    for (const auto& item : items) {
        if (item.kind == "link" && item.bounds) {
            links[item.page].rects.push_back(itemRect(item));
            links[item.page].ids.push_back(&item.id);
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
    const auto append = [&](const std::string& id) {
        std::optional<std::string> link;
        if (const auto found = linkOf_.find(id); found != linkOf_.end()) {
            const bool continues = !pieces.empty() && pieces.back().link == found->second;
            if (continues || placed_.insert(found->second).second) {
                link = found->second;
                linked = true;
            }
        }
        if (pieces.empty() || pieces.back().link != link) {
            pieces.push_back({{}, link});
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
        return {{content, std::nullopt}};
    }
    return pieces;
}

} // namespace pelorin::engine
