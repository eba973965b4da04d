#include "engine/repair/StructurePlanWriter.h"

#include "core/base/LocalError.h"
#include "core/pdf/ContentTokenizer.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/ContentMarker.h"
#include "engine/repair/FormDrawings.h"
#include "engine/repair/PlanAttributes.h"
#include "engine/repair/StructureLinks.h"
#include "engine/repair/TaggedPlanWriter.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace pelorin::engine {

namespace {

const std::string unknownContent =
    "The new tag structure assigns page content that this PDF does not have.";

// Where a content item lies: operators of a page's own content, or an annotation.
struct Located {
    std::int64_t page = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    std::optional<std::string> annotation; // "<obj>.<gen>" or "<page obj>.<gen>@<index>"
};

std::map<std::string, std::int64_t>
pagesOfItems(const std::optional<std::vector<PDFContentItem>>& content) {
    if (!content) {
        throw LocalError(unknownContent);
    }
    std::map<std::string, std::int64_t> pages;
    std::vector<const PDFContentItem*> pending;
    for (const auto& item : *content) {
        pending.push_back(&item);
    }
    while (!pending.empty()) {
        const auto* item = pending.back();
        pending.pop_back();
        pages[item->id] = item->page;
        if (item->children) {
            for (const auto& child : *item->children) {
                pending.push_back(&child);
            }
        }
    }
    return pages;
}

std::size_t indexOf(std::string_view text) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw LocalError(unknownContent);
    }
    return index;
}

// The page-level operator index of a place: "s:i" or "s:i/f:j" (the Do at s:i).
std::size_t pageIndexOf(std::string_view place) {
    place = place.substr(0, place.find('/'));
    const auto colon = place.find(':');
    if (colon == std::string_view::npos) {
        throw LocalError(unknownContent);
    }
    return indexOf(place.substr(colon + 1));
}

Located locate(const std::string& id, std::int64_t page) {
    auto text = std::string_view(id);
    text = text.substr(0, text.find('#'));
    const auto space = text.find(' ');
    if (space == std::string_view::npos) {
        throw LocalError(unknownContent);
    }
    const auto kind = text.substr(0, space);
    const auto rest = text.substr(space + 1);
    if (kind == "link" || kind == "form") {
        return {page, 0, 0, std::string(rest)};
    }
    const auto dots = rest.find("..");
    const auto first = pageIndexOf(rest.substr(0, dots));
    if (dots == std::string_view::npos) {
        return {page, first, first, std::nullopt};
    }
    const auto end = rest.substr(dots + 2);
    const bool samePlace = end.find(':') == std::string_view::npos;
    const bool inForm = rest.substr(0, dots).find('/') != std::string_view::npos;
    const auto last = samePlace ? (inForm ? first : indexOf(end)) : pageIndexOf(end);
    return {page, first, std::max(first, last), std::nullopt};
}

QPDFObjectHandle annotationOf(QPDF& document, QPDFObjectHandle page, const std::string& ref) {
    const auto at = ref.find('@');
    const auto dot = ref.find('.');
    const int object = static_cast<int>(indexOf(std::string_view(ref).substr(0, dot)));
    if (at == std::string::npos) {
        const int generation = static_cast<int>(indexOf(std::string_view(ref).substr(dot + 1)));
        return document.getObject(object, generation);
    }
    // A direct annotation becomes an object of its own, so that a tag can refer to it.
    auto annotations = page.getKey("/Annots");
    const int index = static_cast<int>(indexOf(std::string_view(ref).substr(at + 1)));
    if (!annotations.isArray() || index >= annotations.getArrayNItems()) {
        throw LocalError(unknownContent);
    }
    auto annotation = annotations.getArrayItem(index);
    if (!annotation.isIndirect()) {
        annotation = document.makeIndirectObject(annotation);
        annotations.setArrayItem(index, annotation);
    }
    return annotation;
}

class Writer {
    struct PageMarks {
        QPDFObjectHandle form; // of a form XObject's own content
        std::vector<ContentMarker::Range> ranges;
        std::vector<QPDFObjectHandle> holders; // the element of each MCID
    };

public:
    Writer(QPDF& document, const PageNumbers& pages) : document_(document), pages_(pages) {}

    TagElements run(const std::optional<std::vector<PDFContentItem>>& content,
                    const std::vector<StructureItem>& plan) {
        const auto itemPages = pagesOfItems(content);
        forms_.emplace(*content);
        root_ = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
        root_.replaceKey("/Type", QPDFObjectHandle::newName("/StructTreeRoot"));
        root_.replaceKey("/K", QPDFObjectHandle::newArray());
        createElements(plan);
        for (const auto& item : plan) {
            placeElement(item, itemPages);
        }
        describe(plan);
        markPages();
        StructureLinks::finish(document_, root_, parentTree_, nextKey_);
        return elements_;
    }

private:
    void createElements(const std::vector<StructureItem>& plan) {
        for (const auto& item : plan) {
            if (item.role == "Artifact") {
                continue;
            }
            auto element = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            element.replaceKey("/Type", QPDFObjectHandle::newName("/StructElem"));
            element.replaceKey("/S", ObjectValues::newName(item.role));
            element.replaceKey("/K", QPDFObjectHandle::newArray());
            elements_[item.id] = element;
        }
    }

    QPDFObjectHandle elementOf(const std::string& id) {
        return PlanAttributes::elementOf(elements_, id);
    }

    void placeElement(const StructureItem& item,
                      const std::map<std::string, std::int64_t>& itemPages) {
        const bool artifact = item.role == "Artifact";
        QPDFObjectHandle element = artifact ? QPDFObjectHandle::newNull() : elementOf(item.id);
        if (!artifact) {
            auto parent = item.parent ? elementOf(*item.parent) : root_;
            element.replaceKey("/P", parent);
            parent.getKey("/K").appendItem(element);
        }
        for (const auto& id : item.content) {
            const auto page = itemPages.find(id);
            if (page == itemPages.end()) {
                throw LocalError(unknownContent);
            }
            hold(element, item.role, id, locate(id, page->second));
        }
    }

    void hold(QPDFObjectHandle element, const std::string& role, const std::string& id,
              const Located& located) {
        auto page = pages_.page(located.page);
        if (page.isNull()) {
            throw LocalError(unknownContent);
        }
        if (located.annotation) {
            if (element.isNull()) {
                return; // an annotation is no page content to mark as an artifact
            }
            auto annotation = annotationOf(document_, page, *located.annotation);
            const int key = nextKey_++;
            annotation.replaceKey("/StructParent", QPDFObjectHandle::newInteger(key));
            parentTree_[key] = element;
            element.getKey("/K").appendItem(StructureLinks::objectReference(annotation, page));
            return;
        }
        auto& marks = pageMarks_[located.page];
        if (const auto part = FormDrawings::partOf(id)) {
            if (auto form = forms_->markable(page, *part); !form.isNull()) {
                holdInForm(element, role, page, form, *part);
                if (keptDrawings_.emplace(located.page, part->drawingIndex).second) {
                    marks.ranges.push_back(
                        {part->drawingIndex, part->drawingIndex, "", std::nullopt, true});
                }
                return;
            }
            if (holdsDrawing(marks, element, located)) {
                return; // another item of the same drawing already marked it for this element
            }
        }
        if (element.isNull()) {
            marks.ranges.push_back({located.first, located.last, "", std::nullopt});
            return;
        }
        const int mcid = static_cast<int>(marks.holders.size());
        marks.ranges.push_back({located.first, located.last, role, mcid});
        marks.holders.push_back(element);
        element.getKey("/K").appendItem(
            StructureLinks::markReference(page, mcid, QPDFObjectHandle::newNull()));
        if (!element.hasKey("/Pg")) {
            element.replaceKey("/Pg", page);
        }
    }

    void describe(const std::vector<StructureItem>& plan) {
        for (const auto& item : plan) {
            if (item.role != "Artifact") {
                PlanAttributes::apply(document_, elementOf(item.id), item, elements_);
            }
        }
    }

    static bool holdsDrawing(const PageMarks& marks, QPDFObjectHandle element,
                             const Located& located) {
        return std::ranges::any_of(marks.ranges, [&](const ContentMarker::Range& range) {
            return range.first == located.first && range.last == located.last &&
                   (range.mcid ? marks.holders[static_cast<std::size_t>(*range.mcid)].getObjGen() ==
                                     element.getObjGen()
                               : element.isNull());
        });
    }

    void holdInForm(QPDFObjectHandle element, const std::string& role, QPDFObjectHandle page,
                    QPDFObjectHandle form, const FormDrawings::Part& part) {
        auto& marks = formMarks_[form.getObjGen()];
        marks.form = form;
        if (element.isNull()) {
            marks.ranges.push_back({part.first, part.last, "", std::nullopt});
            return;
        }
        const int mcid = static_cast<int>(marks.holders.size());
        marks.ranges.push_back({part.first, part.last, role, mcid});
        marks.holders.push_back(element);
        element.getKey("/K").appendItem(StructureLinks::markReference(page, mcid, form));
        if (!element.hasKey("/Pg")) {
            element.replaceKey("/Pg", page);
        }
    }

    // Every page's content is marked: what the plan assigns with its MCIDs, the rest as
    // artifacts.
    void markPages() {
        for (std::int64_t number = 1; number <= pages_.count(); ++number) {
            auto page = pages_.page(number);
            const auto found = pageMarks_.find(number);
            auto ranges = found == pageMarks_.end() ? std::vector<ContentMarker::Range>{}
                                                    : found->second.ranges;
            const auto content = ContentTokenizer::pageContent(page);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(
                                             &document_, ContentMarker::mark(content, ranges)));
            if (found != pageMarks_.end() && !found->second.holders.empty()) {
                const int key = nextKey_++;
                page.replaceKey("/StructParents", QPDFObjectHandle::newInteger(key));
                parentTree_[key] = QPDFObjectHandle::newArray(found->second.holders);
            }
        }
        for (auto& [object, marks] : formMarks_) {
            const auto content = ContentTokenizer::formContent(marks.form);
            marks.form.replaceStreamData(ContentMarker::mark(content, marks.ranges),
                                         QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            const int key = nextKey_++;
            marks.form.getDict().replaceKey("/StructParents", QPDFObjectHandle::newInteger(key));
            parentTree_[key] = QPDFObjectHandle::newArray(marks.holders);
        }
    }

    QPDF& document_;
    const PageNumbers& pages_;
    QPDFObjectHandle root_;
    TagElements elements_;
    std::map<std::int64_t, PageMarks> pageMarks_;
    std::optional<FormDrawings> forms_;
    std::map<QPDFObjGen, PageMarks> formMarks_;
    std::set<std::pair<std::int64_t, std::size_t>> keptDrawings_; // page, Do index
    std::map<int, QPDFObjectHandle> parentTree_;
    int nextKey_ = 0;
};

} // namespace

TagElements StructurePlanWriter::write(QPDF& document, const PageNumbers& pages,
                                       const StructureReader::Result& tree,
                                       const std::optional<std::vector<PDFContentItem>>& content,
                                       const std::vector<StructureItem>& plan) {
    if (tree.present || document.getRoot().getKey("/StructTreeRoot").isDictionary()) {
        return TaggedPlanWriter::write(document, pages, tree, plan);
    }
    return Writer(document, pages).run(content, plan);
}

} // namespace pelorin::engine
