#include "engine/repair/FormulaMarkup.h"

#include "core/xml/UntrustedXml.h"

#include <libxml/tree.h>

#include <qpdf/QPDF.hh>

#include <vector>

namespace pelorin::engine {

namespace {

bool supportsAssociatedFiles(QPDF& document) {
    const auto version = document.getPDFVersion();
    return !version.empty() && version[0] >= '2';
}

void attachFile(QPDF& document, QPDFObjectHandle element, const std::string& mathml) {
    auto file = QPDFObjectHandle::newStream(&document, mathml);
    file.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/EmbeddedFile"));
    file.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/application/mathml+xml"));
    auto embedded = QPDFObjectHandle::newDictionary();
    embedded.replaceKey("/F", file);
    auto specification = QPDFObjectHandle::newDictionary();
    specification.replaceKey("/Type", QPDFObjectHandle::newName("/Filespec"));
    specification.replaceKey("/F", QPDFObjectHandle::newString("formula.mml"));
    specification.replaceKey("/UF", QPDFObjectHandle::newUnicodeString("formula.mml"));
    specification.replaceKey("/EF", embedded);
    specification.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Supplement"));
    specification.replaceKey("/Desc", QPDFObjectHandle::newUnicodeString("MathML"));
    element.replaceKey("/AF",
                       QPDFObjectHandle::newArray({document.makeIndirectObject(specification)}));
}

// Appends the words of `text` to `spoken`, single spaces between words.
void appendWords(std::string& spoken, const char* text) {
    bool gap = !spoken.empty();
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r') {
            gap = !spoken.empty();
        } else {
            if (gap) {
                spoken += ' ';
                gap = false;
            }
            spoken += *c;
        }
    }
}

} // namespace

std::string FormulaMarkup::spokenText(const std::string& mathml) {
    const auto markup = parseUntrustedXml(mathml, "formula.mml");
    if (!markup) {
        return {};
    }
    // The text of each token element, in document order, one space between tokens.
    std::string spoken;
    std::vector<const xmlNode*> pending{xmlDocGetRootElement(markup.get())};
    while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        if (node == nullptr) {
            continue;
        }
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            appendWords(spoken, reinterpret_cast<const char*>(node->content));
        }
        std::vector<const xmlNode*> children;
        for (const auto* child = node->children; child != nullptr; child = child->next) {
            children.push_back(child);
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return spoken;
}

void FormulaMarkup::attach(QPDF& document, QPDFObjectHandle element, const std::string& mathml) {
    if (mathml.empty()) {
        return;
    }
    if (supportsAssociatedFiles(document)) {
        attachFile(document, element, mathml);
    } else if (!element.getKey("/Alt").isString()) {
        if (const auto spoken = spokenText(mathml); !spoken.empty()) {
            element.replaceKey("/Alt", QPDFObjectHandle::newUnicodeString(spoken));
        }
    }
}

} // namespace pelorin::engine
