// ISO 14289-2 (PDF/UA-2), clauses 8.2.4 (namespace role maps), 8.2.5 (structure types), 8.4.3
// and 8.6 (private use characters), 8.7 (optional content) and 8.14 (embedded files).

#include "core/pdf/destinations/DocumentDestinations.h"
#include "validator/Decimal.h"
#include "validator/rules/FontChecks.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;
using RuleTables::sameAs;

// Judges a document against PDF/UA-2 rules on structure, private use characters, destinations and
// embedded files, and publishes these rules as one table. A row pairs the texts of a rule with a
// check function that takes the document, the flavour and the outcome. The functions walk the
// parsed structure nodes, the collected objects or the catalog and call outcome.check with a
// condition that is true when the rule is met, the place and the values for the message. An object
// that is skipped before that call is neither passed nor failed. Small helpers for namespaces, Ref
// entries and private use text are shared between the checks.
constexpr std::string_view pdf2Namespace = "http://iso.org/pdf2/ssn";

// Node links (children, top level) are int indexes into one node list, and this turns such an
// index into its node. The index must come from the same document: there is no check here, and a
// negative one would become a huge unsigned value in the cast.
const StructureNode& nodeAt(const CheckedDocument& document, int index) {
    return document.structure().nodes()[static_cast<std::size_t>(index)];
}

// Judges only a tree whose single top element is a Document. Any other top level gets no result
// here, so a wrong top level is not reported as a wrong namespace.
void documentInPdf2Namespace(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    const std::vector<int>& top = document.structure().topLevel();
    // The size test must come first: it keeps top[0] from being read on an empty tree.
    if (top.size() != 1 || standardType(nodeAt(document, top[0])) != "Document") {
        return;
    }
    QPDFObjectHandle space = PdfObjects::get(nodeAt(document, top[0]).element, "/NS");
    std::optional<std::string> uri = PdfObjects::textAt(space, "/NS");
    // An empty optional never equals a string, so a Document without a readable namespace URI
    // fails, and the message then shows "null".
    outcome.check(uri == std::string(pdf2Namespace), document.structure().rootContext(),
                  {uri.value_or("null")});
}

// A TOCI passes when it has a Ref itself or when one of its direct children has one. The search
// goes one level down and no further, so a Ref on a grandchild does not count.
void tocItemReference(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "TOCI", [&](int, const StructureNode& node) {
        bool referenced = PdfObjects::has(node.element, "/Ref");
        for (int child : node.children) {
            referenced = referenced || PdfObjects::has(nodeAt(document, child).element, "/Ref");
        }
        outcome.check(referenced, node.context);
    });
}

constexpr std::string_view mathMLNamespace = "http://www.w3.org/1998/Math/MathML";
// Upper limit for every walk along namespace role maps in this file. Without it a circular mapping
// would keep finalNamespace in its loop for ever, since that walk does not remember where it has
// been.
constexpr int maximumRoleMapSteps = 64;

std::optional<std::string> namespaceUri(QPDFObjectHandle space) {
    return PdfObjects::textAt(space, "/NS");
}

// Both sides must be dictionaries, so an element without a namespace matches nothing. The same
// indirect object is the same namespace; otherwise the URIs decide, which lets two separate
// dictionaries with one URI match.
bool sameNamespace(QPDFObjectHandle one, QPDFObjectHandle other) {
    // The isIndirect test is needed because direct objects all share the object id 0 0, so
    // comparing ids alone would make any two direct dictionaries equal. Testing one side is
    // enough: equal ids then mean that the other side is the same indirect object.
    return one.isDictionary() && other.isDictionary() &&
           ((one.isIndirect() && one.getObjGen() == other.getObjGen()) ||
            namespaceUri(one) == namespaceUri(other));
}

// Starting point for the role map walks: the type as written on the element, not its standard
// type, with the element's own NS entry. The space need not be a dictionary, so callers that need
// a namespace test for that.
NamespacedType elementType(const StructureNode& node) {
    return {node.type, PdfObjects::get(node.element, "/NS")};
}

// The namespace an element's type ends in when its namespace role maps are followed (a bounded
// number of steps, so a circle ends).
QPDFObjectHandle finalNamespace(const StructureNode& node) {
    NamespacedType current = elementType(node);
    for (int step = 0; step < maximumRoleMapSteps; ++step) {
        // No result means that the current type is not mapped further, so the walk has arrived. In
        // a circle the walk stops instead wherever the last permitted step lands.
        std::optional<NamespacedType> next = RoleMap::mappedInNamespace(current);
        if (!next) {
            break;
        }
        current = *next;
    }
    return current.space;
}

// Looks at the namespace after role mapping, so an element of a custom namespace counts as MathML
// when its type is mapped there. An element with no readable URI at the end of the walk does not
// count.
bool inMathML(const StructureNode& node) {
    return namespaceUri(finalNamespace(node)) == std::string(mathMLNamespace);
}

// Following the namespace role maps of an element's type never comes back to the namespace it
// started in; a failure names the type.
void noRoleMapInSameNamespace(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    for (const StructureNode& node : document.structure().nodes()) {
        NamespacedType start = elementType(node);
        // Elements without an explicit namespace are not judged, as there is no starting namespace
        // to come back to.
        if (!start.space.isDictionary()) {
            continue;
        }
        bool same = false;
        NamespacedType current = start;
        for (int step = 0; step < maximumRoleMapSteps && !same; ++step) {
            std::optional<NamespacedType> next = RoleMap::mappedInNamespace(current);
            if (!next) {
                break;
            }
            // The comparison is with the starting namespace, not with the previous step. With X in
            // N mapped to Y in M and then to Z in N, the first step differs and the second
            // matches, so X fails. With X in N mapped to Y in M and on to Z in M, X passes; an
            // element of type Y would fail.
            same = sameNamespace(next->space, start.space);
            current = *next;
        }
        outcome.check(!same, node.context, {start.type});
    }
}

// No role map runs in a circle: neither the PDF 1.7 RoleMap nor, from any element's type, the
// namespace role maps (RoleMapNS); a failure names the type.
void noCircularMapping(const CheckedDocument& document, const Flavour& flavour,
                       RuleOutcome& outcome) {
    // The circles of the PDF 1.7 RoleMap are judged by the existing rule 7.1 test 6, which writes
    // to the same outcome. The loop below adds the namespace role maps only.
    sameAs("7.1", 6).check(document, flavour, outcome);
    for (const StructureNode& node : document.structure().nodes()) {
        NamespacedType current = elementType(node);
        if (!current.space.isDictionary()) {
            continue;
        }
        // Type and namespace URI together identify a stop on the walk. The type alone would not
        // do: the same type name in two namespaces is two different stops, and passing both is no
        // circle.
        std::set<std::pair<std::string, std::string>> passed;
        bool circle = false;
        for (int step = 0; step < maximumRoleMapSteps && !circle; ++step) {
            // insert reports false in second when the pair is already there, which means that the
            // walk is back at an earlier stop. For A to B to A, steps 0 and 1 insert A and B, and
            // step 2 finds A again. The circle need not include the starting type: A to B to C to
            // B is found too, at step 3.
            circle =
                !passed.insert({current.type, namespaceUri(current.space).value_or("")}).second;
            std::optional<NamespacedType> next = RoleMap::mappedInNamespace(current);
            if (!next) {
                break;
            }
            current = *next;
        }
        outcome.check(!circle, node.context, {node.type});
    }
}

// Elements of the MathML namespace sit in a Formula or in another MathML element.
void mathInFormula(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const StructureNode& node : document.structure().nodes()) {
        if (!inMathML(node)) {
            continue;
        }
        // The MathML test on the parent comes before its standard type, so nested math passes
        // whatever standard type the parent has. An element without a parent gets "null", which
        // fails the check and is also what the message shows.
        const StructureNode* parent = parentOf(document, node);
        std::string parentType =
            !parent ? "null" : (inMathML(*parent) ? "MathML" : standardType(*parent));
        outcome.check(parentType == "Formula" || parentType == "MathML", node.context,
                      {parentType.empty() ? "null" : parentType});
    }
}

// Accepts the type as written as well as the role-mapped one, so an element written as FENote is
// treated as a note even if its standard type comes out differently.
bool isFootOrEndnote(const StructureNode& node) {
    return node.type == "FENote" || standardType(node) == "FENote";
}

// The structure elements that an element's Ref entry names.
std::set<QPDFObjGen> referencedElements(const StructureNode& node) {
    QPDFObjectHandle refs = PdfObjects::get(node.element, "/Ref");
    std::set<QPDFObjGen> named;
    // Ref may be an array or a single value; a single value is wrapped in a vector so that one
    // loop serves both. Direct items are left out because they have no object id by which an
    // element could be found, and the set drops duplicates.
    for (QPDFObjectHandle& item :
         refs.isArray() ? refs.getArrayAsVector() : std::vector<QPDFObjectHandle>{refs}) {
        if (item.isIndirect()) {
            named.insert(item.getObjGen());
        }
    }
    return named;
}

// A footnote or endnote and the elements that cite it name each other with Ref: orphan
// citations (O) cite the note without the note naming them; ghost citations (G) are named by
// the note without citing it. A failure lists their object numbers.
template <char kind>
void noteReferences(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Turns the Ref entries of all elements around, so that a note can look up who cites it
    // without searching the tree again. It must be complete before the second loop starts, because
    // a citing element may come after the note.
    std::map<QPDFObjGen, std::set<QPDFObjGen>> citations; // element -> elements citing it
    for (const StructureNode& node : document.structure().nodes()) {
        for (const QPDFObjGen& target : referencedElements(node)) {
            citations[target].insert(node.element.getObjGen());
        }
    }
    for (const StructureNode& note : document.structure().nodes()) {
        if (!isFootOrEndnote(note)) {
            continue;
        }
        const std::set<QPDFObjGen> named = referencedElements(note);
        // The operator adds an empty set for a note that nobody cites. The reference stays valid,
        // since a std::map does not move its elements when others are added.
        const std::set<QPDFObjGen>& citing = citations[note.element.getObjGen()];
        // Both kinds are a set difference, with the sides swapped. Say a note names 20 and 22 and
        // is cited by 20 and 21: kind O looks for the citing elements among the named ones and
        // reports 21, while kind G looks for the named ones among the citing and reports 22.
        const std::set<QPDFObjGen>& from = kind == 'O' ? citing : named;
        const std::set<QPDFObjGen>& in = kind == 'O' ? named : citing;
        std::string missing;
        for (const QPDFObjGen& element : from) {
            if (in.count(element) == 0) {
                // The numbers are joined with commas and come in ascending order, as the set is
                // sorted by object id. The generation is not shown.
                missing += (missing.empty() ? "" : ", ") + decimal(element.getObj());
            }
        }
        outcome.check(missing.empty(), note.context, {missing});
    }
}

// The NoteType attribute of a footnote or endnote, None when absent, is one of the standard
// values.
void noteType(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const StructureNode& node : document.structure().nodes()) {
        if (!isFootOrEndnote(node)) {
            continue;
        }
        QPDFObjectHandle value = attribute(node, "", "/NoteType");
        // An absent attribute takes the default None and so passes. A value that yields no name
        // leaves the optional empty, which equals none of the three names, and the message then
        // shows a short form of the value itself.
        std::optional<std::string> type = value.isNull() ? "None" : PdfObjects::name(value);
        outcome.check(type == "Footnote" || type == "Endnote" || type == "None", node.context,
                      {type.value_or(shortValue(value))});
    }
}

void noNote(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forbiddenElement(document, "Note", outcome);
}

// An element whose kids shall be one of the sequences, written "|A&B|C&D|".
struct Sequence {
    std::string_view type;
    std::string_view allowed;
};

// The position is part of the contract: the rule table picks an entry by number, kidSequence<0>
// for Ruby and kidSequence<1> for Warichu. Reordering the entries without changing the table would
// attach the wrong message to a check.
constexpr std::array<Sequence, 2> sequences = {{
    {"Ruby", "|RB&RT|RB&RP&RT&RP|"},
    {"Warichu", "|WP&WT&WP|"},
}};

template <std::size_t index>
void kidSequence(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const Sequence& sequence = sequences[index];
    forEachElement(document, sequence.type, [&](int, const StructureNode& node) {
        std::string types = standardTypes(document, node.children, '&');
        // The bars on both sides force a match with a whole alternative. Kids RB and RT give
        // "|RB&RT|", which is found; RT alone gives "|RT|", which is not, though RT occurs in the
        // list. An element without kids gives no alternative either and fails.
        outcome.check(sequence.allowed.find("|" + types + "|") != std::string_view::npos,
                      node.context, {standardTypes(document, node.children, ',')});
    });
}

// Whether a /K value holds content items: marked-content ids (integers or MCR dictionaries).
bool holdsContentItems(QPDFObjectHandle kids) {
    // K may hold one kid without an array around it, so a single value is wrapped to go through
    // the same test as a list.
    std::vector<QPDFObjectHandle> items =
        kids.isArray() ? kids.getArrayAsVector() : std::vector<QPDFObjectHandle>{kids};
    return std::any_of(items.begin(), items.end(), [](QPDFObjectHandle item) {
        return item.isInteger() || PdfObjects::nameAt(item, "/Type") == "MCR";
    });
}

void listItemContent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "LI", [&](int, const StructureNode& node) {
        // Only the LI's own K is read. Content inside Lbl or LBody belongs to those elements and
        // does not count against the item.
        outcome.check(!holdsContentItems(PdfObjects::get(node.element, "/K")), node.context);
    });
}

// A Caption kid sits first or last; a failure names the element and the place (from 1) of its
// first Caption after the first kid.
void captionFirstOrLast(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const StructureNode& node : document.structure().nodes()) {
        // The search starts at the second kid, since a Caption in first place is always allowed.
        // Kids P, Caption, P stop it at index 1, which is not the last index, so the check fails
        // and reports place 2.
        std::size_t place = 1;
        while (place < node.children.size() &&
               standardType(nodeAt(document, node.children[place])) != "Caption") {
            ++place;
        }
        // Without a further Caption, place ends at or beyond the number of kids and the test is
        // false. Adding 1 to place, rather than subtracting 1 from the size, keeps the unsigned
        // arithmetic right for an element without kids.
        bool inside = place + 1 < node.children.size();
        outcome.check(!inside, node.context,
                      {PdfObjects::label(node.element, node.type),
                       decimal(static_cast<long long>(place) + 1)});
    }
}

// A list whose items have labels says how they are numbered (ListNumbering, None when absent).
void listNumbering(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "L", [&](int, const StructureNode& list) {
        // Labels are searched two levels down, among the children of the list's children. One
        // label in one item is enough to require a numbering, and a list without labels gets no
        // result.
        bool labels = false;
        for (int item : list.children) {
            for (int part : nodeAt(document, item).children) {
                labels = labels || standardType(nodeAt(document, part)) == "Lbl";
            }
        }
        if (labels) {
            QPDFObjectHandle numbering = attribute(list, "List", "/ListNumbering");
            // isName comes first, so an absent attribute or a value of another kind fails without
            // being read as a name. getName keeps the leading slash, hence "/None" here, unlike
            // the plain names compared in noteType.
            outcome.check(numbering.isName() && numbering.getName() != "/None", list.context);
        }
    });
}

// Destinations inside the document are structure destinations, read as the bookmarks check
// reads them (DocumentDestinations): the destinations of outline items, of link annotations and
// of an OpenAction written as one (D), and go-to actions, which lead to their SD in place of
// their D (A). A destination that names nothing in the document is not judged.
template <char kind>
void structureDestinations(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    DocumentDestinations destinations(document.qpdf());
    // Shared by all sources of destinations. A target outside the document, or one that could not
    // be found in it, leaves no result at all, neither a pass nor a failure.
    auto judge = [&](DestinationTarget target, const std::string& context) {
        if (target.inDocument) {
            outcome.check(target.structure(), context);
        }
    };
    // The two kinds serve two separate rules, so the action variant stops here and does not go on
    // to the destinations below, which would otherwise be reported under both.
    if (kind == 'A') {
        for (const FoundObject& found : document.objects().actions) {
            judge(destinations.ofAction(found.object), found.context);
        }
        return;
    }
    for (const AnnotationEntry& entry : document.annotations()) {
        judge(destinations.ofDestination(PdfObjects::get(entry.annotation, "/Dest")),
              entry.context);
    }
    forEachOutlineItem(document, [&](QPDFObjectHandle item, const std::string& context) {
        judge(destinations.ofDestination(PdfObjects::get(item, "/Dest")), context);
    });
    QPDFObjectHandle opening = PdfObjects::get(document.catalog(), "/OpenAction");
    // OpenAction holds either a destination or an action dictionary. A dictionary is therefore not
    // read as a destination in this variant.
    if (!opening.isDictionary()) {
        judge(destinations.ofDestination(opening), catalogContext(document) + "/OpenAction[0]");
    }
}

// Whether UTF-8 text holds a code point of a private use area (U+E000 to U+F8FF, planes 15
// and 16).
bool hasPrivateUse(std::string_view text) {
    // Looks at every byte rather than decoding characters. That works because UTF-8 continuation
    // bytes run from 0x80 to 0xBF and so cannot be mistaken for one of the lead bytes tested here.
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto lead = static_cast<unsigned char>(text[at]);
        // Lead byte EE covers U+E000 to U+EFFF as a whole. Lead byte EF is shared with ordinary
        // characters, so the second byte decides: U+F8FF is EF A3 BF and counts, while U+F900 is
        // EF A4 80 and does not.
        if (lead == 0xEE || (lead == 0xEF && at + 1 < text.size() &&
                             static_cast<unsigned char>(text[at + 1]) < 0xA4)) {
            return true; // U+E000 to U+F8FF
        }
        // Lead byte F3 starts at U+C0000, so only a second byte from B0 on reaches plane 15:
        // U+F0000 is F3 B0 80 80.
        if (lead == 0xF3 && at + 1 < text.size() &&
            static_cast<unsigned char>(text[at + 1]) >= 0xB0) {
            return true; // U+F0000 to U+FFFFF
        }
        // Plane 16 ends at U+10FFFF, which is F4 8F BF BF; a second byte of 90 or more would lie
        // beyond Unicode.
        if (lead == 0xF4 && at + 1 < text.size() &&
            static_cast<unsigned char>(text[at + 1]) < 0x90) {
            return true; // U+100000 to U+10FFFF
        }
    }
    return false;
}

// The ActualText (A) or Alt (L) entries of structure elements hold no private use characters.
template <char key>
void noPrivateUse(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The key A selects ActualText and any other letter Alt; the rule table uses L.
    std::string_view name = key == 'A' ? "/ActualText" : "/Alt";
    for (const StructureNode& node : document.structure().nodes()) {
        // An element without the entry is not judged, so the outcome counts only texts that exist.
        std::optional<std::string> text = PdfObjects::textAt(node.element, name);
        if (text) {
            outcome.check(!hasPrivateUse(*text), node.context);
        }
    }
}

// The ActualText entries of structure elements and of marked-content sequences hold no private
// use characters.
void actualTextWithoutPrivateUse(const CheckedDocument& document, const Flavour& flavour,
                                 RuleOutcome& outcome) {
    // Structure elements are handled by the shared template and marked content by the loop after
    // it, both under one rule and in one outcome.
    noPrivateUse<'A'>(document, flavour, outcome);
    for (const Finding& found : document.content().actualTexts.kept()) {
        outcome.check(!hasPrivateUse(found.detail), found.context);
    }
}

// Real content whose ToUnicode value is a private use character has an ActualText or Alt.
void privateUseHasAlternative(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    // The judging is done in FontChecks; the pointer to member chooses which codes of a font use
    // it looks at.
    FontChecks::noPrivateUse(document, &FontUse::codesWithoutAlternative, outcome);
}

// Text strings meant for people to read hold no private use characters.
void readableTextWithoutPrivateUse(const CheckedDocument& document, const Flavour&,
                                   RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().readableTexts) {
        outcome.check(!hasPrivateUse(PdfObjects::text(found.object).value_or("")), found.context);
    }
}

// Configuration names are needed when the document offers alternative configurations.
void configurationNames(const CheckedDocument& document, const Flavour& flavour,
                        RuleOutcome& outcome) {
    QPDFObjectHandle properties = PdfObjects::get(document.catalog(), "/OCProperties");
    // Without a Configs array the rule does not apply and nothing is recorded. With one, the name
    // test itself is that of rule 7.10 test 1.
    if (PdfObjects::get(properties, "/Configs").isArray()) {
        sameAs("7.10", 1).check(document, flavour, outcome);
    }
}

// The file specifications of the EmbeddedFiles name tree have a Desc entry. The tree is read
// as it stands (no repair of the checked file); a damaged part ends the walk with the entries
// read so far, and at most 100,000 entries are checked.
void embeddedFileDescriptions(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    constexpr std::size_t maximumEntries = 100'000;
    QPDFObjectHandle tree =
        PdfObjects::get(PdfObjects::get(document.catalog(), "/Names"), "/EmbeddedFiles");
    if (!tree.isDictionary()) {
        return;
    }
    std::string context = catalogContext(document) + "/Names[0]/EmbeddedFiles[0]";
    std::size_t entries = 0;
    try {
        // The last argument switches off qpdf's automatic repair, which would otherwise rewrite a
        // damaged tree in the document while it is being checked.
        QPDFNameTreeObjectHelper files(tree, document.qpdf(), false);
        // The entry limit also bounds the work on a huge tree. The iteration belongs inside the
        // try block, because stepping to the next entry can throw as well as opening the tree.
        for (auto entry = files.begin(); entry != files.end() && entries < maximumEntries;
             ++entry, ++entries) {
            QPDFObjectHandle file = entry->second;
            outcome.check(PdfObjects::has(file, "/Desc"),
                          context + PdfObjects::label(file, "CosFileSpecification"));
        }
    } catch (const std::exception&) {
        // A damaged name tree: the entries before the damage have been checked.
    }
}

// The table is built on the first call and then lives until the program ends, so references to it
// stay valid. To add a rule, write a check function with the common signature and add a row that
// ends with it.
const std::vector<Rule>& ua2StructureRules() {
    // The values that a check passes to outcome.check fill %1, %2 and so on in the row's message,
    // in that order. A change to either must be matched in the other: captionFirstOrLast passes
    // the element and then the place, as its message expects.
    static const std::vector<Rule> table = {
        {pdfUA2, "8.2.4", 2, "PDStructElem", "A circular mapping shall not exist",
         "circularMappingExist != true", "A circular mapping exists for %1 structure type",
         noCircularMapping},
        {pdfUA2, "8.2.4", 3, "PDStructElem",
         "Within a given explicitly provided namespace, structure types shall not be role mapped "
         "to other structure types in the same namespace",
         "roleMapToSameNamespaceTag == null",
         "Structure type %1 is role mapped to other structure type in the same namespace",
         noRoleMapInSameNamespace},
        {pdfUA2, "8.2.5.2", 2, "PDStructTreeRoot",
         "The structure tree root shall contain a single Document structure element as its only "
         "child. The namespace for that element shall be specified as the PDF 2.0 namespace",
         "kidsStandardTypes != 'Document' || firstChildStandardTypeNamespaceURL == "
         "'http://iso.org/pdf2/ssn'",
         "The structure tree root contains a single Document structure element, but this element "
         "is not within the PDF 2.0 namespace (namespace URI = %1)",
         documentInPdf2Namespace},
        {pdfUA2, "8.2.5.8", 1, "SETOCI",
         "Each TOCI in the table of contents shall identify the target of the reference using the "
         "Ref entry, either directly on the TOCI structure element itself or on one of its child "
         "structure elements",
         "containsRef == true",
         "TOCI in the TOC does not contain the Ref entry, neither directly on the TOCI structure "
         "element itself nor on its descendant structure elements",
         tocItemReference},
        {pdfUA2, "8.2.5.14", 1, "SENote",
         "The Note standard structure type shall not be present in conforming documents unless "
         "role mapped to a structure element in the PDF 2.0 namespace",
         "false", "Document uses Note structure type", noNote},
        {pdfUA2, "8.2.5.14", 2, "SEFENote",
         "Real content that refers to footnotes or endnotes (real content enclosed in FENote "
         "structure elements) shall use the Ref entry on the referring structure element to "
         "reference the FENote. The corresponding FENote shall also use the Ref entry to identify "
         "all citations that reference it",
         "orphanRefs == null",
         "Ref entry in the FENote does not reference structure elements with object numbers %1, "
         "while these structure elements reference this FENote",
         noteReferences<'O'>},
        {pdfUA2, "8.2.5.14", 3, "SEFENote",
         "Real content that refers to footnotes or endnotes (real content enclosed in FENote "
         "structure elements) shall use the Ref entry on the referring structure element to "
         "reference the FENote. The corresponding FENote shall also use the Ref entry to identify "
         "all citations that reference it",
         "ghostRefs == null",
         "Ref entry in the FENote reference structure elements with object numbers %1, while "
         "these structure elements do not reference this FENote",
         noteReferences<'G'>},
        {pdfUA2, "8.2.5.14", 4, "SEFENote",
         "The value of the NoteType attribute of the FENote structure element shall be Footnote, "
         "Endnote or None",
         "NoteType == 'Footnote' || NoteType == 'Endnote' || NoteType == 'None'",
         "NoteType attribute of the FENote structure element has value %1 instead of Footnote, "
         "Endnote or None",
         noteType},
        {pdfUA2, "8.2.5.23", 1, "SERuby",
         "A Ruby structure element shall contain a single RB structure element and a single RT "
         "structure element or a Ruby structure element shall consist of a four-element "
         "subsequence: RB, RP, RT, RP",
         "kidsStandardTypes == 'RB&RT' || kidsStandardTypes == 'RB&RP&RT&RP'",
         "The Ruby structure element has invalid sequence of children: %1", kidSequence<0>},
        {pdfUA2, "8.2.5.24", 1, "SEWarichu",
         "Content typeset as warichu shall be tagged in a three-element sequence consisting of the "
         "structure elements WP, WT and WP, grouped inside a Warichu structure element",
         "kidsStandardTypes == 'WP&WT&WP'",
         "The Warichu structure element has invalid sequence of children: %1", kidSequence<1>},
        {pdfUA2, "8.2.5.25", 2, "SELI",
         "Any real content within an LI structure element that is not enclosed in an Lbl structure "
         "element shall be enclosed in an LBody structure element",
         "hasContentItems == false",
         "The LI structure element contains real content as its direct child instead of enclosing "
         "it into Lbl or LBody structure elements",
         listItemContent},
        {pdfUA2, "8.2.5.25", 1, "SEL",
         "If Lbl structure elements are present, the ListNumbering attribute shall be present on "
         "the respective L structure element; in such cases the value None shall not be used",
         "containsLabels == false || ListNumbering != 'None'",
         "List items contain Lbl structure elements, but the ListNumbering attribute is not "
         "present on the respective L structure element or it has value None",
         listNumbering},
        {pdfUA2, "8.2.5.27", 1, "PDStructElem",
         "When present, the Caption element shall be the first or the last child of the structure "
         "element",
         "kidsStandardTypes.indexOf('&Caption&') < 0",
         "Structure element %1 contains Caption as its %2 child instead of first or last one",
         captionFirstOrLast},
        {pdfUA2, "8.2.5.29", 1, "SEMathMLStructElem",
         "The math structure type shall occur only as a child of a Formula structure element",
         "parentStandardType == 'Formula' || parentStandardType == 'MathML'",
         "The math structure type is nested within %1 tag instead of Formula", mathInFormula},
        {pdfUA2, "8.4.3", 1, "Glyph",
         "In all cases, where real content maps to Unicode PUA values, an ActualText or Alt entry "
         "shall be present",
         "isRealContent == false || unicodePUA == false || actualTextPresent == true || "
         "altPresent == true",
         "Real content maps to Unicode PUA values, but ActualText and Alt entry are not present",
         privateUseHasAlternative},
        {pdfUA2, "8.4.3", 2, "CosActualText",
         "The ActualText entry shall not contain any PUA values", "containsPUA == false",
         "The ActualText entry contains Unicode PUA (Private Use Area) code points",
         actualTextWithoutPrivateUse},
        {pdfUA2, "8.4.3", 3, "CosAlt", "The Alt entry shall not contain any PUA values",
         "containsPUA == false",
         "The Alt entry contains Unicode PUA (Private Use Area) code points", noPrivateUse<'L'>},
        {pdfUA2, "8.6", 1, "CosTextString",
         "Text strings intended to be human readable shall not use the Unicode PUA",
         "containsPUA == false", "Text string intended to be human readable uses Unicode PUA",
         readableTextWithoutPrivateUse},
        {pdfUA2, "8.7", 1, "PDOCConfig",
         "All optional content configuration dictionaries in the document, including the default "
         "optional content configuration dictionary, shall contain a Name entry (see ISO "
         "32000-2:2020, Table 96) whose value is a non-empty text string when: a) a document "
         "contains a Configs entry in the OCProperties entry of the catalog dictionary (see ISO "
         "32000-2:2020, Table 29), and b) the Configs entry contains at least one optional content "
         "configuration dictionary",
         "gContainsConfigs == false || (Name != null && Name.length() > 0)",
         "Missing or empty Name entry of the optional content configuration dictionary",
         configurationNames},
        {pdfUA2, "8.8", 1, "PDDestination",
         "All destinations whose target lies within the current document shall be structure "
         "destinations",
         "isStructDestination == true",
         "Destination in Outline item, OpenAction or Link annotation is not a structure "
         "destination",
         structureDestinations<'D'>},
        {pdfUA2, "8.8", 2, "PDGoToAction",
         "All destinations whose target lies within the current document shall be structure "
         "destinations",
         "containsStructDestination == true",
         "Destination in GoTo action is not a structure destination", structureDestinations<'A'>},
        {pdfUA2, "8.14.1", 1, "CosFileSpecification",
         "The Desc entry shall be present on all file specification dictionaries present in the "
         "EmbeddedFiles name tree of a conforming document",
         "containsDesc == true || presentInEmbeddedFiles == false",
         "The file specification dictionary for an embedded file does not contain Desc key",
         embeddedFileDescriptions},
    };
    return table;
}

} // namespace

// The only function here with a name outside the unnamed namespace; the checks and helpers are
// reached through the table it returns.
RuleTable RuleTables::ua2Structure() {
    return ua2StructureRules();
}

} // namespace pelorin::validator
