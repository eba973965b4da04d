#include "engine/repair/FormDrawings.h"

#include "core/model/PDFInspection.h"
#include "core/pdf/ContentTokenizer.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <charconv>

namespace pelorin::engine {

namespace {

std::optional<std::size_t> numberOf(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "s:i" split at its colon.
std::optional<std::pair<std::string_view, std::size_t>> operatorOf(std::string_view op) {
    const auto colon = op.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto index = numberOf(op.substr(colon + 1));
    if (!index) {
        return std::nullopt;
    }
    return std::pair{op.substr(0, colon), *index};
}

// "d/f:j": the Do place d and the operator f:j inside the form.
struct Place {
    std::string_view drawing;
    std::string_view stream;
    std::size_t index = 0;
};

std::optional<Place> placeOf(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto inner = operatorOf(text.substr(slash + 1));
    if (!inner) {
        return std::nullopt;
    }
    return Place{text.substr(0, slash), inner->first, inner->second};
}

} // namespace

std::optional<FormDrawings::Part> FormDrawings::partOf(std::string_view id) {
    id = id.substr(0, id.find('#'));
    const auto space = id.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    const auto rest = id.substr(space + 1);
    const auto dots = rest.find("..");
    const auto first = placeOf(rest.substr(0, dots));
    const auto drawing = first ? operatorOf(first->drawing) : std::nullopt;
    if (!first || !drawing) {
        return std::nullopt;
    }
    Part part{std::string(first->stream), first->index, first->index, std::string(first->drawing),
              drawing->second};
    if (dots == std::string_view::npos) {
        return part;
    }
    const auto end = rest.substr(dots + 2);
    if (const auto index = numberOf(end)) {
        part.last = *index;
    } else if (const auto last = placeOf(end);
               last && last->drawing == first->drawing && last->stream == first->stream) {
        part.last = last->index;
    } else {
        return std::nullopt;
    }
    return part.last >= part.first ? std::optional(part) : std::nullopt;
}

FormDrawings::FormDrawings(const std::vector<const PDFContentItem*>& items) {
    for (const auto* item : items) {
        if (const auto part = partOf(item->id)) {
            drawings_[part->stream].emplace(item->page, part->drawing);
            streamsOfDrawing_[part->drawing].insert(part->stream);
        }
    }
}

QPDFObjectHandle FormDrawings::markable(QPDFObjectHandle page, const Part& part) {
    if (drawings_[part.stream].size() != 1 || streamsOfDrawing_[part.drawing].size() != 1) {
        return QPDFObjectHandle::newNull();
    }
    auto [drawn, fresh] = drawnByPage_.try_emplace(page.getObjGen());
    if (fresh) {
        auto forms =
            QPDFPageObjectHelper(page).getAttribute("/Resources", false).getKey("/XObject");
        ContentTokenizer::forEachOperator(
            ContentTokenizer::pageContent(page), [&](const ParsedOperator& op) {
                if (op.name != "Do" || op.operands.size() != 1 || !forms.isDictionary()) {
                    return;
                }
                if (auto name = op.operands[0]; name.isName()) {
                    drawn->second.emplace(op.index, forms.getKey(name.getName()));
                }
            });
    }
    const auto found = drawn->second.find(part.drawingIndex);
    if (found == drawn->second.end()) {
        return QPDFObjectHandle::newNull();
    }
    auto form = found->second;
    const bool same = form.isStream() && form.isIndirect() &&
                      part.stream == std::to_string(form.getObjectID()) + "." +
                                         std::to_string(form.getGeneration());
    return same ? form : QPDFObjectHandle::newNull();
}

} // namespace pelorin::engine
