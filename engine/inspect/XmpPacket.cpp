/*
 * Reads the title and the PDF/A identification from an XMP packet. XmpPacket::parse walks the XML
 * tree in document order and hands each element to read, which compares the element and its
 * attributes with the wanted namespaces and names. Since setOnce keeps the first value it is
 * given, the order of the walk decides which of several entries counts.
 */
#include "engine/inspect/XmpPacket.h"

#include "core/base/PdfText.h"
#include "core/xml/UntrustedXml.h"
#include "engine/inspect/ObjectValues.h"

#include <libxml/tree.h>

#include <memory>
#include <vector>

namespace pelorin::engine {

namespace {

constexpr std::string_view dcNamespace = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view pdfaNamespace = "http://www.aiim.org/pdfa/ns/id/";
constexpr std::string_view rdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view xmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Strings that libxml2 returns as copies belong to the caller and must be released with xmlFree,
// not delete.
struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlText = std::unique_ptr<xmlChar, XmlFree>;

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : reinterpret_cast<const char*>(text);
}

// Compares the namespace URI, not the prefix, so a packet may bind any prefix to it. A node
// without a namespace does not match.
bool is(const xmlNode* node, std::string_view space, std::string_view name) {
    return node->ns != nullptr && view(node->ns->href) == space && view(node->name) == name;
}

bool is(const xmlAttr* attribute, std::string_view space, std::string_view name) {
    return attribute->ns != nullptr && view(attribute->ns->href) == space &&
           view(attribute->name) == name;
}

// xmlNodeGetContent joins the text of everything below the node. A null result becomes an empty
// string through view.
std::string content(const xmlNode* node) {
    const XmlText text(xmlNodeGetContent(node));
    return PdfText::wellFormed(std::string(view(text.get())));
}

std::string attributeValue(const xmlAttr* attribute) {
    return attribute->children == nullptr ? std::string() : content(attribute->children);
}

// dc:title holds an rdf:Alt of language alternatives; a plain value is taken as it is.
std::string titleOf(const xmlNode* title) {
    // Kept as the fallback: an x-default entry returns at once wherever it stands, else the first
    // rdf:li counts, and without any rdf:li the title's own text does.
    const xmlNode* first = nullptr;
    for (const xmlNode* alt = title->children; alt != nullptr; alt = alt->next) {
        if (alt->type != XML_ELEMENT_NODE) {
            continue;
        }
        for (const xmlNode* item = alt->children; item != nullptr; item = item->next) {
            if (item->type != XML_ELEMENT_NODE || !is(item, rdfNamespace, "li")) {
                continue;
            }
            // Passing data() as a C string works only because xmlNamespace is made from a literal
            // and so ends in a null character. An item without xml:lang gives null, which view
            // turns into an empty string that does not equal "x-default".
            const XmlText language(
                xmlGetNsProp(item, reinterpret_cast<const xmlChar*>("lang"),
                             reinterpret_cast<const xmlChar*>(xmlNamespace.data())));
            if (view(language.get()) == "x-default") {
                return content(item);
            }
            first = first == nullptr ? item : first;
        }
    }
    return content(first == nullptr ? title : first);
}

// An empty value also counts as set, so a later entry does not replace it.
void setOnce(std::optional<std::string>& field, std::string value) {
    if (!field) {
        field = std::move(value);
    }
}

// XMP allows a simple property as an attribute or as an element of its own, so both forms are
// read. Attributes come first, and therefore win over the same property in a child element.
void read(const xmlNode* node, XmpPacket& packet) {
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next) {
        if (is(attribute, pdfaNamespace, "part")) {
            setOnce(packet.pdfaPart, attributeValue(attribute));
        } else if (is(attribute, pdfaNamespace, "conformance")) {
            setOnce(packet.pdfaConformance, attributeValue(attribute));
        }
    }
    if (is(node, pdfaNamespace, "part")) {
        setOnce(packet.pdfaPart, content(node));
    } else if (is(node, pdfaNamespace, "conformance")) {
        setOnce(packet.pdfaConformance, content(node));
    } else if (is(node, dcNamespace, "title")) {
        setOnce(packet.title, titleOf(node));
    }
}

} // namespace

XmpPacket XmpPacket::parse(std::string_view packet) {
    XmpPacket result;
    const auto document = parseUntrustedXml(packet, "metadata.xml");
    if (!document) {
        return result;
    }
    // Depth first over the elements, without recursion; libxml2 bounds the nesting itself.
    std::vector<const xmlNode*> pending{xmlDocGetRootElement(document.get())};
    // The stack may start with a null root, and it also receives text and comment nodes; the check
    // below drops all of these.
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr || node->type != XML_ELEMENT_NODE) {
            continue;
        }
        read(node, result);
        std::vector<const xmlNode*> children;
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            children.push_back(child);
        }
        // Pushed in reverse so that they are popped in document order: for children a, b, c the
        // stack gets c, b, a, and all that lies below a is read before b.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return result;
}

} // namespace pelorin::engine
