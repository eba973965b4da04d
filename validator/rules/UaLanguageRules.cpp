// ISO 14289-1, clause 7.2: the natural language of every text shall be determinable, and every
// language given shall be a well-formed tag.

#include "validator/LanguageTag.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <map>
#include <optional>
#include <set>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Whether the language of a structure element's text is known from it, its ancestors or the
// catalog.
bool elementHasLanguage(const CheckedDocument& document, int node) {
    return hasCatalogLanguage(document) || document.structure().language(node).has_value();
}

void outlineLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachOutlineItem(document, [&](QPDFObjectHandle item, const std::string& context) {
        if (PdfObjects::has(item, "/Title")) {
            outcome.check(hasCatalogLanguage(document), context);
        }
    });
}

template <char key>
void elementTextLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    static const std::string name = key == 'A' ? "/ActualText" : key == 'L' ? "/Alt" : "/E";
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (PdfObjects::has(nodes[index].element, name)) {
            outcome.check(elementHasLanguage(document, static_cast<int>(index)),
                          nodes[index].context);
        }
    }
}

// Whether the language of an annotation's text is known from the annotation, the structure
// element that holds it, or that element's ancestors.
bool annotationHasLanguage(const CheckedDocument& document, QPDFObjectHandle annotation) {
    if (isNonEmptyText(PdfObjects::get(annotation, "/Lang"))) {
        return true;
    }
    if (!annotation.isIndirect()) {
        return false;
    }
    std::optional<int> owner = document.structure().ownerOfObject(annotation.getObjGen());
    return owner && document.structure().language(*owner).has_value();
}

void annotationLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (isNonEmptyText(PdfObjects::get(entry.annotation, "/Contents"))) {
            outcome.check(hasCatalogLanguage(document) ||
                              annotationHasLanguage(document, entry.annotation),
                          entry.context);
        }
    }
}

// Whether a widget declares the language of its field's text: on itself, or on the structure
// element that holds it (its parent in the structure tree). A field's TU is an entry of the field,
// not text of that element's content, so the languages of the element's ancestors do not reach
// it; only the catalog's stands for the whole document.
bool widgetHasLanguage(const CheckedDocument& document, QPDFObjectHandle widget) {
    if (isNonEmptyText(PdfObjects::get(widget, "/Lang"))) {
        return true;
    }
    std::optional<int> owner =
        widget.isIndirect() ? document.structure().ownerOfObject(widget.getObjGen()) : std::nullopt;
    return owner &&
           isNonEmptyText(PdfObjects::get(
               document.structure().nodes()[static_cast<std::size_t>(*owner)].element, "/Lang"));
}

// The text of a field's TU is the field's own: its language is known from the catalog, or from
// the structure elements that hold the field's widgets (the field itself when it is merged with
// its widget, and the widgets among its descendants) when every one of them declares one. A
// field whose widgets are not in the structure tree takes no language from it. Each field of the
// tree is judged once, so that nested fields cost no more than the tree has fields.
class FieldLanguages {
public:
    explicit FieldLanguages(const CheckedDocument& document) : document_(document) {}

    bool known(QPDFObjectHandle field) {
        std::set<QPDFObjGen> path;
        return hasCatalogLanguage(document_) || widgetsHaveLanguage(field, 0, path) == true;
    }

private:
    static constexpr int maximumDepth = 64;

    // Whether every widget of the field and its descendants has a language; nothing when it has
    // no widget.
    std::optional<bool> widgetsHaveLanguage(QPDFObjectHandle field, int depth,
                                            std::set<QPDFObjGen>& path) {
        if (!field.isDictionary() || depth > maximumDepth ||
            (field.isIndirect() && path.count(field.getObjGen()) > 0)) {
            return std::nullopt;
        }
        if (field.isIndirect()) {
            if (auto found = judged_.find(field.getObjGen()); found != judged_.end()) {
                return found->second;
            }
            path.insert(field.getObjGen());
        }
        std::optional<bool> all;
        if (PdfObjects::nameAt(field, "/Subtype") == "Widget") {
            all = widgetHasLanguage(document_, field);
        }
        QPDFObjectHandle kids = PdfObjects::get(field, "/Kids");
        for (int index = 0; kids.isArray() && index < kids.getArrayNItems(); ++index) {
            if (std::optional<bool> kid =
                    widgetsHaveLanguage(kids.getArrayItem(index), depth + 1, path)) {
                all = all.value_or(true) && *kid;
            }
        }
        if (field.isIndirect()) {
            path.erase(field.getObjGen());
            judged_.emplace(field.getObjGen(), all);
        }
        return all;
    }

    const CheckedDocument& document_;
    std::map<QPDFObjGen, std::optional<bool>> judged_;
};

// Every form field with a TU entry, however empty: those of the interactive form's field tree,
// and the fields of widgets on the pages that the tree does not reach, each once.
void fieldLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    FieldLanguages languages(document);
    std::set<QPDFObjGen> checked;
    auto check = [&](QPDFObjectHandle field, const std::string& context) {
        if ((field.isIndirect() && !checked.insert(field.getObjGen()).second) ||
            !PdfObjects::has(field, "/TU")) {
            return;
        }
        outcome.check(languages.known(field), context);
    };
    for (const FoundObject& field : formFields(document)) {
        check(field.object, field.context);
    }
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype == "Widget") {
            check(fieldOf(entry), entry.context);
        }
    }
}

void wellFormedLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachLanguageEntry(document, [&](const std::string& tag, const std::string& context) {
        outcome.check(isWellFormedLanguageTag(tag), context, {tag});
    });
}

// Span marked content with an ActualText, Alt or E entry (index 0, 1, 2) has a language.
template <std::size_t key>
void spanTextLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    if (hasCatalogLanguage(document)) {
        outcome.pass(content.spanTexts[key]);
        return;
    }
    report(outcome, content.spanTexts[key], content.spanTextsWithoutLanguage[key]);
}

// The x-default text of a metadata language alternative takes the catalog's language.
void metadataLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    if (document.xmp().hasDefaultLanguageText) {
        outcome.check(hasCatalogLanguage(document), metadataContext(document));
    }
}

void contentLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    if (hasCatalogLanguage(document)) {
        outcome.pass(content.textItems);
        return;
    }
    report(outcome, content.textItems, content.textWithoutLanguage);
}

constexpr Rule uaLanguageRules[] = {
    {pdfUA1, "7.2", 2, "PDOutline", "Natural language in the Outline entries shall be determined",
     "gContainsCatalogLang == true", "Natural language in the Outline entries cannot be determined",
     outlineLanguage},
    {pdfUA1, "7.2", 21, "PDStructElem",
     "Natural language for text in ActualText attribute shall be determined",
     "ActualText == null || containsLang == true || parentLang != null || gContainsCatalogLang == "
     "true",
     "Natural language for text in ActualText attribute cannot be determined",
     elementTextLanguage<'A'>},
    {pdfUA1, "7.2", 22, "PDStructElem",
     "Natural language for text in Alt attribute shall be determined",
     "Alt == null || containsLang == true || parentLang != null || gContainsCatalogLang == true",
     "Natural language for text in Alt attribute cannot be determined", elementTextLanguage<'L'>},
    {pdfUA1, "7.2", 23, "PDStructElem",
     "Natural language for text in E attribute shall be determined",
     "E == null || containsLang == true || parentLang != null || gContainsCatalogLang == true",
     "Natural language for text in E attribute cannot be determined", elementTextLanguage<'E'>},
    {pdfUA1, "7.2", 24, "PDAnnot",
     "Natural language in the Contents entry for annotations shall be determined",
     "Contents == null || containsLang == true || gContainsCatalogLang == true",
     "Natural language in the Contents entry for annotations cannot be determined",
     annotationLanguage},
    {pdfUA1, "7.2", 25, "PDFormField",
     "Natural language in the TU key for form fields shall be determined",
     "TU == null || containsLang == true || gContainsCatalogLang == true",
     "Natural language in the TU key for form fields cannot be determined", fieldLanguage},
    {pdfUA1, "7.2", 30, "SEMarkedContent",
     "Natural language for text in ActualText attribute in Span Marked Content shall be determined",
     "tag != 'Span' || ActualText == null || Lang != null || inheritedLang != null || "
     "gContainsCatalogLang == true",
     "Natural language for text in ActualText attribute in Span Marked Content cannot be "
     "determined",
     spanTextLanguage<0>},
    {pdfUA1, "7.2", 31, "SEMarkedContent",
     "Natural language for text in Alt attribute in Span Marked Content shall be determined",
     "tag != 'Span' || Alt == null || Lang != null || inheritedLang != null || "
     "gContainsCatalogLang == true",
     "Natural language for text in Alt attribute in Span Marked Content cannot be determined",
     spanTextLanguage<1>},
    {pdfUA1, "7.2", 32, "SEMarkedContent",
     "Natural language for text in E attribute in Span Marked Content shall be determined",
     "tag != 'Span' || E == null || Lang != null || inheritedLang != null || gContainsCatalogLang "
     "== true",
     "Natural language for text in E attribute in Span Marked Content cannot be determined",
     spanTextLanguage<2>},
    {pdfUA1, "7.2", 33, "XMPLangAlt", "Natural language for document metadata shall be determined",
     "xDefault == false || gContainsCatalogLang == true",
     "Natural language for document metadata cannot be determined", metadataLanguage},
    {pdfUA1, "7.2", 29, "CosLang",
     "If the Lang entry is present in the document's Catalog dictionary or in a structure element "
     "dictionary or property list, its value shall be a language identifier as described in ISO "
     "32000-1:2008, 14.9.2. A language identifier shall be a Language-Tag as defined in RFC 3066, "
     "Tags for the Identification of Languages",
     "/^[a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*$/.test(unicodeValue)",
     "Value %1 of the Lang entry is not a Language-Tag", wellFormedLanguage},
    {pdfUA1, "7.2", 34, "SETextItem",
     "Natural language for text in page content shall be determined",
     "gContainsCatalogLang == true || Lang != null",
     "Natural language for text in page content cannot be determined", contentLanguage},
};

} // namespace

RuleTable RuleTables::uaLanguage() {
    return uaLanguageRules;
}

} // namespace pelorin::validator
