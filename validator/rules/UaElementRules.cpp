// ISO 14289-1, clauses 7.3 (graphics), 7.4 (headings), 7.5 (tables), 7.7 (mathematical
// expressions) and 7.9 (notes and references).

#include "validator/Decimal.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <map>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Figure and Formula need an alternative description (non-empty Alt) or a replacement text
// (ActualText, which may be empty when the element stands for nothing).
template <bool figure>
void alternative(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string_view type = figure ? "Figure" : "Formula";
    forEachElement(document, type, [&](int, const StructureNode& node) {
        bool ok = isNonEmptyText(PdfObjects::get(node.element, "/Alt")) ||
                  PdfObjects::get(node.element, "/ActualText").isString();
        outcome.check(ok, node.context,
                      std::string(type) + " has neither an Alt nor an ActualText entry");
    });
}

int headingLevel(const StructureNode& node) {
    const std::string& type = standardType(node);
    if (type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6') {
        return type[1] - '0';
    }
    return 0;
}

void headingSequence(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    int previous = 0;
    for (const StructureNode& node : document.structure().nodes()) {
        int level = headingLevel(node);
        if (level == 0) {
            continue;
        }
        outcome.check(level <= previous + 1, node.context,
                      "H" + decimal(level) + " follows " +
                          (previous == 0 ? std::string("no heading") : "H" + decimal(previous)) +
                          "; heading levels are skipped");
        previous = level;
    }
}

void oneHeadingPerNode(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    for (const StructureNode& node : nodes) {
        int headings = 0;
        for (int child : node.children) {
            headings += standardType(nodes[static_cast<std::size_t>(child)]) == "H" ? 1 : 0;
        }
        if (headings > 0) {
            outcome.check(headings == 1, node.context,
                          "The element contains " + decimal(headings) + " H elements");
        }
    }
}

// Strongly structured documents use H, weakly structured ones H1 to H6; a document uses one
// way only. `numbered` checks the H1 to H6 elements, otherwise the H elements.
template <bool numbered>
void headingKindsNotMixed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    bool hasH = false;
    bool hasNumbered = false;
    for (const StructureNode& node : document.structure().nodes()) {
        hasH = hasH || standardType(node) == "H";
        hasNumbered = hasNumbered || headingLevel(node) > 0;
    }
    for (const StructureNode& node : document.structure().nodes()) {
        if (numbered ? headingLevel(node) > 0 : standardType(node) == "H") {
            outcome.check(numbered ? !hasH : !hasNumbered, node.context,
                          "The document uses both H and numbered headings (H1 to H6)");
        }
    }
}

void headerScope(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    forEachElement(document, "Table", [&](int, const StructureNode& table) {
        std::vector<const StructureNode*> headers;
        bool allHaveHeaders = true;
        for (int row : tableRows(document, table)) {
            for (int child : nodes[static_cast<std::size_t>(row)].children) {
                const StructureNode& cell = nodes[static_cast<std::size_t>(child)];
                if (standardType(cell) == "TH") {
                    headers.push_back(&cell);
                } else if (standardType(cell) == "TD") {
                    allHaveHeaders =
                        allHaveHeaders && !attribute(cell, "Table", "/Headers").isNull();
                }
            }
        }
        for (const StructureNode* header : headers) {
            outcome.check(allHaveHeaders || attribute(*header, "Table", "/Scope").isName(),
                          header->context,
                          "TH has no Scope attribute and the table does not relate its cells "
                          "to headers with Headers and IDs");
        }
    });
}

void noteIdentifier(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachElement(document, "Note", [&](int, const StructureNode& node) {
        QPDFObjectHandle id = PdfObjects::get(node.element, "/ID");
        outcome.check(id.isString() && !id.getStringValue().empty(), node.context,
                      "Note has no ID entry");
    });
}

void uniqueNoteIdentifier(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::map<std::string, int> uses;
    for (const StructureNode& node : document.structure().nodes()) {
        QPDFObjectHandle id = PdfObjects::get(node.element, "/ID");
        if (id.isString()) {
            ++uses[id.getStringValue()];
        }
    }
    forEachElement(document, "Note", [&](int, const StructureNode& node) {
        QPDFObjectHandle id = PdfObjects::get(node.element, "/ID");
        if (id.isString() && !id.getStringValue().empty()) {
            outcome.check(uses[id.getStringValue()] == 1, node.context,
                          "The ID of the Note is used by another structure element");
        }
    });
}

constexpr Rule rules[] = {
    {pdfUA1, "7.3", 1, "SEFigure",
     "Figure tags shall include an alternative representation or replacement text that "
     "represents the contents marked with the Figure tag",
     "Figure has a non-empty Alt or an ActualText entry", alternative<true>},
    {pdfUA1, "7.4.2", 1, "SEHn",
     "For documents that are not strongly structured, heading tags shall be used in sequence: "
     "the first is H1 and no level is skipped",
     "each numbered heading is at most one level deeper than the heading before it",
     headingSequence},
    {pdfUA1, "7.4.4", 1, "PDStructElem",
     "In a strongly structured document a node shall contain at most one H tag",
     "no element has more than one H child", oneHeadingPerNode},
    {pdfUA1, "7.4.4", 2, "SEH",
     "A document that uses the H tag shall not use numbered headings (H1 to H6)",
     "no numbered heading exists where H is used", headingKindsNotMixed<false>},
    {pdfUA1, "7.4.4", 3, "SEHn",
     "A document that uses numbered headings (H1 to H6) shall not use the H tag",
     "no H exists where numbered headings are used", headingKindsNotMixed<true>},
    {pdfUA1, "7.5", 1, "SETH",
     "If the table's structure is not determinable via Headers and IDs, then structure "
     "elements of type TH shall have a Scope attribute",
     "TH has a Table Scope attribute unless every TD of the table has Headers", headerScope},
    {pdfUA1, "7.7", 1, "SEFormula",
     "Formula tags shall include an alternative representation or replacement text",
     "Formula has a non-empty Alt or an ActualText entry", alternative<false>},
    {pdfUA1, "7.9", 1, "SENote", "Note tag shall have ID entry", "Note has a non-empty ID",
     noteIdentifier},
    {pdfUA1, "7.9", 2, "SENote", "ID entry of the Note tag shall be unique",
     "no other structure element has the same ID", uniqueNoteIdentifier},
};

} // namespace

RuleTable RuleTables::uaElements() {
    return rules;
}

} // namespace pelorin::validator
