#include "core/structure/PlanCarryOver.h"

#include "core/base/Hashing.h"
#include "core/base/Uuid.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pelorin::PlanCarryOver {

namespace {

// One operator as drawn on a page: the operator of the page's own content, and for what a form
// XObject draws, the operator inside the form. Ordered as the page draws them.
struct Place {
    std::string_view page;
    std::int64_t pageIndex = 0;
    std::string_view form;
    std::int64_t formIndex = -1;

    friend bool operator<(const Place& a, const Place& b) {
        return std::tie(a.page, a.pageIndex, a.form, a.formIndex) <
               std::tie(b.page, b.pageIndex, b.form, b.formIndex);
    }
};

struct Span {
    Place first;
    Place last;
};

std::optional<std::int64_t> number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0)
        return std::nullopt;
    return value;
}

// "<obj>.<gen>:<index>": the stream and the operator's index in it.
std::optional<std::pair<std::string_view, std::int64_t>> op(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    const auto index = number(text.substr(colon + 1));
    if (!index)
        return std::nullopt;
    return std::pair(text.substr(0, colon), *index);
}

std::optional<Place> place(std::string_view text) {
    const auto slash = text.find('/');
    const auto page = op(text.substr(0, slash));
    if (!page)
        return std::nullopt;
    if (slash == std::string_view::npos)
        return Place{page->first, page->second, {}, -1};
    const auto form = op(text.substr(slash + 1));
    if (!form)
        return std::nullopt;
    return Place{page->first, page->second, form->first, form->second};
}

// The operators an item's id names; none for an annotation or an id of another form.
std::optional<Span> spanOf(std::string_view id) {
    const auto space = id.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    std::string_view span = id.substr(space + 1);
    span = span.substr(0, span.find('#'));
    const auto dots = span.find("..");
    const auto first = place(span.substr(0, dots));
    if (!first)
        return std::nullopt;
    if (dots == std::string_view::npos)
        return Span{*first, *first};
    const std::string_view rest = span.substr(dots + 2);
    std::optional<Place> last;
    if (rest.find(':') != std::string_view::npos) {
        last = place(rest);
    } else if (const auto index = number(rest)) {
        // The last operator in the stream of the first.
        last = *first;
        (first->form.empty() ? last->pageIndex : last->formIndex) = *index;
    }
    if (!last || *last < *first)
        return std::nullopt;
    return Span{*first, *last};
}

// Items are compared with items of their own kind drawn the same time ("#<n>").
std::string groupOf(const PDFContentItem& item) {
    const auto hash = item.id.find('#');
    return item.kind + (hash == std::string::npos ? std::string() : item.id.substr(hash));
}

// An item of the earlier reading that an element held, through its own id or its parent's.
struct Held {
    Span span;
    std::size_t slot;
};

// Where an item of the new reading goes: the slot of the plan's id it takes the place of.
struct Owner {
    std::size_t slot = 0;
    bool byID = false;
};

// The ids of the plan, each a slot in its element's content, and the earlier items they held.
class EarlierReading {
public:
    EarlierReading(const std::vector<StructureItem>& plan, const PDFInspection& before) {
        for (std::size_t element = 0; element < plan.size(); ++element) {
            for (const std::string& id : plan[element].content) {
                if (slots_.try_emplace(id, owners_.size()).second)
                    owners_.push_back({element, id});
            }
        }
        if (!before.content)
            return;
        for (const PDFContentItem& item : *before.content) {
            const auto whole = slots_.find(item.id);
            const bool parts = item.children && !item.children->empty();
            if (whole != slots_.end() && !parts)
                hold(item, whole->second);
            for (const PDFContentItem& child : parts ? *item.children : noChildren) {
                const auto own = slots_.find(child.id);
                if (own != slots_.end())
                    hold(child, own->second);
                else if (whole != slots_.end())
                    hold(child, whole->second);
            }
        }
        for (auto& [group, held] : held_)
            std::ranges::sort(
                held, [](const Held& a, const Held& b) { return a.span.first < b.span.first; });
    }

    std::size_t slotCount() const { return owners_.size(); }
    std::size_t elementOf(std::size_t slot) const { return owners_[slot].first; }
    std::string_view idOf(std::size_t slot) const { return owners_[slot].second; }

    // The slot an item of the new reading takes its place in, if any.
    std::optional<Owner> ownerOf(const PDFContentItem& item) const {
        if (const auto found = slots_.find(item.id); found != slots_.end())
            return Owner{found->second, true};
        const auto span = spanOf(item.id);
        const auto group = held_.find(groupOf(item));
        if (!span || group == held_.end())
            return std::nullopt;
        const std::vector<Held>& held = group->second;
        // Held items of one kind draw operators apart: the one starting last at or before this
        // item holds or overlaps it when it reaches it; else the next may start inside it.
        const auto next = std::ranges::upper_bound(held, span->first, std::less<>(),
                                                   [](const Held& h) { return h.span.first; });
        if (next != held.begin() && !(std::prev(next)->span.last < span->first))
            return Owner{std::prev(next)->slot, false};
        if (next != held.end() && !(span->last < next->span.first))
            return Owner{next->slot, false};
        return std::nullopt;
    }

private:
    void hold(const PDFContentItem& item, std::size_t slot) {
        if (const auto span = spanOf(item.id))
            held_[groupOf(item)].push_back({*span, slot});
    }

    static inline const std::vector<PDFContentItem> noChildren;
    std::unordered_map<std::string_view, std::size_t> slots_;
    std::vector<std::pair<std::size_t, std::string_view>> owners_; // per slot: element and id
    std::map<std::string, std::vector<Held>> held_;
};

// The id of an element made for the item `itemID`: a UUID derived from it, unique in the plan.
std::string madeID(const std::string& itemID, std::unordered_set<std::string>& taken) {
    for (int attempt = 0;; ++attempt) {
        const std::string seed =
            "carried over " + itemID + (attempt ? "#" + std::to_string(attempt) : "");
        const Bytes digest = sha256Digest(byteView(seed));
        Uuid::Octets octets{};
        std::copy_n(digest.begin(), octets.size(), octets.begin());
        octets[6] = static_cast<std::uint8_t>((octets[6] & 0x0F) | 0x80); // version 8
        octets[8] = static_cast<std::uint8_t>((octets[8] & 0x3F) | 0x80); // RFC 9562 variant
        std::string id = Uuid(octets).text();
        if (taken.insert(id).second)
            return id;
    }
}

std::string roleFor(const PDFContentItem& item) {
    if (item.kind == "link")
        return "Link";
    if (item.kind == "form")
        return "Form";
    return "Artifact";
}

} // namespace

Carried carry(const std::vector<StructureItem>& plan, const PDFInspection& before,
              const PDFInspection& after) {
    const EarlierReading earlier(plan, before);
    // The new ids of each slot, in the order the new reading lists them.
    std::vector<std::vector<std::string>> slots(earlier.slotCount());
    const bool untagged = after.nodes.empty();
    std::unordered_set<std::string> taken;
    for (const StructureItem& item : plan)
        taken.insert(item.id);
    std::vector<StructureItem> made;
    const auto make = [&](const PDFContentItem& item, std::vector<std::string> content) {
        if (untagged)
            made.push_back(StructureItem::make(madeID(item.id, taken), roleFor(item), std::nullopt,
                                               std::move(content)));
    };

    if (after.content) {
        for (const PDFContentItem& item : *after.content) {
            const std::optional<Owner> whole = earlier.ownerOf(item);
            if (whole && whole->byID) {
                slots[whole->slot].push_back(item.id);
                continue;
            }
            if (!item.children || item.children->empty()) {
                if (whole)
                    slots[whole->slot].push_back(item.id);
                else
                    make(item, {item.id});
                continue;
            }
            std::vector<std::optional<Owner>> owners;
            for (const PDFContentItem& child : *item.children)
                owners.push_back(earlier.ownerOf(child));
            const auto& first = owners.front();
            const bool oneOwner =
                first && std::ranges::all_of(owners, [&](const std::optional<Owner>& owner) {
                    return owner && !owner->byID && owner->slot == first->slot;
                });
            if (oneOwner) {
                slots[first->slot].push_back(item.id);
                continue;
            }
            if (std::ranges::none_of(owners, [](const auto& owner) { return owner.has_value(); })) {
                if (whole)
                    slots[whole->slot].push_back(item.id);
                else
                    make(item, {item.id});
                continue;
            }
            std::vector<std::string> unheld;
            for (std::size_t c = 0; c < owners.size(); ++c) {
                const std::string& id = (*item.children)[c].id;
                if (owners[c])
                    slots[owners[c]->slot].push_back(id);
                else
                    unheld.push_back(id);
            }
            if (!unheld.empty())
                make(item, std::move(unheld));
        }
    }

    Carried carried;
    std::vector<std::vector<std::string>> contents(plan.size());
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        std::vector<std::string>& ids = slots[slot];
        if (ids.empty())
            ++carried.changes.dropped;
        else if (ids.size() > 1 || ids.front() != earlier.idOf(slot))
            ++carried.changes.reassigned;
        std::vector<std::string>& content = contents[earlier.elementOf(slot)];
        std::move(ids.begin(), ids.end(), std::back_inserter(content));
    }
    for (const StructureItem& element : made)
        ++(element.role == "Artifact" ? carried.changes.artifacts : carried.changes.controls);
    if (!carried.changes.any()) {
        carried.plan = plan;
        return carried;
    }
    carried.plan.reserve(plan.size() + made.size());
    for (std::size_t element = 0; element < plan.size(); ++element) {
        const StructureItem& item = plan[element];
        // An artifact marks content and is nothing without it.
        if (item.role == "Artifact" && !item.content.empty() && contents[element].empty())
            continue;
        carried.plan.push_back(item);
        carried.plan.back().content = std::move(contents[element]);
    }
    std::move(made.begin(), made.end(), std::back_inserter(carried.plan));
    return carried;
}

} // namespace pelorin::PlanCarryOver
