#include "core/checks/LinkElements.h"

#include "core/base/Text.h"
#include "core/checks/TagText.h"

#include <algorithm>

namespace pelorin {

namespace {

// The descendants read for a Link element without text of its own, and the longest text kept: a
// link's words fit well within both, however much a hostile file nests inside one.
constexpr std::size_t descendantsRead = 64;
constexpr std::size_t longestText = 500;

// The element's own text, else its descendants', which follow it in reading order at a greater
// depth.
std::string elementText(const std::vector<ReadingTag>& tags, std::size_t at) {
    const ReadingTag& tag = tags[at];
    std::string text = Text::collapse(TagText::of(tag));
    const std::size_t end = std::min(tags.size(), at + 1 + descendantsRead);
    if (text.empty()) {
        for (std::size_t below = at + 1; below < end && tags[below].depth > tag.depth; ++below)
            if (std::string piece = Text::collapse(TagText::of(tags[below])); !piece.empty())
                text += (text.empty() ? "" : " ") + piece;
    }
    return Text::graphemePrefix(text, longestText);
}

} // namespace

std::optional<std::string> LinkElements::linkOfContent(std::string_view contentId) {
    constexpr std::string_view prefix = "link ";
    if (!contentId.starts_with(prefix))
        return std::nullopt;
    std::string_view reference = contentId.substr(prefix.size());
    reference = reference.substr(0, reference.find('#'));
    // Only the object's number and generation are joined by a dot; "@" and the position follow.
    const std::size_t dot = reference.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    std::string id(reference);
    id[dot] = ' ';
    return id;
}

std::unordered_map<std::string, std::string>
LinkElements::visibleTexts(const std::vector<ReadingTag>& tags,
                           const std::optional<std::vector<StructureItem>>& plan) {
    std::unordered_map<std::string_view, const StructureItem*> planned;
    if (plan) {
        for (const StructureItem& item : *plan)
            if (item.role == "Link")
                planned.try_emplace(item.id, &item);
    }
    std::unordered_map<std::string, std::string> texts;
    for (std::size_t at = 0; at < tags.size(); ++at) {
        const ReadingTag& tag = tags[at];
        if (tag.role != "Link")
            continue;
        std::vector<std::string> links;
        for (const PDFMark& mark : tag.marks)
            if (mark.kind == "link" && mark.ref)
                links.push_back(*mark.ref);
        if (const auto item = planned.find(tag.id); item != planned.end())
            for (const std::string& content : item->second->content)
                if (std::optional<std::string> link = linkOfContent(content))
                    links.push_back(std::move(*link));
        if (links.empty())
            continue;
        const std::string text = elementText(tags, at);
        if (text.empty())
            continue;
        for (std::string& link : links)
            texts.try_emplace(std::move(link), text);
    }
    return texts;
}

} // namespace pelorin
