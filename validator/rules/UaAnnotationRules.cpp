// ISO 14289-1, clause 7.18: annotations shall be tagged by their function and described.

#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <qpdf/QPDFPageObjectHelper.hh>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

constexpr int hiddenFlag = 1 << 1;

bool isOneOf(const std::string& value, std::string_view allowed) {
    return allowed.find("|" + value + "|") != std::string_view::npos;
}

// Annotation types of ISO 32000-1 (12.5.6) that show or play something a reader must be told
// about; Link, Widget, Popup, PrinterMark and TrapNet have rules of their own.
constexpr std::string_view describedTypes =
    "|Text|FreeText|Line|Square|Circle|Polygon|PolyLine|Highlight|Underline|Squiggly|StrikeOut|"
    "Stamp|Caret|Ink|FileAttachment|Sound|Movie|Screen|3D|Watermark|RichMedia|Redact|";

bool isHidden(const AnnotationEntry& entry) {
    std::optional<long long> flags = PdfObjects::integerAt(entry.annotation, "/F");
    return flags && (*flags & hiddenFlag) != 0;
}

// Whether the annotation's rectangle lies wholly outside the page's crop box, where no reader
// shows it.
bool isOutsidePage(const CheckedDocument& document, const AnnotationEntry& entry) {
    QPDFObjectHandle rect = PdfObjects::get(entry.annotation, "/Rect");
    if (!rect.isRectangle()) {
        return false;
    }
    QPDFObjectHandle::Rectangle annotation = rect.getArrayAsRectangle();
    QPDFObjectHandle page = document.pages().pages()[static_cast<std::size_t>(entry.page)].page;
    QPDFObjectHandle box = QPDFPageObjectHelper(page).getCropBox();
    if (!box.isRectangle()) {
        return false;
    }
    QPDFObjectHandle::Rectangle crop = box.getArrayAsRectangle();
    double left = std::min(annotation.llx, annotation.urx);
    double right = std::max(annotation.llx, annotation.urx);
    double bottom = std::min(annotation.lly, annotation.ury);
    double top = std::max(annotation.lly, annotation.ury);
    return right < std::min(crop.llx, crop.urx) || left > std::max(crop.llx, crop.urx) ||
           top < std::min(crop.lly, crop.ury) || bottom > std::max(crop.lly, crop.ury);
}

bool isShown(const CheckedDocument& document, const AnnotationEntry& entry) {
    return !isHidden(entry) && !isOutsidePage(document, entry);
}

// The structure element whose OBJR holds the annotation.
const StructureNode* ownerOf(const CheckedDocument& document, const AnnotationEntry& entry) {
    QPDFObjectHandle annotation = entry.annotation;
    if (!annotation.isIndirect()) {
        return nullptr;
    }
    std::optional<int> owner = document.structure().ownerOfObject(annotation.getObjGen());
    return owner ? &document.structure().nodes()[static_cast<std::size_t>(*owner)] : nullptr;
}

std::string ownerType(const CheckedDocument& document, const AnnotationEntry& entry) {
    const StructureNode* owner = ownerOf(document, entry);
    return owner ? standardType(*owner) : std::string();
}

bool ownerHasAlt(const CheckedDocument& document, const AnnotationEntry& entry) {
    const StructureNode* owner = ownerOf(document, entry);
    return owner && isNonEmptyText(PdfObjects::get(owner->element, "/Alt"));
}

void taggedInAnnot(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (isOneOf(entry.subtype, "|Widget|Link|Popup|PrinterMark|TrapNet|") ||
            !isShown(document, entry)) {
            continue;
        }
        outcome.check(ownerType(document, entry) == "Annot", entry.context,
                      "The " + entry.subtype + " annotation is not nested in an Annot tag");
    }
}

void annotationDescribed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (!isOneOf(entry.subtype, describedTypes) || !isShown(document, entry)) {
            continue;
        }
        bool described = isNonEmptyText(PdfObjects::get(entry.annotation, "/Contents")) ||
                         ownerHasAlt(document, entry);
        outcome.check(described, entry.context,
                      "The " + entry.subtype +
                          " annotation has neither a Contents entry nor an Alt entry in its "
                          "structure element");
    }
}

void widgetDescribed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype != "Widget" || !isShown(document, entry)) {
            continue;
        }
        QPDFObjectHandle field = PdfObjects::has(entry.annotation, "/T")
                                     ? entry.annotation
                                     : PdfObjects::get(entry.annotation, "/Parent");
        if (!field.isDictionary()) {
            field = entry.annotation;
        }
        bool described =
            isNonEmptyText(PdfObjects::get(field, "/TU")) || ownerHasAlt(document, entry);
        outcome.check(described, entry.context,
                      "The form field has neither a TU entry nor an Alt entry in its structure "
                      "element");
    }
}

void noTrapNet(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        outcome.check(entry.subtype != "TrapNet", entry.context,
                      "The document contains a TrapNet annotation");
    }
}

void tabOrder(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const PageEntry& page : document.pages().pages()) {
        QPDFObjectHandle annotations = PdfObjects::get(page.page, "/Annots");
        if (annotations.isArray() && annotations.getArrayNItems() > 0) {
            outcome.check(PdfObjects::nameAt(page.page, "/Tabs") == "S", page.context,
                          "A page with annotations does not have Tabs set to S");
        }
    }
}

template <bool widget>
void taggedByFunction(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string_view subtype = widget ? "Widget" : "Link";
    std::string_view tag = widget ? "Form" : "Link";
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype != subtype || !isShown(document, entry)) {
            continue;
        }
        outcome.check(ownerType(document, entry) == tag, entry.context,
                      "The " + std::string(subtype) + " annotation is not nested in a " +
                          std::string(tag) + " tag");
    }
}

void linkDescribed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype == "Link" && isShown(document, entry)) {
            outcome.check(isNonEmptyText(PdfObjects::get(entry.annotation, "/Contents")),
                          entry.context, "The Link annotation has no Contents entry");
        }
    }
}

void mediaClipType(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().mediaClips) {
        outcome.check(PdfObjects::has(found.object, "/CT"), found.context,
                      "The media clip data has no CT entry");
    }
}

// A multi-language text array [(lang) (text) ...] with at least one non-empty text.
bool hasAlternateText(QPDFObjectHandle alt) {
    if (!alt.isArray()) {
        return false;
    }
    int count = alt.getArrayNItems();
    for (int index = 1; index < count; index += 2) {
        if (isNonEmptyText(alt.getArrayItem(index))) {
            return true;
        }
    }
    return false;
}

void mediaClipAlt(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().mediaClips) {
        outcome.check(hasAlternateText(PdfObjects::get(found.object, "/Alt")), found.context,
                      "The media clip data has no alternate description (Alt)");
    }
}

void attachmentNames(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype != "FileAttachment") {
            continue;
        }
        QPDFObjectHandle file = PdfObjects::get(entry.annotation, "/FS");
        bool named = PdfObjects::get(file, "/F").isString() &&
                     !PdfObjects::get(file, "/F").getStringValue().empty() &&
                     isNonEmptyText(PdfObjects::get(file, "/UF"));
        outcome.check(named, entry.context,
                      "The attached file's specification lacks a non-empty F or UF entry");
    }
}

void printerMarkUntagged(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype == "PrinterMark") {
            outcome.check(ownerOf(document, entry) == nullptr, entry.context,
                          "The PrinterMark annotation is part of the logical structure");
        }
    }
}

constexpr Rule rules[] = {
    {pdfUA1, "7.18.1", 1, "PDAnnot",
     "An annotation, except Widget, Link, Popup, PrinterMark and TrapNet annotations and "
     "annotations that are hidden or lie outside the page, shall be nested within an Annot tag",
     "the structure element holding the annotation is Annot", taggedInAnnot},
    {pdfUA1, "7.18.1", 2, "PDAnnot",
     "An annotation, except a hidden one or one outside the page, shall have a Contents entry "
     "or an alternative description (Alt) in its structure element",
     "the annotation has a non-empty Contents or its structure element a non-empty Alt",
     annotationDescribed},
    {pdfUA1, "7.18.1", 3, "PDWidgetAnnot",
     "A form field, except a hidden one or one outside the page, shall have a TU entry or an "
     "alternative description (Alt) in its structure element",
     "the field has a non-empty TU or the widget's structure element a non-empty Alt",
     widgetDescribed},
    {pdfUA1, "7.18.2", 1, "PDTrapNetAnnot", "Annotations of subtype TrapNet shall not be present",
     "no annotation is a TrapNet", noTrapNet},
    {pdfUA1, "7.18.3", 1, "PDPage",
     "Every page on which there is an annotation shall contain in its page dictionary the key "
     "Tabs, and its value shall be S",
     "a page with annotations has Tabs /S", tabOrder},
    {pdfUA1, "7.18.4", 1, "PDWidgetAnnot", "Widget annotations shall be nested within a Form tag",
     "the structure element holding the widget is Form", taggedByFunction<true>},
    {pdfUA1, "7.18.5", 1, "PDLinkAnnot", "Links shall be tagged according to their function",
     "the structure element holding the link is Link", taggedByFunction<false>},
    {pdfUA1, "7.18.5", 2, "PDLinkAnnot",
     "Links shall contain an alternate description via their Contents key",
     "the link annotation has a non-empty Contents", linkDescribed},
    {pdfUA1, "7.18.6.2", 1, "PDMediaClip", "Media clip data dictionary shall contain a CT key",
     "the media clip data has CT", mediaClipType},
    {pdfUA1, "7.18.6.2", 2, "PDMediaClip",
     "Media clip data dictionary shall contain an Alt key with an alternate description",
     "the media clip data has an Alt array with a non-empty text", mediaClipAlt},
    {pdfUA1, "7.18.7", 1, "PDFileAttachmentAnnot",
     "The file specification of a file attachment annotation shall contain the F and UF keys",
     "the annotation's FS has non-empty F and UF", attachmentNames},
    {pdfUA1, "7.18.8", 1, "PDPrinterMarkAnnot",
     "PrinterMark annotations shall not be included in the logical structure",
     "no structure element holds a PrinterMark annotation", printerMarkUntagged},
};

} // namespace

RuleTable RuleTables::uaAnnotations() {
    return rules;
}

} // namespace pelorin::validator
