#include "engine/repair/StructureNamespaces.h"

#include "engine/inspect/DocumentFacts.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <array>
#include <string_view>

namespace pelorin::engine {

namespace {

constexpr std::string_view pdf2Namespace = "http://iso.org/pdf2/ssn";

constexpr std::array<std::string_view, 40> pdf2Types = {"Document",  "DocumentFragment",
                                                        "Part",      "Sect",
                                                        "Div",       "Aside",
                                                        "NonStruct", "P",
                                                        "H",         "Title",
                                                        "FENote",    "Sub",
                                                        "Lbl",       "Span",
                                                        "Em",        "Strong",
                                                        "Link",      "Annot",
                                                        "Form",      "Ruby",
                                                        "RB",        "RT",
                                                        "RP",        "Warichu",
                                                        "WT",        "WP",
                                                        "L",         "LI",
                                                        "LBody",     "Table",
                                                        "TR",        "TH",
                                                        "TD",        "THead",
                                                        "TBody",     "TFoot",
                                                        "Caption",   "Figure",
                                                        "Formula",   "Artifact"};

// H1, H2, ...: headings of any level are standard types of PDF 2.0.
bool numberedHeading(std::string_view role) {
    return role.size() > 1 && role[0] == 'H' && role[1] != '0' &&
           std::all_of(role.begin() + 1, role.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool fromPdf2(QPDF& document) {
    const auto version = DocumentFacts::versionOf(document);
    return !version.empty() && version[0] >= '2' && version[0] <= '9';
}

} // namespace

StructureNamespaces::StructureNamespaces(QPDF& document, QPDFObjectHandle root) {
    if (!fromPdf2(document)) {
        return;
    }
    auto space = QPDFObjectHandle::newDictionary();
    space.replaceKey("/Type", QPDFObjectHandle::newName("/Namespace"));
    space.replaceKey("/NS", QPDFObjectHandle::newUnicodeString(std::string(pdf2Namespace)));
    pdf2_ = document.makeIndirectObject(space);
    root.replaceKey("/Namespaces", QPDFObjectHandle::newArray({pdf2_}));
}

void StructureNamespaces::place(QPDFObjectHandle element, const std::string& role) const {
    if (pdf2_.isInitialized() &&
        (std::ranges::find(pdf2Types, role) != pdf2Types.end() || numberedHeading(role))) {
        element.replaceKey("/NS", pdf2_);
    }
}

} // namespace pelorin::engine
