// ISO 14289-1, clause 7.18: annotations shall be tagged by their function and described.

#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <qpdf/QPDFPageObjectHelper.hh>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Judges how annotations are tagged, described and ordered, together with the Form elements, page
// tab orders and media clips that belong to the same clause. The check functions share one
// signature: they walk a list taken from the document, pass over what the rule does not cover and
// report the rest to the outcome with a context that locates it. They keep no state between calls,
// so their order does not matter. Small predicates for visibility and for the owning structure
// element are shared between them. The table at the end ties each function to its clause and
// message, and uaAnnotations() hands that table out.
constexpr int hiddenFlag = 1 << 1;

// The bars around the value force a whole-word match: "Line" is searched as "|Line|", so it cannot
// match inside "|PolyLine|". Every list passed here must therefore begin and end with a bar and
// have one between entries. An empty value becomes "||", which none of the lists in this file
// contains.
bool isOneOf(const std::string& value, std::string_view allowed) {
    return allowed.find("|" + value + "|") != std::string_view::npos;
}

// Annotation types of ISO 32000-1 (12.5.6) that show or play something a reader must be told
// about; Link, Widget, Popup, PrinterMark and TrapNet have rules of their own.
constexpr std::string_view describedTypes =
    "|Text|FreeText|Line|Square|Circle|Polygon|PolyLine|Highlight|Underline|Squiggly|StrikeOut|"
    "Stamp|Caret|Ink|FileAttachment|Sound|Movie|Screen|3D|Watermark|RichMedia|Redact|";

// Tests the second lowest bit of /F. A value of 6 (binary 110) has it set and counts as hidden,
// while 4 (binary 100) does not. An annotation without an integer /F counts as not hidden and
// stays subject to the rules.
bool isHidden(const AnnotationEntry& entry) {
    std::optional<long long> flags = PdfObjects::integerAt(entry.annotation, "/F");
    return flags && (*flags & hiddenFlag) != 0;
}

// Whether the annotation's rectangle lies wholly outside the page's crop box, where no reader
// shows it.
bool isOutsidePage(const CheckedDocument& document, const AnnotationEntry& entry) {
    QPDFObjectHandle rect = PdfObjects::get(entry.annotation, "/Rect");
    // Without a usable rectangle nothing proves that the annotation is off the page, so it is
    // treated as on the page and still gets checked. The same holds for the crop box below.
    if (!rect.isRectangle()) {
        return false;
    }
    QPDFObjectHandle::Rectangle annotation = rect.getArrayAsRectangle();
    // entry.page is used directly as an index into the document's page list, so it has to be a
    // valid, non-negative position there. No range check happens here.
    QPDFObjectHandle page = document.pages().pages()[static_cast<std::size_t>(entry.page)].page;
    // The qpdf helper also finds a crop box inherited from a parent page node, and falls back to
    // the media box if there is none. Reading /CropBox straight from the page dictionary would
    // miss both cases.
    QPDFObjectHandle box = QPDFPageObjectHelper(page).getCropBox();
    if (!box.isRectangle()) {
        return false;
    }
    QPDFObjectHandle::Rectangle crop = box.getArrayAsRectangle();
    // A PDF rectangle may name any two opposite corners, so the sides are sorted before comparing.
    // For [200 50 100 80] this gives left 100, right 200, bottom 50 and top 80.
    double left = std::min(annotation.llx, annotation.urx);
    double right = std::max(annotation.llx, annotation.urx);
    double bottom = std::min(annotation.lly, annotation.ury);
    double top = std::max(annotation.lly, annotation.ury);
    // One separated side is enough to be outside. The comparisons are strict, so touching the edge
    // still counts as on the page: with a crop box from 0 to 612, a right side of 0 is not
    // outside, but -1 is.
    return right < std::min(crop.llx, crop.urx) || left > std::max(crop.llx, crop.urx) ||
           top < std::min(crop.lly, crop.ury) || bottom > std::max(crop.lly, crop.ury);
}

// Carries the two exemptions that the rules' test texts spell as "(F & 2) == 2" and
// "isOutsideCropBox == true". The flag is tested first, so the page geometry is not read for
// hidden annotations.
bool isShown(const CheckedDocument& document, const AnnotationEntry& entry) {
    return !isHidden(entry) && !isOutsidePage(document, entry);
}

// An annotation that no structure element owns has a null owner and simply yields false. The null
// test must stay ahead of the access to owner->element.
bool ownerHasAlt(const CheckedDocument& document, const AnnotationEntry& entry) {
    const StructureNode* owner = annotationOwner(document, entry);
    return owner && isNonEmptyText(PdfObjects::get(owner->element, "/Alt"));
}

// Annotations that are skipped get no check at all, so they add nothing to the outcome. For the
// others the owner's type must equal Annot exactly.
void taggedInAnnot(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (isOneOf(entry.subtype, "|Widget|Link|Popup|PrinterMark|TrapNet|") ||
            !isShown(document, entry)) {
            continue;
        }
        MessageArguments arguments = ownerTags(document, entry);
        // The subtype has to come first because the message of this rule uses %1 for it and %2 and
        // %3 for the owner's tags. taggedByFunction passes the same tags without the subtype, so
        // there they are %1 and %2.
        arguments.insert(arguments.begin(), entry.subtype);
        outcome.check(ownerType(document, entry) == "Annot", entry.context, arguments);
    }
}

// Works from a list of subtypes to include, so a subtype that is not in describedTypes is not
// checked here. A new annotation type has to be added to that list before this rule covers it.
void annotationDescribed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (!isOneOf(entry.subtype, describedTypes) || !isShown(document, entry)) {
            continue;
        }
        // Either source is enough. The annotation's own /Contents is tried first, and the owner is
        // looked up only when that is missing or empty.
        bool described = isNonEmptyText(PdfObjects::get(entry.annotation, "/Contents")) ||
                         ownerHasAlt(document, entry);
        outcome.check(described, entry.context, {entry.subtype});
    }
}

// Each shown widget is judged by itself. A /TU found through fieldOf settles it, otherwise the
// structure element owning this very widget needs an /Alt. An /Alt on the owner of another widget
// does not help.
void widgetDescribed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype != "Widget" || !isShown(document, entry)) {
            continue;
        }
        bool described =
            isNonEmptyText(PdfObjects::get(fieldOf(entry), "/TU")) || ownerHasAlt(document, entry);
        outcome.check(described, entry.context);
    }
}

void noTrapNet(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        outcome.check(entry.subtype != "TrapNet", entry.context);
    }
}

// The tab orders a page with annotations may state, by PDF/UA part: the structure order (S) for
// PDF/UA-1; for PDF/UA-2 also the annotation (A) or widget (W) order.
constexpr std::array<std::string_view, 2> tabOrders = {"|S|", "|A|W|S|"};

void tabOrder(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    // The flavour decides which of the two lists in tabOrders applies, so their order in that
    // array matters.
    std::string_view allowed = forPdfUAPart(tabOrders, flavour);
    for (const PageEntry& page : document.pages().pages()) {
        QPDFObjectHandle annotations = PdfObjects::get(page.page, "/Annots");
        // A page with no /Annots array, or with an empty one, may state any tab order or none, and
        // is not checked.
        if (annotations.isArray() && annotations.getArrayNItems() > 0) {
            std::optional<std::string> tabs = PdfObjects::nameAt(page.page, "/Tabs");
            // A missing /Tabs fails and is shown as "null" in the message. With the list "|S|" a
            // value of W fails and is reported as W, while with "|A|W|S|" it passes. R fails with
            // both lists.
            outcome.check(tabs && isOneOf(*tabs, allowed), page.context, {tabs.value_or("null")});
        }
    }
}

// One body serves two rules: true demands that a Widget sits in a Form element, false that a Link
// annotation sits in a Link element. The choice is a template argument so that each variant is a
// plain function that fits into the rule table.
template <bool widget>
void taggedByFunction(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string_view subtype = widget ? "Widget" : "Link";
    std::string_view tag = widget ? "Form" : "Link";
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype != subtype || !isShown(document, entry)) {
            continue;
        }
        outcome.check(ownerType(document, entry) == tag, entry.context, ownerTags(document, entry));
    }
}

// Whether a structure element's kids are one object reference (OBJR) and nothing else.
bool hasOneObjectReference(const StructureNode& node) {
    QPDFObjectHandle kids = PdfObjects::get(node.element, "/K");
    // /K may hold a single kid directly or in an array, so an array of one is unwrapped and both
    // spellings are judged alike. A longer array stays an array and has no /Type that could match
    // below.
    if (kids.isArray() && kids.getArrayNItems() == 1) {
        kids = kids.getArrayItem(0);
    }
    return PdfObjects::nameAt(kids, "/Type") == "OBJR";
}

void formRoleOrWidget(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Form", [&](int, const StructureNode& node) {
        // A /Role given as a name among the PrintField attributes is enough, whatever the name is,
        // and the kids are then not looked at. Without it the element must consist of the single
        // object reference.
        outcome.check(attribute(node, "PrintField", "/Role").isName() ||
                          hasOneObjectReference(node),
                      node.context);
    });
}

// Only the annotation's own /Contents counts here. An /Alt on the owning structure element, which
// annotationDescribed accepts for other subtypes, does not satisfy this rule.
void linkDescribed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype == "Link" && isShown(document, entry)) {
            outcome.check(isNonEmptyText(PdfObjects::get(entry.annotation, "/Contents")),
                          entry.context);
        }
    }
}

// Tests only that /CT is there. Its value is not examined, so this does not tell whether the
// content type is meaningful.
void mediaClipType(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().mediaClips) {
        outcome.check(PdfObjects::has(found.object, "/CT"), found.context);
    }
}

// A multi-language text array [(lang) (text) ...] with at least one non-empty text.
bool hasAlternateText(QPDFObjectHandle alt) {
    if (!alt.isArray()) {
        return false;
    }
    int count = alt.getArrayNItems();
    // Texts stand at the odd positions, each after its language, so the loop starts at 1 and steps
    // by 2. In [(en) () (de) (Film)] index 1 is empty and index 3 passes. A lone [(en)] has count
    // 1, the loop never runs and the result is false.
    for (int index = 1; index < count; index += 2) {
        if (isNonEmptyText(alt.getArrayItem(index))) {
            return true;
        }
    }
    return false;
}

// The message shows a shortened form of whatever /Alt holds, so a missing entry and one of the
// wrong shape can be told apart in the report.
void mediaClipAlt(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().mediaClips) {
        QPDFObjectHandle alt = PdfObjects::get(found.object, "/Alt");
        outcome.check(hasAlternateText(alt), found.context, {shortValue(alt)});
    }
}

// The whole test is left to checkUntagged, which receives the subtype to look for and writes to
// the same outcome.
void printerMarkUntagged(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkUntagged(document, "PrinterMark", outcome);
}

// Each entry gives the flavour, clause, test number, object type, requirement, test text, message
// and finally the function that does the checking. The placeholders %1, %2 and so on stand for the
// arguments that function passes, in that order, so message and function must be changed together.
// For example, taggedInAnnot passes three values for its three placeholders, while widgetDescribed
// passes none and its message has none.
constexpr Rule uaAnnotationRules[] = {
    {pdfUA1, "7.18.1", 1, "PDAnnot",
     "An annotation, excluding annotations of subtype Widget, PrinterMark or Link, shall be nested "
     "within an Annot tag",
     "Subtype == 'Widget' || Subtype == 'PrinterMark' || Subtype == 'Link' || isOutsideCropBox == "
     "true || (F & 2) == 2 || structParentStandardType == 'Annot'",
     "%1 annotation is an Artifact or is nested within %2 tag (standard type = %3) instead of "
     "Annot",
     taggedInAnnot},
    {pdfUA1, "7.18.1", 2, "PDAnnot",
     "An annotation (except Widget annotations or hidden annotations, or those having rectangle "
     "outside the crop-box) shall have either Contents key or an Alt entry in the enclosing "
     "structure element",
     "Subtype == 'Widget' || isOutsideCropBox == true || (F & 2) == 2 || (Contents != null && "
     "Contents != '') || (Alt != null && Alt != '')",
     "%1 annotation whose hidden flag is not set and whose rectangle is not outside the crop-box "
     "has neither Contents key nor an Alt entry in the enclosing structure element",
     annotationDescribed},
    {pdfUA1, "7.18.1", 3, "PDWidgetAnnot",
     "A form field shall have a TU key present or all its Widget annotations shall have "
     "alternative descriptions (in the form of an Alt entry in the enclosing structure elements)",
     "isOutsideCropBox == true || (F & 2) == 2 || (TU != null && TU != '') || (Alt != null && Alt "
     "!= '')",
     "A form field neither has TU key nor its Widget annotations have alternative descriptions (in "
     "the form of an Alt entry in the enclosing structure element)",
     widgetDescribed},
    {pdfUA1, "7.18.2", 1, "PDTrapNetAnnot", "Annotations of subtype TrapNet shall not be permitted",
     "isOutsideCropBox == true || (F & 2) == 2", "An annotation of subtype TrapNet exists",
     noTrapNet},
    {pdfUA1, "7.18.3", 1, "PDPage",
     "Every page on which there is an annotation shall contain in its page dictionary the key "
     "Tabs, and its value shall be S",
     "containsAnnotations == false || Tabs == 'S'",
     "A page with annotation(s) contains Tabs key with value %1 instead of S", tabOrder},
    {pdfUA1, "7.18.4", 1, "PDWidgetAnnot",
     "A Widget annotation shall be nested within a Form tag per ISO 32000-1:2008, 14.8.4.5, Table "
     "340",
     "structParentStandardType == 'Form' || isOutsideCropBox == true || (F & 2) == 2",
     "A Widget annotation is an Artifact or is nested within %1 tag (standard type = %2) instead "
     "of Form",
     taggedByFunction<true>},
    {pdfUA1, "7.18.4", 2, "SEForm",
     "If the Form element omits a Role attribute (Table 348), it shall have only one child: an "
     "object reference (14.7.4.3) identifying the widget annotation per ISO 32000-1:2008, "
     "14.8.4.5, Table 340",
     "roleAttribute != null || hasOneInteractiveChild == true",
     "The Form element omits a Role attribute and doesn't have only one child identifying the "
     "widget annotation",
     formRoleOrWidget},
    {pdfUA1, "7.18.5", 1, "PDLinkAnnot",
     "Links shall be tagged according to ISO 32000-1:2008, 14.8.4.4.2, Link Element",
     "structParentStandardType == 'Link' || isOutsideCropBox == true || (F & 2) == 2",
     "A Link annotation is an Artifact or is nested within %1 tag (standard type = %2) instead of "
     "Link",
     taggedByFunction<false>},
    {pdfUA1, "7.18.5", 2, "PDLinkAnnot",
     "Links shall contain an alternate description via their Contents key as described in ISO "
     "32000-1:2008, 14.9.3",
     "(Contents != null && Contents != '') || isOutsideCropBox == true || (F & 2) == 2",
     "A link annotation does not include an alternate description in the Contents key",
     linkDescribed},
    {pdfUA1, "7.18.6.2", 1, "PDMediaClip",
     "In the media clip data dictionary, the optional CT key (ISO 32000-1:2008, 13.2.4.2, Table "
     "274) is required",
     "CT != null", "CT key is missing from the media clip data dictionary", mediaClipType},
    {pdfUA1, "7.18.6.2", 2, "PDMediaClip",
     "In the media clip data dictionary, the optional Alt key (ISO 32000-1:2008, 13.2.4.2, Table "
     "274) is required",
     "hasCorrectAlt == true",
     "Alt key (value %1) is missing from the media clip data dictionary or has incorrect value",
     mediaClipAlt},
    {pdfUA1, "7.18.8", 1, "PDPrinterMarkAnnot",
     "PrinterMark annotations, if present, shall be considered Incidental Artifacts, as if they "
     "are hidden page elements as defined in ISO 32000-1:2008, 14.8.2.2.3",
     "structParentType == null || isOutsideCropBox == true || (F & 2) == 2",
     "A PrinterMark annotation is included in logical structure", printerMarkUntagged},
};

} // namespace

// The array has static storage duration, so the returned table stays usable for the whole run of
// the program, however RuleTable refers to it.
RuleTable RuleTables::uaAnnotations() {
    return uaAnnotationRules;
}

} // namespace pelorin::validator
