// ISO 14289-2 (PDF/UA-2), clauses 8.2.5.20 (links), 8.9 (annotations) and 8.10 (forms):
// annotations are tagged by their function or are artifacts, and say what they are.

#include "core/xml/UntrustedXml.h"
#include "validator/Decimal.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <libxml/tree.h>

#include <map>
#include <vector>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;
using RuleTables::sameAs;

// These masks are tested against the F entry of an annotation in hiddenAreArtifacts. The values
// must agree with the test texts in the rule table, which spell them as plain numbers: F & 1, F &
// 32 and F & 256.
constexpr long long invisibleFlag = 1;
// Bit 6 of F when bits are counted from 1, so the shift is 5 and the value 32.
constexpr long long noViewFlag = 1 << 5;
// Bit 9 of F, value 256. It cancels the effect of NoView in the N form of hiddenAreArtifacts: F =
// 32 counts as hidden, F = 288 (32 + 256) does not.
constexpr long long toggleNoViewFlag = 1 << 8;

// Calls `visit` for every annotation of the subtype.
void forEachAnnotation(const CheckedDocument& document, std::string_view subtype,
                       const std::function<void(const AnnotationEntry&)>& visit) {
    // The walk follows the order of document.annotations(). linksShareTarget depends on that
    // order, because the first link it meets for an element becomes the one that later links are
    // compared with.
    for (const AnnotationEntry& entry : document.annotations()) {
        // The match is exact and case-sensitive, and subtypes are written without the leading
        // slash of a PDF name.
        if (entry.subtype == subtype) {
            visit(entry);
        }
    }
}

// Annotations of a subtype that PDF/UA-2 does not allow: Sound (S) and Movie (M).
template <char kind>
void forbiddenAnnotation(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Being of this subtype is the failure, so fail is called without a condition and without
    // message arguments. The table instantiates this with 'S' and 'M'; the conditional treats a
    // letter other than 'S' as Movie, so a third subtype needs its own branch.
    forEachAnnotation(document, kind == 'S' ? "Sound" : "Movie",
                      [&](const AnnotationEntry& entry) { outcome.fail(entry.context); });
}

// Popups are held to a stricter rule than widgets or watermarks: no owning element is acceptable,
// whatever its type. The table message takes the tag and the standard type of the owner as %1 and
// %2.
void popupUntagged(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkUntagged(document, "Popup", outcome);
}

// There is no exemption here for a link without an owning element, unlike in widgetInForm and
// watermarkInAnnot. The message of the row therefore speaks of an artifact as well as of a wrong
// tag.
void linkOrReference(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "Link", [&](const AnnotationEntry& entry) {
        // The standard type is compared, not the tag as written, so a custom tag that is role
        // mapped to Link satisfies the rule. The message still shows both.
        std::string type = ownerType(document, entry);
        outcome.check(type == "Link" || type == "Reference", entry.context,
                      ownerTags(document, entry));
    });
}

// Where a link goes: its destination, else its action's type and URI or destination, which for a
// go-to action with a structure destination is its SD (PDF 2.0 readers go there, not to its D).
std::string linkTarget(QPDFObjectHandle link) {
    // Dest is looked at first and ends the search, so an action on the same annotation has no
    // influence on the target when Dest is present.
    if (PdfObjects::has(link, "/Dest")) {
        return PdfObjects::get(link, "/Dest").unparse();
    }
    QPDFObjectHandle action = PdfObjects::get(link, "/A");
    // SD wins over D when both are there. Two go-to actions with the same D but different SD
    // entries therefore count as different targets.
    QPDFObjectHandle destination = PdfObjects::get(action, "/SD");
    if (destination.isNull()) {
        destination = PdfObjects::get(action, "/D");
    }
    // The three parts stay in a fixed order with a space between them even when one is missing, so
    // equal strings mean equal type, address and destination. A go-to action without a URI gives
    // "GoTo", two spaces and the destination in PDF syntax. The result is for comparison and is
    // not shown in a message.
    return PdfObjects::nameAt(action, "/S").value_or("") + " " +
           PdfObjects::textAt(action, "/URI").value_or("") + " " + destination.unparse();
}

// "12 0 obj", the key that names an object in a message.
std::string objectKey(QPDFObjectHandle object) {
    // A direct object has no number of its own and comes out as "0 0 obj".
    return decimal(object.getObjectID()) + " " + decimal(object.getGeneration()) + " obj";
}

// The Link annotations of one Link or Reference element go to one place; a failure names the
// element, the annotation and the first annotation of the element with another target.
void linksShareTarget(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Maps the index of an owning element in the node list to the first link seen under it. It
    // lives for one run of the rule, so elements of different documents cannot mix.
    std::map<int, QPDFObjectHandle> firstLinkOf;
    forEachAnnotation(document, "Link", [&](const AnnotationEntry& entry) {
        const StructureNode* owner = annotationOwner(document, entry);
        // A link without an owner gets an empty type and leaves at the test below. That test also
        // guarantees that owner is not null in the lines after it.
        std::string type = owner ? standardType(*owner) : std::string();
        // Links under other tags are left to linkOrReference, so a wrongly tagged link is not
        // reported here too.
        if (type != "Link" && type != "Reference") {
            return;
        }
        // The subtraction gives an index only while owner points into the array behind nodes(). If
        // annotationOwner ever returned a copy of a node, this would be undefined behaviour and
        // the grouping would break.
        int index = static_cast<int>(owner - document.structure().nodes().data());
        // try_emplace leaves an existing entry alone, so first stays the earliest link of the
        // element. For the earliest link itself, first is that same annotation.
        QPDFObjectHandle first = firstLinkOf.try_emplace(index, entry.annotation).first->second;
        // With links A, B and C under one element and targets x, x and y, A is compared with
        // itself and passes, B passes, and C fails with A named as the other link. Comparing with
        // the first link is enough, since if all equal the first they equal each other.
        outcome.check(linkTarget(first) == linkTarget(entry.annotation), entry.context,
                      {objectKey(owner->element), objectKey(entry.annotation), objectKey(first)});
    });
}

// Whether a flag is set, as a message names it: "1", "0", or "null" without flags.
std::string flagValue(const std::optional<long long>& flags, long long flag) {
    // An F entry of 0 and a missing F both mean that nothing is hidden, but the message keeps them
    // apart as "0" and "null".
    return flags ? ((*flags & flag) != 0 ? "1" : "0") : "null";
}

// Annotations hidden by their flags (Invisible: I; NoView without ToggleNoView: N) are not in
// the structure tree; a failure names the owning tags and the flags.
template <char kind>
void hiddenAreArtifacts(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Each annotation gets a check, hidden or not, so visible ones are recorded as passes. The
    // loop cannot use forEachAnnotation because the flags apply to all subtypes.
    for (const AnnotationEntry& entry : document.annotations()) {
        std::optional<long long> flags = PdfObjects::integerAt(entry.annotation, "/F");
        // A missing F counts as no flags set, while flags itself stays empty for flagValue to
        // report.
        long long set = flags.value_or(0);
        // With kind 'N', F = 32 is hidden, F = 288 is not, and F = 256 is not either, because
        // ToggleNoView has no effect without NoView. With kind 'I' just the lowest bit counts, so
        // F = 33 is hidden under both forms.
        bool hidden = kind == 'I' ? (set & invisibleFlag) != 0
                                  : (set & noViewFlag) != 0 && (set & toggleNoViewFlag) == 0;
        // The owner's tag and standard type come first as %1 and %2, and the flags are appended as
        // %3 and %4. Changing the order here would put values in the wrong places of the two
        // messages.
        MessageArguments arguments = ownerTags(document, entry);
        if (kind == 'I') {
            arguments.push_back(flagValue(flags, invisibleFlag));
        } else {
            arguments.push_back(flagValue(flags, noViewFlag));
            arguments.push_back(flagValue(flags, toggleNoViewFlag));
        }
        // The annotation fails when it is hidden and still has an owning element. Having no owner
        // is what this rule takes as being an artifact.
        outcome.check(!hidden || !annotationOwner(document, entry), entry.context, arguments);
    }
}

// The markup annotations of ISO 32000-2 (12.5.6.2, Table 171).
constexpr std::string_view markupTypes =
    "|Text|FreeText|Line|Square|Circle|Polygon|PolyLine|Highlight|Underline|Squiggly|StrikeOut|"
    "Caret|Stamp|Ink|FileAttachment|Sound|Redact|Projection|";

bool isMarkup(const AnnotationEntry& entry) {
    // The bars around the name make the search match whole entries: "|Line|" is found as its own
    // entry and not inside "|PolyLine|". New types must keep one bar on each side, including where
    // the list is split over two string literals. The first test keeps an annotation without a
    // subtype out, whatever the list looks like.
    return !entry.subtype.empty() &&
           markupTypes.find("|" + entry.subtype + "|") != std::string_view::npos;
}

// An unowned markup annotation gets no exemption here, in contrast to watermarkInAnnot, which
// covers a subtype that may also be used as an artifact.
void markupInAnnot(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (isMarkup(entry)) {
            outcome.check(ownerType(document, entry) == "Annot", entry.context,
                          ownerTags(document, entry));
        }
    }
}

// The words of a text joined by single spaces.
std::string collapsedSpace(std::string_view text) {
    // A blank is remembered rather than written, and one space is added when the next visible
    // character arrives. Thus "  a \n b " becomes "a b": leading blanks are dropped because result
    // is still empty, trailing ones because no character follows.
    std::string result;
    bool space = false;
    for (char c : text) {
        // Works on bytes and treats just these five as blank. The bytes of a multi-byte UTF-8
        // character are not among them, so such characters, a no-break space included, pass
        // through unchanged.
        bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (!blank) {
            result += space && !result.empty() ? std::string(" ") + c : std::string(1, c);
        }
        // Set after the character is handled, because the line that adds the space needs to know
        // about the character before this one.
        space = blank;
    }
    return result;
}

// The plain text of a rich text string (XHTML, ISO 32000-2, 12.7.4.4): the text of its
// elements; text that is not well-formed XML stands as written.
std::string richTextContent(const std::string& rich) {
    // parsed owns the tree that root points into, so it has to stay in scope until the content has
    // been read.
    XmlDocument parsed = parseUntrustedXml(rich, "annotation rich text");
    xmlNodePtr root = parsed ? xmlDocGetRootElement(parsed.get()) : nullptr;
    // Covers both text that did not parse and a document without a root element. Plain text in RC
    // is thus still compared with Contents instead of being skipped.
    if (!root) {
        return collapsedSpace(rich);
    }
    // Gathers the text of root and its descendants without the markup: a paragraph holding "One "
    // and a bold "two" gives "One two". The caller owns the returned buffer.
    xmlChar* content = xmlNodeGetContent(root);
    // The text is copied into a std::string before the buffer is freed; the view passed to
    // collapsedSpace must not refer to libxml2 memory.
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return collapsedSpace(text);
}

// A markup annotation's rich text (RC, a string or a stream) and its Contents say the same;
// white space runs count as one space.
void richTextMatchesContents(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        QPDFObjectHandle value = PdfObjects::get(entry.annotation, "/RC");
        // RC may be stored either way, so both forms are brought to one optional string. It stays
        // empty when neither helper yields text, and then there is nothing to compare.
        std::optional<std::string> rich =
            value.isStream() ? PdfObjects::streamData(value) : PdfObjects::text(value);
        std::optional<std::string> contents = PdfObjects::textAt(entry.annotation, "/Contents");
        // Annotations that are not markup, or that lack one of the two texts, record neither pass
        // nor failure. Whether Contents has to exist is the business of other rules.
        if (isMarkup(entry) && rich && contents) {
            // Both sides go through collapsedSpace, so line breaks used to lay out the XHTML make
            // no difference. The message shows the two values as stored, markup and spacing
            // included.
            outcome.check(richTextContent(*rich) == collapsedSpace(*contents), entry.context,
                          {*rich, *contents});
        }
    }
}

// An annotation type that shall say what it is with Contents (and for a stamp, also Name).
struct Described {
    // Compared with AnnotationEntry::subtype through forEachAnnotation, so it is written without a
    // slash. The view refers to a string literal and stays valid for the life of the program.
    std::string_view subtype;
    // True if a Name entry can stand in for Contents. In the list below that holds for Stamp
    // alone.
    bool nameSuffices;
};

// The position in this array is the template argument of contentsPresent in the rule table:
// contentsPresent<0> is Stamp, contentsPresent<4> is RichMedia. Reordering or inserting entries
// would still compile but would tie clauses to the wrong subtypes, so add new types at the end and
// raise the array size.
constexpr std::array<Described, 5> describedAnnotationTypes = {{
    {"Stamp", true},
    {"Ink", false},
    {"Screen", false},
    {"3D", false},
    {"RichMedia", false},
}};

// The index is a template parameter so that each instantiation has the plain signature the table
// stores, with no captured state. An index past the end is not rejected by operator[], so keep it
// below the array size.
template <std::size_t index>
void contentsPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const Described& described = describedAnnotationTypes[index];
    forEachAnnotation(document, described.subtype, [&](const AnnotationEntry& entry) {
        // Presence of the key is what counts here; the text is not read. A Stamp with just a Name
        // passes, while an Ink annotation with just a Name fails because its nameSuffices is
        // false.
        outcome.check(PdfObjects::has(entry.annotation, "/Contents") ||
                          (described.nameSuffices && PdfObjects::has(entry.annotation, "/Name")),
                      entry.context);
    });
}

void attachmentRelationship(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "FileAttachment", [&](const AnnotationEntry& entry) {
        QPDFObjectHandle file = PdfObjects::get(entry.annotation, "/FS");
        // FS can also be a plain string naming a file, which has no place for AFRelationship. Such
        // an annotation is left out rather than failed.
        if (file.isDictionary()) {
            outcome.check(PdfObjects::has(file, "/AFRelationship"), entry.context);
        }
    });
}

void zeroSizeWidget(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "Widget", [&](const AnnotationEntry& entry) {
        QPDFObjectHandle rect = PdfObjects::get(entry.annotation, "/Rect");
        // Without a readable rectangle there is no size to judge, so the widget is left out. The
        // test must come before the conversion below.
        if (!rect.isRectangle()) {
            return;
        }
        QPDFObjectHandle::Rectangle box = rect.getArrayAsRectangle();
        // Both dimensions have to be zero. A Rect of [10 10 10 30] has no width but a height of
        // 20, so it is not empty and its widget may be tagged.
        bool empty = box.urx == box.llx && box.ury == box.lly;
        outcome.check(!empty || !annotationOwner(document, entry), entry.context,
                      ownerTags(document, entry));
    });
}

void watermarkInAnnot(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "Watermark", [&](const AnnotationEntry& entry) {
        const StructureNode* owner = annotationOwner(document, entry);
        // An unowned watermark passes, since the requirement applies when it is used as real
        // content. The null test also protects the dereference after it.
        outcome.check(!owner || standardType(*owner) == "Annot", entry.context,
                      ownerTags(document, entry));
    });
}

// Looks at the element that directly owns the annotation and not at its ancestors, as the clause
// speaks of the directly enclosing element.
void contentsMatchesAlt(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        const StructureNode* owner = annotationOwner(document, entry);
        std::optional<std::string> contents = PdfObjects::textAt(entry.annotation, "/Contents");
        std::optional<std::string> alt =
            owner ? PdfObjects::textAt(owner->element, "/Alt") : std::nullopt;
        // Passes unless both texts exist and differ. The comparison is exact: "Save " and "Save"
        // fail, whereas richTextMatchesContents would treat such spacing as equal.
        outcome.check(!contents || !alt || *contents == *alt, entry.context,
                      {contents.value_or("null"), alt.value_or("null")});
    }
}

void widgetInForm(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "Widget", [&](const AnnotationEntry& entry) {
        const StructureNode* owner = annotationOwner(document, entry);
        // A widget outside the structure tree is accepted as an artifact. With an owner, the
        // standard type decides, so a custom tag mapped to Form is fine.
        outcome.check(!owner || standardType(*owner) == "Form", entry.context,
                      ownerTags(document, entry));
    });
}

// Goes from the Form elements to their widgets, the opposite direction to the other widget rules,
// because the limit is on the element. It reads K directly to count object references.
void oneWidgetPerForm(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Form", [&](int, const StructureNode& node) {
        QPDFObjectHandle kids = PdfObjects::get(node.element, "/K");
        // K may hold one item or an array of them; wrapping a single item lets the loop treat both
        // alike.
        std::vector<QPDFObjectHandle> items =
            kids.isArray() ? kids.getArrayAsVector() : std::vector<QPDFObjectHandle>{kids};
        int widgets = 0;
        for (QPDFObjectHandle& item : items) {
            QPDFObjectHandle object = PdfObjects::get(item, "/Obj");
            // An item counts when it is an object reference (OBJR) whose Obj is a Widget. Marked
            // content and child elements in K add nothing, so widgets of a nested Form count for
            // that Form. Missing names compare unequal to the literals, so incomplete items add 0.
            widgets += PdfObjects::nameAt(item, "/Type") == "OBJR" &&
                               PdfObjects::nameAt(object, "/Subtype") == "Widget"
                           ? 1
                           : 0;
        }
        // A Form without widgets passes too. The count is passed along even on success, as %1 of
        // the message.
        outcome.check(widgets <= 1, node.context, {decimal(widgets)});
    });
}

// A widget without a label (an Lbl in its Form element) says what it is with Contents.
void widgetLabelled(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "Widget", [&](const AnnotationEntry& entry) {
        const StructureNode* owner = annotationOwner(document, entry);
        // Starts false, so a widget without an owner or without an Lbl child depends on its
        // Contents entry.
        bool label = false;
        // Only direct children of the owner are searched; an Lbl deeper down does not count. The
        // conditional yields a temporary vector, which the range-for keeps alive for the loop. The
        // ints are indices into the node list.
        for (int child : owner ? owner->children : std::vector<int>{}) {
            label = label ||
                    standardType(document.structure().nodes()[static_cast<std::size_t>(child)]) ==
                        "Lbl";
        }
        outcome.check(label || PdfObjects::has(entry.annotation, "/Contents"), entry.context);
    });
}

void widgetActionsDescribed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "Widget", [&](const AnnotationEntry& entry) {
        // Without AA nothing is recorded. With it, a label does not help as it does in
        // widgetLabelled: Contents itself must be there.
        if (PdfObjects::has(entry.annotation, "/AA")) {
            outcome.check(PdfObjects::has(entry.annotation, "/Contents"), entry.context);
        }
    });
}

// A text field's rich text value (RV) comes with a plain value (V) of the same text.
void richValueMatches(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachAnnotation(document, "Widget", [&](const AnnotationEntry& entry) {
        // FT, V and RV are read from the field that fieldOf finds for the widget, not from the
        // entry itself. A field with several widgets is checked once for each of them, each time
        // with that widget's context.
        QPDFObjectHandle field = fieldOf(entry);
        if (PdfObjects::nameAt(field, "/FT") != "Tx" || !PdfObjects::has(field, "/RV")) {
            return;
        }
        std::optional<std::string> value = PdfObjects::textAt(field, "/V");
        std::optional<std::string> rich = PdfObjects::textAt(field, "/RV");
        // V must exist, and then both optionals are compared, so an RV that gives no text is
        // unequal to it and fails. In that case the message falls back on shortValue of the raw
        // RV, so %1 still shows something; a missing V is shown as "null".
        outcome.check(
            value && rich == value, entry.context,
            {rich.value_or(shortValue(PdfObjects::get(field, "/RV"))), value.value_or("null")});
    });
}

// The graphics of a signature's appearance have an Alt from the marked content around them or
// from the structure element that holds the signature's widget.
void signatureGraphicsDescribed(const CheckedDocument& document, const Flavour&,
                                RuleOutcome& outcome) {
    // The work was done when the content facts were gathered. This rule just passes on the
    // signature graphics and those among them without an Alt, so it visits no annotations itself.
    const ContentFacts& content = document.content();
    report(outcome, content.signatureGraphics, content.signatureGraphicsWithoutAlt);
}

const std::vector<Rule>& ua2AnnotationRules() {
    // Built once, on the first call, and then kept until the program ends, so the returned
    // reference stays valid. Two rows borrow their check from the PDF/UA-1 rules through sameAs,
    // which is why those rules must be available by then.
    static const std::vector<Rule> table = {
        {pdfUA2, "8.2.5.20", 1, "PDLinkAnnot",
         "A link annotation and its associated content shall be enclosed in either a Link or "
         "Reference structure element",
         "structParentStandardType == 'Link' || structParentStandardType == 'Reference'",
         "A Link annotation is an Artifact or is nested within %1 tag (standard type = %2) instead "
         "of Link or Reference",
         linkOrReference},
        {pdfUA2, "8.2.5.20", 2, "PDLinkAnnot",
         "Link annotations that target different locations shall be in separate Link or Reference "
         "structure elements",
         "differentTargetAnnotObjectKey == null",
         "Struct element %1 contains Link annotations %1 and %2 that target different locations",
         linksShareTarget},
        {pdfUA2, "8.9.2.2", 1, "PDAnnot",
         "Annotations shall be artifacts, if the Invisible flag is set in accordance with ISO "
         "32000-2:2020, Table 167",
         "structParentType == null || isArtifact == true || (F & 1) == 0",
         "An invisible annotation is included in logical structure with tag %1 (standard type = "
         "%2, Invisible = %3)",
         hiddenAreArtifacts<'I'>},
        {pdfUA2, "8.9.2.2", 2, "PDAnnot",
         "Annotations shall be artifacts if the NoView flag is set and the ToggleNoView flag is "
         "not set in accordance with ISO 32000-2:2020, Table 167",
         "structParentType == null || isArtifact == true || ((F & 32) == 0 || (F & 256) == 256)",
         "A no-view annotation is included in logical structure with tag %1 (standard type = %2, "
         "NoView = %3, ToggleNoView = %4)",
         hiddenAreArtifacts<'N'>},
        {pdfUA2, "8.9.2.3", 1, "PDMarkupAnnot",
         "Markup annotations shall be enclosed within Annot structure elements",
         "structParentStandardType == 'Annot'",
         "A Markup annotation is an Artifact or is nested within %1 tag (standard type = %2) "
         "instead of Annot",
         markupInAnnot},
        {pdfUA2, "8.9.2.3", 2, "PDMarkupAnnot",
         "When both RC and Contents entries are present for markup annotation, they shall be "
         "textually equivalent",
         "containsRC == false || Contents == null || RC == Contents",
         "A Markup annotation contains Contents and RC entries with non-equivalent textual values "
         "(RC = %1, Contents = %2)",
         richTextMatchesContents},
        {pdfUA2, "8.9.2.4.7", 1, "PDRubberStampAnnot",
         "If the Name entry is insufficient to describe the intent of the stamp annotation, a "
         "Contents entry describing the author’s intent shall be provided",
         "Name != null || Contents != null",
         "Rubber stamp annotation contains neither Name nor Contents entry", contentsPresent<0>},
        {pdfUA2, "8.9.2.4.8", 1, "PDInkAnnot",
         "A Contents entry describing the author’s intent shall be provided for Ink annotation",
         "Contents != null", "Ink annotation does not contain Contents entry", contentsPresent<1>},
        {pdfUA2, "8.9.2.4.9", 1, "PDPopupAnnot",
         "Popup annotations shall not be present in the structure tree", "structParentType == null",
         "A Popup annotation is included in logical structure with tag %1 (standard type = %2)",
         popupUntagged},
        {pdfUA2, "8.9.2.4.10", 1, "PDFileAttachmentAnnot",
         "When a file attachment annotation references a file specification dictionary, the file "
         "specification dictionary shall include an AFRelationship entry",
         "containsFS == false || AFRelationship != null",
         "The file specification dictionary referenced by a file attachment annotation does not "
         "include AFRelationship entry",
         attachmentRelationship},
        {pdfUA2, "8.9.2.4.11", 1, "PDSoundAnnot",
         "Sound annotation cannot be used when conforming to PDF/UA-2", "false",
         "An annotation of subtype Sound exists", forbiddenAnnotation<'S'>},
        {pdfUA2, "8.9.2.4.11", 2, "PDMovieAnnot",
         "Movie annotation cannot be used when conforming to PDF/UA-2", "false",
         "An annotation of subtype Movie exists", forbiddenAnnotation<'M'>},
        {pdfUA2, "8.9.2.4.12", 1, "PDScreenAnnot",
         "Screen annotations shall include a Contents entry", "Contents != null",
         "Screen annotation does not contain Contents entry", contentsPresent<2>},
        {pdfUA2, "8.9.2.4.13", 1, "PDWidgetAnnot",
         "A widget annotation of zero height and width shall be an artifact",
         "width != 0 || height != 0 || structParentType == null || isArtifact == true",
         "A Widget annotation of zero height and width is not marked as an Artifact (structure tag "
         "= %1, standard type = %2)",
         zeroSizeWidget},
        {pdfUA2, "8.9.2.4.14", 1, "PDPrinterMarkAnnot",
         "A printer's mark annotation shall be an artifact",
         "structParentType == null || isArtifact == true",
         "A PrinterMark annotation is included in logical structure with tag %1 (standard type = "
         "%2)",
         sameAs("7.18.8", 1).check},
        {pdfUA2, "8.9.2.4.16", 1, "PDWatermarkAnnot",
         "When used as real content, Watermark annotations shall be enclosed within Annot "
         "structure elements",
         "structParentType == null || isArtifact == true || structParentStandardType == 'Annot'",
         "A Watermark annotation is nested within %1 tag (standard type = %2) instead of Annot",
         watermarkInAnnot},
        {pdfUA2, "8.9.2.4.19", 1, "PD3DAnnot",
         "3D annotation shall include alternate description in respective Contents entry",
         "Contents != null", "3D annotation does not contain Contents entry", contentsPresent<3>},
        {pdfUA2, "8.9.2.4.19", 2, "PDRichMediaAnnot",
         "RichMedia annotation shall include alternate description in respective Contents entry",
         "Contents != null", "RichMedia annotation does not contain Contents entry",
         contentsPresent<4>},
        {pdfUA2, "8.9.3.3", 1, "PDPage",
         "Every page that includes an annotation shall contain a Tabs entry in its page dictionary "
         "in accordance with ISO 32000-2:2020, Table 31, and its value shall be A, W or S",
         "containsAnnotations == false || Tabs == 'A' || Tabs == 'W' || Tabs == 'S'",
         "A page with annotation(s) contains Tabs key with value %1 instead of A, W or S",
         sameAs("7.18.3", 1).check},
        {pdfUA2, "8.9.4.2", 1, "PDAnnot",
         "Where an annotation has a Contents entry and the directly enclosing structure element "
         "has an Alt entry, the values of Alt and Contents shall be identical",
         "Contents == null || Alt == null || Contents == Alt",
         "Both Contents and Alt entries are present for the annotation, but they are not identical "
         "(Contents = %1, Alt = %2)",
         contentsMatchesAlt},
        {pdfUA2, "8.10.1", 1, "PDWidgetAnnot",
         "Each widget annotation shall be enclosed by a Form structure element unless the widget "
         "annotation is an artifact",
         "structParentType == null || structParentStandardType == 'Form' || isArtifact == true",
         "A Widget annotation is nested within %1 tag (standard type = %2) instead of Form or "
         "Artifact",
         widgetInForm},
        {pdfUA2, "8.10.1", 2, "SEForm",
         "A Form structure element shall contain at most one widget annotation",
         "widgetAnnotsCount <= 1", "A Form structure element contains %1 widget annotations",
         oneWidgetPerForm},
        {pdfUA2, "8.10.2.3", 1, "PDWidgetAnnot",
         "If a label for a widget annotation is not present, a Contents entry shall be provided to "
         "supply description and context for the widget",
         "containsLbl == true || Contents != null",
         "Widget annotation contains neither label nor Contents entry", widgetLabelled},
        {pdfUA2, "8.10.2.3", 2, "PDWidgetAnnot",
         "If an additional action (AA) entry is present in a widget annotation dictionary, the "
         "respective widget's Contents entry shall be present",
         "containsAA == false || Contents != null",
         "Widget annotation dictionary contains an AA entry, but does not contain the Contents "
         "entry",
         widgetActionsDescribed},
        {pdfUA2, "8.10.3.3", 1, "PDTextField",
         "For text fields, when an RV entry is present a V entry shall also be present, and they "
         "shall be textually equivalent",
         "containsRV == false || (V != null && RV == V)",
         "Text field contains RV entry, but no V entry or they are not textually equivalent (RV = "
         "%1, V = %2)",
         richValueMatches},
        {pdfUA2, "8.10.3.5", 1, "SEGraphicContentItem",
         "If a portion of the appearance of a signature is represented by a graphic, alternative "
         "text shall be provided for that graphic",
         "isSignature == false || Alt != null",
         "A portion of the appearance of a signature is represented by a graphic, but alternative "
         "text is not provided for that graphic",
         signatureGraphicsDescribed},
    };
    return table;
}

} // namespace

// The table and its checks sit in an unnamed namespace, so other source files reach these rules
// through this member. TrapNet annotations and XFA forms also belong to clauses 8.9 and 8.10, but
// their rows are in the table of RuleTables::ua2.
RuleTable RuleTables::ua2Annotations() {
    return ua2AnnotationRules();
}

} // namespace pelorin::validator
