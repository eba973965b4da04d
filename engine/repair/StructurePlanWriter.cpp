#include "engine/repair/StructurePlanWriter.h"

#include "core/base/LocalError.h"
#include "core/pdf/ContentTokenizer.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/ContentMarker.h"
#include "engine/repair/ContentPlaces.h"
#include "engine/repair/PlanAttributes.h"
#include "engine/repair/StaleMarks.h"
#include "engine/repair/StructureLinks.h"
#include "engine/repair/StructureNamespaces.h"
#include "engine/repair/TaggedPlanWriter.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace pelorin::engine {

namespace {

QPDFObjectHandle annotationOf(QPDF& document, QPDFObjectHandle page,
                              const ContentPlaces::Annotation& named) {
    if (!named.index) {
        return document.getObject(named.object, named.generation);
    }
    // A direct annotation becomes an object of its own, so that a tag can refer to it.
    auto annotations = page.getKey("/Annots");
    if (!annotations.isArray() || *named.index >= annotations.getArrayNItems()) {
        throw LocalError(ContentPlaces::unknownContent());
    }
    auto annotation = annotations.getArrayItem(*named.index);
    if (!annotation.isIndirect()) {
        annotation = document.makeIndirectObject(annotation);
        annotations.setArrayItem(*named.index, annotation);
    }
    return annotation;
}

class PlanWriter {
    // The marks of one content stream: a page's own content, or a form XObject's.
    struct StreamMarks {
        QPDFObjectHandle page = QPDFObjectHandle::newNull();
        QPDFObjectHandle form = QPDFObjectHandle::newNull(); // null for the page's own content
        std::vector<ContentMarker::Claim> claims;
        // Per owner (one per element that holds content here): its element and role, and the
        // MCIDs marking wrote for it.
        std::vector<QPDFObjectHandle> elements;
        std::vector<std::string> roles;
        std::vector<std::vector<int>> mcids;
        std::map<QPDFObjGen, int> ownerOf;
        std::vector<QPDFObjectHandle> holders; // the element of each MCID, once marked
    };

    // Where an element's marks in one stream go among its kids: a null kid stands in for them
    // until the content is marked.
    struct Slot {
        StreamMarks* marks = nullptr;
        int owner = 0;
    };

public:
    PlanWriter(QPDF& document, const PageNumbers& pages,
               const std::map<std::int64_t, BarredContent>& barred)
        : document_(document), pages_(pages), barred_(barred) {}

    TagElements run(const std::optional<std::vector<PDFContentItem>>& content,
                    const std::vector<StructureItem>& plan) {
        places_.emplace(pages_, content);
        root_ = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
        root_.replaceKey("/Type", QPDFObjectHandle::newName("/StructTreeRoot"));
        root_.replaceKey("/K", QPDFObjectHandle::newArray());
        const StructureNamespaces namespaces(document_, root_);
        createElements(plan, namespaces);
        for (const auto& item : plan) {
            placeElement(item);
        }
        describe(plan);
        markPages();
        fillSlots();
        StructureLinks::finish(document_, root_, parentTree_, nextKey_);
        return elements_;
    }

private:
    void createElements(const std::vector<StructureItem>& plan,
                        const StructureNamespaces& namespaces) {
        for (const auto& item : plan) {
            if (item.role == "Artifact") {
                continue;
            }
            auto element = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            element.replaceKey("/Type", QPDFObjectHandle::newName("/StructElem"));
            element.replaceKey("/S", ObjectValues::newName(item.role));
            element.replaceKey("/K", QPDFObjectHandle::newArray());
            namespaces.place(element, item.role);
            elements_[item.id] = element;
        }
    }

    QPDFObjectHandle elementOf(const std::string& id) {
        return PlanAttributes::elementOf(elements_, id);
    }

    void placeElement(const StructureItem& item) {
        const bool artifact = item.role == "Artifact";
        QPDFObjectHandle element = artifact ? QPDFObjectHandle::newNull() : elementOf(item.id);
        if (!artifact) {
            auto parent = item.parent ? elementOf(*item.parent) : root_;
            element.replaceKey("/P", parent);
            parent.getKey("/K").appendItem(element);
        }
        for (const auto& id : item.content) {
            hold(element, item.role, id);
        }
    }

    void hold(QPDFObjectHandle element, const std::string& role, const std::string& id) {
        const auto number = places_->pageOf(id);
        auto page = pages_.page(number);
        if (page.isNull()) {
            throw LocalError(ContentPlaces::unknownContent());
        }
        if (const auto annotation = ContentPlaces::annotationOf(id)) {
            if (element.isNull()) {
                return; // an annotation is no page content to mark as an artifact
            }
            auto held = annotationOf(document_, page, *annotation);
            const int key = nextKey_++;
            held.replaceKey("/StructParent", QPDFObjectHandle::newInteger(key));
            parentTree_[key] = element;
            element.getKey("/K").appendItem(StructureLinks::objectReference(held, page));
            return;
        }
        for (auto place : places_->of(id)) {
            auto& pageMarks = pageMarks_[number];
            pageMarks.page = page;
            auto* marks = &pageMarks;
            if (!place.form.isNull()) {
                // The Do stays as it is: the form's own content is marked.
                pageMarks.claims.push_back({place.drawing, place.drawing, ContentMarker::kept});
                marks = &formMarks_[place.form.getObjGen()];
                marks->page = page;
                marks->form = place.form;
            }
            marks->claims.push_back({place.first, place.last, ownerIn(*marks, element, role)});
        }
        if (!element.isNull() && !element.hasKey("/Pg")) {
            element.replaceKey("/Pg", page);
        }
    }

    // The owner that stands for `element` in a stream's marks; its marks there take the place
    // of a null kid appended to the element now, so that they keep their place among its kids.
    int ownerIn(StreamMarks& marks, QPDFObjectHandle element, const std::string& role) {
        if (element.isNull()) {
            return ContentMarker::artifact;
        }
        const auto [found, fresh] =
            marks.ownerOf.try_emplace(element.getObjGen(), static_cast<int>(marks.elements.size()));
        if (fresh) {
            marks.elements.push_back(element);
            marks.roles.push_back(role);
            marks.mcids.emplace_back();
            element.getKey("/K").appendItem(QPDFObjectHandle::newNull());
            slots_[element.getObjGen()].push_back({&marks, found->second});
        }
        return found->second;
    }

    void describe(const std::vector<StructureItem>& plan) {
        for (const auto& item : plan) {
            if (item.role != "Artifact") {
                PlanAttributes::apply(document_, elementOf(item.id), item, elements_);
            }
        }
    }

    // The stream's content marked, without the stale sequences it brought along; the element of
    // each MCID goes to `holders`.
    static std::string mark(StreamMarks& marks, const std::string& content,
                            QPDFObjectHandle resources) {
        auto result = ContentMarker::mark(content, marks.claims, marks.roles,
                                          StaleMarks::of(content, resources, false));
        for (std::size_t mcid = 0; mcid < result.owners.size(); ++mcid) {
            const auto owner = static_cast<std::size_t>(result.owners[mcid]);
            marks.holders.push_back(marks.elements[owner]);
            marks.mcids[owner].push_back(static_cast<int>(mcid));
        }
        return std::move(result.content);
    }

    // The Do operators of the stream that draw barred forms stay as they are, unless an element
    // holds them.
    void keepBarredDraws(StreamMarks& marks, int stream) {
        for (const auto& [number, barred] : barred_) {
            for (const auto& draw : barred.draws) {
                const auto index = static_cast<std::size_t>(draw.index);
                if (draw.stream == stream &&
                    std::ranges::none_of(marks.claims, [&](const ContentMarker::Claim& claim) {
                        return claim.owner != ContentMarker::kept && claim.first <= index &&
                               index <= claim.last;
                    })) {
                    marks.claims.push_back({index, index, ContentMarker::kept});
                }
            }
        }
    }

    bool barredPage(std::int64_t number) const {
        const auto found = barred_.find(number);
        return found != barred_.end() && found->second.pageContent;
    }

    // Every page's content is marked: what the plan assigns with its MCIDs, the rest as
    // artifacts, but for barred content. The forms whose content is not marked here lose their
    // stale sequences, and pages and forms the new parent tree has no key for lose the keys they
    // had.
    void markPages() {
        std::set<QPDFObjGen> forms;
        for (const auto& [object, marks] : formMarks_) {
            forms.insert(object);
        }
        for (std::int64_t number = 1; number <= pages_.count(); ++number) {
            auto page = pages_.page(number);
            auto& marks = pageMarks_[number];
            const auto resources = QPDFPageObjectHelper(page).getAttribute("/Resources", false);
            page.removeKey("/StructParents");
            if (barredPage(number)) {
                StaleMarks::clearForms(resources, forms);
                continue; // its content could not be read, so none of it is rewritten
            }
            keepBarredDraws(marks, page.getObjectID());
            const auto marked = mark(marks, ContentTokenizer::pageContent(page), resources);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&document_, marked));
            if (!marks.holders.empty()) {
                const int key = nextKey_++;
                page.replaceKey("/StructParents", QPDFObjectHandle::newInteger(key));
                parentTree_[key] = QPDFObjectHandle::newArray(marks.holders);
            }
            StaleMarks::clearForms(resources, forms);
        }
        for (auto& [object, marks] : formMarks_) {
            auto dictionary = marks.form.getDict();
            const auto resources = dictionary.getKey("/Resources");
            keepBarredDraws(marks, object.getObj());
            marks.form.replaceStreamData(
                mark(marks, ContentTokenizer::formContent(marks.form), resources),
                QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            const int key = nextKey_++;
            dictionary.removeKey("/StructParent");
            dictionary.replaceKey("/StructParents", QPDFObjectHandle::newInteger(key));
            parentTree_[key] = QPDFObjectHandle::newArray(marks.holders);
            StaleMarks::clearForms(resources, forms);
        }
    }

    // Puts each element's marked-content references in the place of its null kids.
    void fillSlots() {
        for (const auto& [object, slots] : slots_) {
            auto element = document_.getObject(object);
            auto kids = QPDFObjectHandle::newArray();
            std::size_t next = 0;
            for (auto kid : element.getKey("/K").getArrayAsVector()) {
                if (!kid.isNull() || next == slots.size()) {
                    kids.appendItem(kid);
                    continue;
                }
                const auto& [marks, owner] = slots[next++];
                for (const int mcid : marks->mcids[static_cast<std::size_t>(owner)]) {
                    kids.appendItem(StructureLinks::markReference(marks->page, mcid, marks->form));
                }
            }
            element.replaceKey("/K", kids);
        }
    }

    QPDF& document_;
    const PageNumbers& pages_;
    const std::map<std::int64_t, BarredContent>& barred_;
    std::optional<ContentPlaces> places_;
    QPDFObjectHandle root_;
    TagElements elements_;
    std::map<std::int64_t, StreamMarks> pageMarks_;
    std::map<QPDFObjGen, StreamMarks> formMarks_;
    std::map<QPDFObjGen, std::vector<Slot>> slots_; // by element, in the order of its null kids
    std::map<int, QPDFObjectHandle> parentTree_;
    int nextKey_ = 0;
};

} // namespace

TagElements StructurePlanWriter::write(QPDF& document, const PageNumbers& pages,
                                       const StructureReader::Result& tree,
                                       const std::optional<std::vector<PDFContentItem>>& content,
                                       const std::map<std::int64_t, BarredContent>& barred,
                                       const std::vector<StructureItem>& plan) {
    if (tree.present || document.getRoot().getKey("/StructTreeRoot").isDictionary()) {
        return TaggedPlanWriter::write(document, pages, tree, plan);
    }
    return PlanWriter(document, pages, barred).run(content, plan);
}

} // namespace pelorin::engine
