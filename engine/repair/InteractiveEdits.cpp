#include "engine/repair/InteractiveEdits.h"

#include "core/base/LocalError.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/ObjectReference.h"

#include <qpdf/QPDF.hh>

#include <algorithm>

namespace pelorin::engine {

namespace {

const std::string unknownField =
    "The draft changes a form field that this PDF does not have or that cannot be changed.";
const std::string unknownLink = "The draft describes a link that this PDF does not have.";
const std::string unknownState = "The draft sets a button to a state it does not have.";

// The link annotations by their ids: "<obj> <gen>", or "<page obj> <gen>@<index>" for a direct
// one, as the inspection names them.
std::map<std::string, QPDFObjectHandle> linksOf(const PageNumbers& pages) {
    std::map<std::string, QPDFObjectHandle> links;
    for (auto page : pages.pages()) {
        auto annotations = page.getKey("/Annots");
        if (!annotations.isArray()) {
            continue;
        }
        for (int index = 0; index < annotations.getArrayNItems(); ++index) {
            auto annotation = annotations.getArrayItem(index);
            if (!annotation.isDictionary() ||
                ObjectValues::name(annotation.getKey("/Subtype")) != "Link") {
                continue;
            }
            links.try_emplace(annotation.isIndirect()
                                  ? ObjectValues::reference(annotation)
                                  : ObjectValues::reference(page) + "@" +
                                        Numbers::integer(static_cast<std::int64_t>(index)),
                              annotation);
        }
    }
    return links;
}

struct Field {
    QPDFObjectHandle dictionary;
    const PDFField* record = nullptr;
    std::size_t index = 0;
};

Field fieldOf(QPDF& document, const FormFields& fields, const std::string& id) {
    const auto found = std::ranges::find(fields.fields, id, &PDFField::id);
    if (found == fields.fields.end() || !found->editable) {
        throw LocalError(unknownField);
    }
    // An editable field is an indirect object, named "<obj> <gen>".
    const auto reference = parseReference(id);
    if (!reference) {
        throw LocalError(unknownField);
    }
    return {document.getObject(*reference), &*found,
            static_cast<std::size_t>(found - fields.fields.begin())};
}

bool canShow(QPDFObjectHandle widget, const std::string& state) {
    return ObjectValues::member(ObjectValues::member(widget.getKey("/AP"), "/N"),
                                ObjectValues::newName(state).getName())
        .isStream();
}

void setState(QPDF& document, const FormFields& fields, Field field, const std::string& state) {
    const auto& states = field.record->buttonStates;
    if (!states || std::ranges::find(*states, state) == states->end()) {
        throw LocalError(unknownState);
    }
    const auto name = ObjectValues::newName(state);
    field.dictionary.replaceKey("/V", name);
    for (const auto& [widget, index] : fields.fieldOfWidget) {
        if (index != field.index) {
            continue;
        }
        auto annotation = document.getObject(widget);
        annotation.replaceKey(
            "/AS", canShow(annotation, state) ? name : QPDFObjectHandle::newName("/Off"));
    }
}

void describeLinks(const PageNumbers& pages, const StructureReader::Result& tree,
                   const TagElements& elements, const std::vector<LabelEdit>& edits) {
    const auto links = linksOf(pages);
    for (const auto& edit : edits) {
        const auto found = links.find(edit.id);
        if (found == links.end()) {
            throw LocalError(unknownLink);
        }
        auto annotation = found->second;
        annotation.replaceKey("/Contents", QPDFObjectHandle::newUnicodeString(edit.label));
        if (!annotation.isIndirect()) {
            continue;
        }
        for (const auto& held : tree.annotations) {
            if (held.annotation == annotation.getObjGen()) {
                auto element = elements.at(held.node);
                element.replaceKey("/Alt", QPDFObjectHandle::newUnicodeString(edit.label));
            }
        }
    }
}

} // namespace

void InteractiveEdits::apply(QPDF& document, const PageNumbers& pages, const FormFields& fields,
                             const StructureReader::Result& tree, const TagElements& elements,
                             const PDFEdits& edits) {
    for (const auto& edit : edits.forms) {
        fieldOf(document, fields, edit.id)
            .dictionary.replaceKey("/TU", QPDFObjectHandle::newUnicodeString(edit.label));
    }
    for (const auto& edit : edits.buttonStates.value_or(std::vector<ButtonStateEdit>{})) {
        setState(document, fields, fieldOf(document, fields, edit.id), edit.state);
    }
    if (!edits.links.empty()) {
        describeLinks(pages, tree, elements, edits.links);
    }
}

} // namespace pelorin::engine
