#include "engine/inspect/InteractiveReader.h"

#include "core/base/Text.h"
#include "core/pdf/destinations/DocumentDestinations.h"
#include "engine/inspect/FormFields.h"
#include "engine/inspect/ItemTarget.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"

#include <algorithm>
#include <set>

namespace pelorin::engine {

namespace {

using Kind = PageAnnotationFacts::Kind;

// The longest address of a URI action kept: enough to tell a link's target apart, however long
// an address a file writes.
constexpr std::size_t longestAddress = 500;

class AnnotationWalk {
public:
    AnnotationWalk(QPDF& document, const PageNumbers& pages, InteractiveReader::Result& result)
        : fields_(result.fields), destinations_(document), pages_(pages), result_(result) {}

    void page(QPDFObjectHandle page, std::int64_t number) {
        auto annotations = page.getKey("/Annots");
        if (!annotations.isArray()) {
            return;
        }
        const auto count =
            std::min<std::size_t>(static_cast<std::size_t>(annotations.getArrayNItems()),
                                  InteractiveReader::maximumAnnotationsPerPage);
        bool any = false;
        for (std::size_t i = 0; i < count; ++i) {
            auto annotation = annotations.getArrayItem(static_cast<int>(i));
            if (annotation.isDictionary()) {
                any = true;
                add(annotation, page, number, i);
            }
        }
        if (any && ObjectValues::name(page.getKey("/Tabs")) != "S") {
            ++result_.pagesWithoutTabOrder;
        }
    }

private:
    void add(QPDFObjectHandle annotation, QPDFObjectHandle page, std::int64_t number,
             std::size_t index) {
        PageAnnotationFacts facts;
        facts.rect = ObjectValues::rectangle(annotation.getKey("/Rect"));
        facts.page = number;
        const auto subtype = ObjectValues::name(annotation.getKey("/Subtype"));
        if (subtype == "Link") {
            facts.kind = Kind::link;
            facts.id = annotation.isIndirect()
                           ? ObjectValues::reference(annotation)
                           : ObjectValues::reference(page) + "@" +
                                 Numbers::integer(static_cast<std::int64_t>(index));
            facts.label = ObjectValues::text(annotation.getKey("/Contents"));
            addLink(facts, annotation);
        } else if (subtype == "Widget") {
            facts.kind = Kind::widget;
            describeWidget(annotation, facts);
        } else {
            facts.id = ObjectValues::reference(annotation);
            facts.label = ObjectValues::text(annotation.getKey("/Contents"));
        }
        if (annotation.isIndirect()) {
            result_.annotations.try_emplace(annotation.getObjGen(), std::move(facts));
        }
    }

    void addLink(const PageAnnotationFacts& facts, QPDFObjectHandle annotation) {
        if (!annotation.isIndirect()) {
            ++result_.directLinks;
        }
        if (!linkIds_.insert(facts.id).second) {
            return;
        }
        PDFLink link{facts.id, facts.page, facts.label};
        const auto action = annotation.getKey("/A");
        if (ObjectValues::name(ObjectValues::member(action, "/S")) == "URI") {
            auto address = Text::graphemePrefix(
                Text::collapse(ObjectValues::text(ObjectValues::member(action, "/URI"))),
                longestAddress);
            if (!address.empty()) {
                link.targetURI = std::move(address);
            }
        } else {
            link.targetPage = ItemTarget::of(destinations_, pages_, annotation).page;
        }
        result_.links.push_back(std::move(link));
    }

    void describeWidget(QPDFObjectHandle widget, PageAnnotationFacts& facts) {
        if (!widget.isIndirect()) {
            ++result_.directWidgets;
            return;
        }
        const auto field = fields_.fieldOfWidget.find(widget.getObjGen());
        if (field != fields_.fieldOfWidget.end()) {
            facts.id = fields_.fields[field->second].id;
            facts.label = fields_.fields[field->second].label;
        } else {
            facts.id = ObjectValues::reference(widget);
        }
    }

    const FormFields& fields_;
    DocumentDestinations destinations_;
    const PageNumbers& pages_;
    InteractiveReader::Result& result_;
    std::set<std::string> linkIds_;
};

} // namespace

InteractiveReader::Result InteractiveReader::read(QPDF& document, const PageNumbers& pages) {
    Result result;
    result.fields = FormFields::read(document);
    AnnotationWalk walk(document, pages, result);
    for (std::int64_t number = 1; number <= pages.count(); ++number) {
        walk.page(pages.page(number), number);
    }
    return result;
}

} // namespace pelorin::engine
