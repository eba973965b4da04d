#include "engine/repair/ContentPlaces.h"

#include "core/base/DisjointSets.h"
#include "core/base/LocalError.h"
#include "engine/inspect/PageNumbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace pelorin::engine {

namespace {

const std::vector<PDFContentItem>&
listed(const std::optional<std::vector<PDFContentItem>>& content) {
    if (!content) {
        throw LocalError(ContentPlaces::unknownContent());
    }
    return *content;
}

// Every item of the list and every child of one, parents first.
std::vector<const PDFContentItem*> everyItem(const std::vector<PDFContentItem>& content) {
    std::vector<const PDFContentItem*> items;
    for (const auto& item : content) {
        items.push_back(&item);
    }
    for (std::size_t next = 0; next < items.size(); ++next) {
        if (items[next]->children) {
            for (const auto& child : *items[next]->children) {
                items.push_back(&child);
            }
        }
    }
    return items;
}

std::size_t indexOf(std::string_view text) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw LocalError(ContentPlaces::unknownContent());
    }
    return index;
}

// An object number, generation or array index.
int numberOf(std::string_view text) {
    const auto number = indexOf(text);
    if (number > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw LocalError(ContentPlaces::unknownContent());
    }
    return static_cast<int>(number);
}

// The page-level operator index of a place: "s:i" or "s:i/f:j" (the Do at s:i).
std::size_t pageIndexOf(std::string_view place) {
    place = place.substr(0, place.find('/'));
    const auto colon = place.find(':');
    if (colon == std::string_view::npos) {
        throw LocalError(ContentPlaces::unknownContent());
    }
    return indexOf(place.substr(colon + 1));
}

// The operators of the page's own content that an item id spans: a span's first and last
// place, where content inside a form counts as the Do that draws it.
std::pair<std::size_t, std::size_t> pageRange(std::string_view id) {
    id = id.substr(0, id.find('#'));
    const auto space = id.find(' ');
    if (space == std::string_view::npos) {
        throw LocalError(ContentPlaces::unknownContent());
    }
    const auto rest = id.substr(space + 1);
    const auto dots = rest.find("..");
    const auto first = pageIndexOf(rest.substr(0, dots));
    if (dots == std::string_view::npos) {
        return {first, first};
    }
    const auto end = rest.substr(dots + 2);
    const bool samePlace = end.find(':') == std::string_view::npos;
    const bool inForm = rest.substr(0, dots).find('/') != std::string_view::npos;
    const auto last = samePlace ? (inForm ? first : indexOf(end)) : pageIndexOf(end);
    return {first, std::max(first, last)};
}

} // namespace

const std::string& ContentPlaces::unknownContent() {
    static const std::string sentence =
        "The new tag structure assigns page content that this PDF does not have.";
    return sentence;
}

ContentPlaces::ContentPlaces(const PageNumbers& pages,
                             const std::optional<std::vector<PDFContentItem>>& content)
    : pages_(pages), content_(listed(content)), every_(everyItem(content_)), forms_(every_) {
    for (const auto* item : every_) {
        items_.emplace(item->id, item);
    }
}

const PDFContentItem& ContentPlaces::item(const std::string& id) const {
    const auto found = items_.find(id);
    if (found == items_.end()) {
        throw LocalError(unknownContent());
    }
    return *found->second;
}

std::int64_t ContentPlaces::pageOf(const std::string& id) const {
    return item(id).page;
}

std::optional<ContentPlaces::Annotation> ContentPlaces::annotationOf(std::string_view id) {
    for (const std::string_view kind : {"link ", "form "}) {
        if (!id.starts_with(kind)) {
            continue;
        }
        auto ref = id.substr(kind.size());
        ref = ref.substr(0, ref.find('#'));
        const auto at = ref.find('@');
        const auto object = ref.substr(0, std::min(at, ref.size()));
        const auto dot = object.find('.');
        if (dot == std::string_view::npos) {
            throw LocalError(unknownContent());
        }
        Annotation named{numberOf(object.substr(0, dot)), numberOf(object.substr(dot + 1)),
                         std::nullopt};
        if (at != std::string_view::npos) {
            named.index = numberOf(ref.substr(at + 1));
        }
        return named;
    }
    return std::nullopt;
}

std::vector<ContentPlaces::Place> ContentPlaces::of(const std::string& id) {
    const auto& found = item(id);
    std::vector<Place> places;
    if (annotationOf(id)) {
        return places;
    }
    if (found.children && !found.children->empty()) {
        for (const auto& child : *found.children) {
            add(child, places);
        }
    } else {
        add(found, places);
    }
    return places;
}

void ContentPlaces::add(const PDFContentItem& item, std::vector<Place>& places) {
    auto page = pages_.page(item.page);
    if (page.isNull()) {
        throw LocalError(unknownContent());
    }
    if (const auto part = FormDrawings::partOf(item.id)) {
        if (auto form = forms_.markable(page, *part); !form.isNull()) {
            places.push_back({item.page, form, part->first, part->last, part->drawingIndex});
            return;
        }
    }
    const auto [first, last] = pageRange(item.id);
    places.push_back({item.page, QPDFObjectHandle::newNull(), first, last, 0});
}

std::vector<std::vector<std::string>> ContentPlaces::inseparable() {
    struct Span {
        std::size_t first = 0;
        std::size_t last = 0;
        std::size_t item = 0;
    };
    // The operators each top-level item occupies, by content stream: a page's own content (by
    // page number) or a form's.
    std::map<std::pair<std::int64_t, QPDFObjGen>, std::vector<Span>> streams;
    for (std::size_t i = 0; i < content_.size(); ++i) {
        std::vector<Place> places;
        try {
            places = of(content_[i].id);
        } catch (const LocalError&) {
            continue; // content of a damaged stream, which no repair marks
        }
        for (auto place : places) {
            const auto stream =
                place.form.isNull()
                    ? std::pair<std::int64_t, QPDFObjGen>{place.page, {}}
                    : std::pair<std::int64_t, QPDFObjGen>{0, place.form.getObjGen()};
            streams[stream].push_back({place.first, place.last, i});
        }
    }
    DisjointSets groups(content_.size());
    for (auto& [stream, spans] : streams) {
        std::ranges::sort(spans, {}, &Span::first);
        // The span that reaches furthest so far: any later span that starts within it overlaps
        // it, and every span it overlaps already shares its group.
        const Span* reach = nullptr;
        for (const auto& span : spans) {
            if (reach != nullptr && span.first <= reach->last) {
                groups.join(span.item, reach->item);
            }
            if (reach == nullptr || span.last > reach->last) {
                reach = &span;
            }
        }
    }
    std::vector<std::vector<std::string>> together;
    std::map<std::size_t, std::size_t> groupOfRoot;
    for (std::size_t i = 0; i < content_.size(); ++i) {
        const auto [found, fresh] = groupOfRoot.try_emplace(groups.root(i), together.size());
        if (fresh) {
            together.emplace_back();
        }
        together[found->second].push_back(content_[i].id);
    }
    std::erase_if(together, [](const auto& ids) { return ids.size() < 2; });
    return together;
}

} // namespace pelorin::engine
