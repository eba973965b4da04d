#include "validator/XmpFacts.h"

#include "core/xml/UntrustedXml.h"
#include "validator/PdfObjects.h"
#include "validator/XmlText.h"
#include "validator/XmpNamespaces.h"

#include <libxml/tree.h>

#include <string_view>
#include <vector>

namespace pelorin::validator {

namespace {

using XmlText::contentOf;
using XmlText::view;

bool hasNonSpace(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// Keeps a property written more than once: the later occurrence, unless the kept one is
// written with another prefix than the schema's own, which the prefix rules must see.
void keep(std::optional<XmpProperty>& slot, const XmpProperty& property, std::string_view prefix) {
    if (!slot || slot->prefix == prefix || property.prefix != prefix) {
        slot = property;
    }
}

// Records one property found as an element or as an attribute of rdf:Description.
void record(XmpFacts& facts, xmlNsPtr ns, std::string_view local, const std::string& value) {
    if (!ns) {
        return;
    }
    XmpProperty property{value, std::string(view(ns->prefix))};
    std::string_view uri = view(ns->href);
    if (uri == XmpNamespaces::pdfuaId) {
        const std::pair<std::string_view, std::optional<XmpProperty>*> slots[] = {
            {"part", &facts.uaPart},
            {"amd", &facts.uaAmd},
            {"corr", &facts.uaCorr},
            {"rev", &facts.uaRev}};
        for (auto [name, slot] : slots) {
            if (local == name) {
                keep(*slot, property, "pdfuaid");
            }
        }
    } else if (uri == XmpNamespaces::pdfaId) {
        const std::pair<std::string_view, std::optional<XmpProperty>*> slots[] = {
            {"part", &facts.aPart},
            {"conformance", &facts.aConformance},
            {"amd", &facts.aAmd},
            {"corr", &facts.aCorr},
            {"rev", &facts.aRev}};
        for (auto [name, slot] : slots) {
            if (local == name) {
                keep(*slot, property, "pdfaid");
            }
        }
    } else if (uri == XmpNamespaces::dc && local == "title" && hasNonSpace(value)) {
        facts.hasTitle = true;
    } else if (uri == XmpNamespaces::xml && local == "lang" && value == "x-default") {
        facts.hasDefaultLanguageText = true;
    }
}

} // namespace

XmpFacts XmpFacts::read(QPDFObjectHandle catalog) {
    QPDFObjectHandle metadata = PdfObjects::get(catalog, "/Metadata");
    if (!metadata.isStream()) {
        return {};
    }
    std::optional<std::string> data = PdfObjects::streamData(metadata);
    XmpFacts facts = data ? parse(*data) : XmpFacts{};
    facts.present = true;
    return facts;
}

XmpFacts XmpFacts::parse(const std::string& data) {
    XmpFacts facts;
    facts.present = true;
    const auto document = parseUntrustedXml(data, "metadata.xml");
    if (!document) {
        return facts;
    }
    facts.wellFormed = true;
    std::vector<xmlNodePtr> pending{xmlDocGetRootElement(document.get())};
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        if (!node || node->type != XML_ELEMENT_NODE) {
            continue;
        }
        record(facts, node->ns, view(node->name), contentOf(node));
        for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
            record(facts, attribute->ns, view(attribute->name),
                   contentOf(reinterpret_cast<xmlNodePtr>(attribute)));
        }
        for (xmlNodePtr child = node->children; child; child = child->next) {
            pending.push_back(child);
        }
    }
    return facts;
}

} // namespace pelorin::validator
