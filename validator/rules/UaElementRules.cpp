// ISO 14289-1, clauses 7.3 (graphics), 7.4 (headings), 7.5 (tables), 7.7 (mathematical
// expressions) and 7.9 (notes and references).

#include "validator/Decimal.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <map>
#include <set>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Figure and Formula need an alternative description (non-empty Alt) or a replacement text
// (ActualText, which may be empty when the element stands for nothing).
template <bool figure>
void alternative(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The rules for Figure and Formula differ only in the element type, so it is a template
    // argument and both share the test below.
    std::string_view type = figure ? "Figure" : "Formula";
    forEachElement(document, type, [&](int, const StructureNode& node) {
        bool ok = isNonEmptyText(PdfObjects::get(node.element, "/Alt")) ||
                  PdfObjects::get(node.element, "/ActualText").isString();
        outcome.check(ok, node.context);
    });
}

// Returns 1 to 6 for H1 to H6 and 0 for everything else, so 0 serves as "not a numbered heading"
// for the callers. "H3" gives '3' - '0' = 3, while "H", "H7" and "H10" give 0. The length test
// comes first so that type[1] is never read from a shorter name.
int headingLevel(const StructureNode& node) {
    const std::string& type = standardType(node);
    if (type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6') {
        return type[1] - '0';
    }
    return 0;
}

void headingSequence(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Starting at 0 makes H1 the only level that can pass as the first heading, since the limit is
    // then 0 + 1.
    int previous = 0;
    // The sequence is judged in the order of nodes(), without regard to which element a heading
    // sits in.
    for (const StructureNode& node : document.structure().nodes()) {
        int level = headingLevel(node);
        if (level == 0) {
            continue;
        }
        // A heading may go at most one level deeper than the one before, while going back up by
        // any number of levels is fine. After H1, an H3 fails since 3 > 2, and the message names
        // level 2. After H1, an H4 names level 3, the one just above it.
        outcome.check(level <= previous + 1, node.context, {decimal(level - 1)});
        // The level is taken over even after a failure, so one gap is reported once: in H1, H3, H4
        // only the H3 fails.
        previous = level;
    }
}

void oneHeadingPerNode(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    for (const StructureNode& node : nodes) {
        int headings = 0;
        // Children are indexes into the same node list, and only direct ones are counted. An H
        // deeper down belongs to the count of its own parent.
        for (int child : node.children) {
            headings += standardType(nodes[static_cast<std::size_t>(child)]) == "H" ? 1 : 0;
        }
        // Nodes without an H child are left out, so the outcome holds checks only where the rule
        // has something to say.
        if (headings > 0) {
            outcome.check(headings == 1, node.context);
        }
    }
}

// Strongly structured documents use H, weakly structured ones H1 to H6; a document uses one
// way only. `numbered` checks the H1 to H6 elements, otherwise the H elements.
template <bool numbered>
void headingKindsNotMixed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    bool hasH = false;
    bool hasNumbered = false;
    // A full pass has to come before any check, because the other kind of heading may first appear
    // near the end of the document.
    for (const StructureNode& node : document.structure().nodes()) {
        hasH = hasH || standardType(node) == "H";
        hasNumbered = hasNumbered || headingLevel(node) > 0;
    }
    for (const StructureNode& node : document.structure().nodes()) {
        // Every heading of the selected kind is reported, not just the first conflict. For a
        // document with H, H1 and H2, the numbered variant fails H1 and H2 and the other one fails
        // H. If just one kind occurs, its headings all pass.
        if (numbered ? headingLevel(node) > 0 : standardType(node) == "H") {
            outcome.check(numbered ? !hasH : !hasNumbered, node.context);
        }
    }
}

void headerScope(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    forEachElement(document, "Table", [&](int, const StructureNode& table) {
        std::vector<const StructureNode*> headers;
        // Stays true for a table without data cells, so its header cells pass without a /Scope.
        bool allHaveHeaders = true;
        for (int row : tableRows(document, table)) {
            for (int child : nodes[static_cast<std::size_t>(row)].children) {
                const StructureNode& cell = nodes[static_cast<std::size_t>(child)];
                if (standardType(cell) == "TH") {
                    // The pointers refer to elements of the document's own node list, which is not
                    // changed here, so they remain valid until the loop below.
                    headers.push_back(&cell);
                } else if (standardType(cell) == "TD") {
                    // Once one data cell lacks /Headers the flag stays false for the rest of the
                    // table.
                    allHaveHeaders =
                        allHaveHeaders && !attribute(cell, "Table", "/Headers").isNull();
                }
            }
        }
        // Whether a header cell needs a /Scope depends on all data cells of the table, so this can
        // run only after every row was read. With nine TD cells of which one has no /Headers, each
        // TH must have a /Scope name. If all nine have them, none needs it.
        for (const StructureNode* header : headers) {
            outcome.check(allHaveHeaders || attribute(*header, "Table", "/Scope").isName(),
                          header->context);
        }
    });
}

// The /Headers of a table's data cells shall name the IDs of header cells of the same table.
void knownHeaders(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    forEachElement(document, "Table", [&](int, const StructureNode& table) {
        // Header identifiers and data cells are gathered first and compared afterwards, since a TD
        // may refer to a TH in a later row. The set is made anew for each table, so an identifier
        // from another table does not count.
        std::set<std::string> headerIds;
        std::vector<const StructureNode*> dataCells;
        for (int row : tableRows(document, table)) {
            for (int child : nodes[static_cast<std::size_t>(row)].children) {
                const StructureNode& cell = nodes[static_cast<std::size_t>(child)];
                QPDFObjectHandle id = PdfObjects::get(cell.element, "/ID");
                if (standardType(cell) == "TH" && id.isString()) {
                    headerIds.insert(id.getStringValue());
                } else if (standardType(cell) == "TD") {
                    dataCells.push_back(&cell);
                }
            }
        }
        for (const StructureNode* cell : dataCells) {
            QPDFObjectHandle headers = attribute(*cell, "Table", "/Headers");
            // Data cells without a /Headers array are passed over, as there is no reference to
            // resolve. Whether their absence is acceptable is decided by headerScope.
            if (!headers.isArray()) {
                continue;
            }
            std::string unknown;
            for (QPDFObjectHandle& header : headers.getArrayAsVector()) {
                // The lookup compares the raw string bytes, as they were put into the set, while
                // the message gets the UTF-8 form. Array items that are not strings are ignored.
                if (header.isString() && headerIds.count(header.getStringValue()) == 0) {
                    // Collects all unresolved names instead of stopping at the first. With the
                    // known identifier a and the references a, x and y, the message shows "x,y".
                    // The comma is put in only when something precedes it.
                    unknown += (unknown.empty() ? "" : ",") + header.getUTF8Value();
                }
            }
            outcome.check(unknown.empty(), cell->context, {unknown});
        }
    });
}

void noteIdentifier(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Note", [&](int, const StructureNode& node) {
        QPDFObjectHandle id = PdfObjects::get(node.element, "/ID");
        // The type is tested first because getStringValue is meant for strings only. An empty
        // identifier counts as missing.
        outcome.check(id.isString() && !id.getStringValue().empty(), node.context);
    });
}

void uniqueNoteIdentifier(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::map<std::string, int> uses;
    // Counts the identifiers of all structure elements, not just those of Note elements, so a Note
    // also fails if it shares its /ID with a table cell, for instance.
    for (const StructureNode& node : document.structure().nodes()) {
        QPDFObjectHandle id = PdfObjects::get(node.element, "/ID");
        if (id.isString()) {
            ++uses[id.getStringValue()];
        }
    }
    forEachElement(document, "Note", [&](int, const StructureNode& node) {
        QPDFObjectHandle id = PdfObjects::get(node.element, "/ID");
        // Missing and empty identifiers are left to noteIdentifier, so that a Note without one is
        // not reported by both rules.
        if (id.isString() && !id.getStringValue().empty()) {
            // Every Note that carries a repeated identifier fails, not only the second one. If two
            // Notes use n1 the count is 2 and both are reported.
            outcome.check(uses[id.getStringValue()] == 1, node.context, {id.getUTF8Value()});
        }
    });
}

// Two templates fill two entries each. alternative<true> handles Figure and alternative<false>
// Formula; headingKindsNotMixed<false> reports the H elements and <true> the numbered ones.
// Swapping the arguments would still compile but would put failures under the wrong test number.
// headingSequence, knownHeaders and uniqueNoteIdentifier each supply the one value that their
// message shows as %1.
constexpr Rule uaElementRules[] = {
    {pdfUA1, "7.3", 1, "SEFigure",
     "Figure tags shall include an alternative representation or replacement text that represents "
     "the contents marked with the Figure tag as noted in ISO 32000-1:2008, 14.7.2, Table 323",
     "(Alt != null && Alt != '') || ActualText != null",
     "Figure structure element neither has an alternate description nor a replacement text",
     alternative<true>},
    {pdfUA1, "7.4.2", 1, "SEHn",
     "For documents that are not strongly structured, as described in ISO 32000-1:2008, "
     "14.8.4.3.5, heading tags shall be used as follows: (*) If any heading tags are used, H1 "
     "shall be the first. (*) A document may use more than one instance of any specific tag level. "
     "For example, a tag level may be repeated if document content requires it. (*) If document "
     "semantics require a descending sequence of headers, such a sequence shall proceed in strict "
     "numerical order and shall not skip an intervening heading level. (*) A document may "
     "increment its heading sequence without restarting at H1 if document semantics require it",
     "hasCorrectNestingLevel == true",
     "Heading level %1 is skipped in a descending sequence of header levels", headingSequence},
    {pdfUA1, "7.4.4", 1, "PDStructElem",
     "Each node in the tag tree shall contain at most one child H tag",
     "kidsStandardTypes.split('&').filter(elem => elem == 'H').length <= 1",
     "A node contains more than one H tag", oneHeadingPerNode},
    {pdfUA1, "7.4.4", 2, "SEH",
     "All documents shall be either strongly or weakly structured, but not both", "usesHn == false",
     "Document uses both H and H# tags", headingKindsNotMixed<false>},
    {pdfUA1, "7.4.4", 3, "SEHn",
     "All documents shall be either strongly or weakly structured, but not both", "usesH == false",
     "Document uses both H and H# tags", headingKindsNotMixed<true>},
    {pdfUA1, "7.5", 1, "SETD",
     "If the table's structure is not determinable via Headers and IDs, then structure elements of "
     "type TH shall have a Scope attribute",
     "hasConnectedHeader != false || unknownHeaders != ''",
     "TD does not contain Headers attribute, and Headers for this table cell cannot be determined "
     "algorithmically",
     headerScope},
    {pdfUA1, "7.5", 2, "SETD",
     "If the table's structure is not determinable via Headers and IDs, then structure elements of "
     "type TH shall have a Scope attribute",
     "hasConnectedHeader != false || unknownHeaders == ''",
     "TD references undefined Header(s) %1, and Headers for this table cell cannot be determined "
     "algorithmically",
     knownHeaders},
    {pdfUA1, "7.7", 1, "SEFormula",
     "All mathematical expressions shall be enclosed within a Formula tag as detailed in ISO "
     "32000-1:2008, 14.8.4.5 and shall have Alt or ActualText attributes",
     "(Alt != null && Alt != '') || ActualText != null",
     "Formula structure element neither has an alternate description nor a replacement text",
     alternative<false>},
    {pdfUA1, "7.9", 1, "SENote", "Note tag shall have ID entry", "noteID != null && noteID != ''",
     "ID key of the Note tag is not present", noteIdentifier},
    {pdfUA1, "7.9", 2, "SENote", "Each Note tag shall have unique ID key",
     "hasDuplicateNoteID == false", "ID key %1 of the Note tag is non-unique",
     uniqueNoteIdentifier},
};

} // namespace

// Returns the table in the order written above. The array has static storage duration and is never
// modified.
RuleTable RuleTables::uaElements() {
    return uaElementRules;
}

} // namespace pelorin::validator
