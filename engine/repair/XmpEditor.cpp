/*
 * Edits an XMP packet as a libxml2 tree. The constructor parses the packet and finds its rdf:RDF
 * element, which the queries and setters then work under; text() serialises the whole tree again.
 * Each setter first removes the old forms of its property and then adds a fresh rdf:Description,
 * so calling it twice leaves one value.
 */
#include "engine/repair/XmpEditor.h"

#include "core/xml/UntrustedXml.h"

#include <libxml/tree.h>

#include <vector>

namespace pelorin::engine {

namespace {

constexpr const char* dcNamespace = "http://purl.org/dc/elements/1.1/";
constexpr const char* pdfuaNamespace = "http://www.aiim.org/pdfua/ns/id/";
constexpr const char* rdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// The bytes EF BB BF are the byte order mark in UTF-8. The empty rdf:RDF must stay, because the
// constructor looks it up and the setters add their elements to it.
constexpr std::string_view emptyPacket =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"></rdf:RDF>"
    "</x:xmpmeta>\n<?xpacket end=\"w\"?>";

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : reinterpret_cast<const char*>(text);
}

// Compares the namespace URI, not the prefix, so a packet that binds the same URI to another
// prefix still matches. A node without a namespace matches nothing.
bool inNamespace(const xmlNs* space, const char* href) {
    return space != nullptr && view(space->href) == href;
}

// Every element below `root` (and `root` itself), depth first, without recursion; an element for
// which `enter` is false is listed without its descendants.
template <class Enter> std::vector<xmlNodePtr> elementsOf(xmlNodePtr root, Enter enter) {
    std::vector<xmlNodePtr> found;
    std::vector<xmlNodePtr> pending{root};
    while (!pending.empty()) {
        // Taking from the back visits the last sibling first: a parent a with children b and c is
        // listed as a, c, b. A parent still comes before its descendants.
        auto* node = pending.back();
        pending.pop_back();
        // The null test covers a document without a root element; text and comment nodes are
        // dropped here too.
        if (node == nullptr || node->type != XML_ELEMENT_NODE) {
            continue;
        }
        found.push_back(node);
        if (!enter(node)) {
            continue;
        }
        for (auto* child = node->children; child != nullptr; child = child->next) {
            pending.push_back(child);
        }
    }
    return found;
}

std::vector<xmlNodePtr> elementsOf(xmlNodePtr root) {
    return elementsOf(root, [](xmlNodePtr) { return true; });
}

xmlNodePtr rdfOf(xmlDocPtr document) {
    for (auto* node : elementsOf(xmlDocGetRootElement(document))) {
        if (inNamespace(node->ns, rdfNamespace) && view(node->name) == "RDF") {
            return node;
        }
    }
    return nullptr;
}

// Text that XML 1.0 can hold: control characters other than tab, line feed and carriage return
// are left out.
std::string xmlText(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // fail the comparison with 0x20, so accented letters would be lost without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
            kept += c;
        }
    }
    return kept;
}

} // namespace

struct XmpEditor::Document {
    XmlDocument xml{nullptr, &xmlFreeDoc};
    // Points into the tree that xml owns, so it has to be looked up again whenever xml is
    // replaced.
    xmlNodePtr rdf = nullptr;
};

XmpEditor::XmpEditor(std::string_view packet) : document_(std::make_unique<Document>()) {
    document_->xml = parseUntrustedXml(packet, "metadata.xml");
    document_->rdf = document_->xml ? rdfOf(document_->xml.get()) : nullptr;
    // Taken for a packet that does not parse and also for well-formed XML without an rdf:RDF
    // element; in both cases the content of the old packet is dropped.
    if (document_->rdf == nullptr) {
        document_->xml = parseUntrustedXml(emptyPacket, "metadata.xml");
        document_->rdf = rdfOf(document_->xml.get());
    }
}

// Defined here because unique_ptr needs the complete Document type to delete it, and the header
// only declares it.
XmpEditor::~XmpEditor() = default;

namespace {

// Removes every property `name` of namespace `href`, written as an element or as an attribute.
void removeProperty(xmlNodePtr rdf, const char* href, std::string_view name) {
    for (auto* node : elementsOf(rdf)) {
        for (auto* attribute = node->properties; attribute != nullptr;) {
            // Read before the removal, since xmlRemoveProp frees the attribute.
            auto* next = attribute->next;
            if (inNamespace(attribute->ns, href) && view(attribute->name) == name) {
                xmlRemoveProp(attribute);
            }
            attribute = next;
        }
    }
    // The outermost property elements, in one walk that does not enter them: their descendants
    // go with them.
    const auto isProperty = [&](xmlNodePtr node) {
        return node != rdf && inNamespace(node->ns, href) && view(node->name) == name;
    };
    // The list is complete before the first node is freed. Because matching elements are not
    // entered, no listed node lies inside a freed one, which would otherwise be touched after its
    // release.
    for (auto* node : elementsOf(rdf, [&](xmlNodePtr node) { return !isProperty(node); })) {
        if (isProperty(node)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
    }
}

// A new rdf:Description about the document, declaring `href` as `prefix`.
xmlNodePtr description(xmlNodePtr rdf, const char* href, const char* prefix, xmlNsPtr& space) {
    auto* node = xmlNewChild(rdf, rdf->ns, xml("Description"), nullptr);
    xmlNewNsProp(node, rdf->ns, xml("about"), xml(""));
    // Declared on the new element itself, so the prefix works whatever the rest of the packet
    // declares. The caller gets the namespace back for the children it adds.
    space = xmlNewNs(node, xml(href), xml(prefix));
    return node;
}

} // namespace

// Looks for both forms that removeProperty handles, element and attribute. Only presence counts,
// so a title element without text also gives true.
bool XmpEditor::hasTitle() const {
    for (auto* node : elementsOf(document_->rdf)) {
        if (inNamespace(node->ns, dcNamespace) && view(node->name) == "title") {
            return true;
        }
        for (auto* attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            if (inNamespace(attribute->ns, dcNamespace) && view(attribute->name) == "title") {
                return true;
            }
        }
    }
    return false;
}

void XmpEditor::setTitle(const std::string& title) {
    auto* rdf = document_->rdf;
    // Has to come before the new title is added, or it would remove that one as well.
    removeProperty(rdf, dcNamespace, "title");
    xmlNsPtr dc = nullptr;
    auto* holder = description(rdf, dcNamespace, "dc", dc);
    auto* alternatives =
        xmlNewChild(xmlNewChild(holder, dc, xml("title"), nullptr), rdf->ns, xml("Alt"), nullptr);
    // xmlNewTextChild escapes its content, while xmlNewChild would read an ampersand as the start
    // of an entity reference; a title such as A & B needs the former.
    auto* item = xmlNewTextChild(alternatives, rdf->ns, xml("li"), xml(xmlText(title).c_str()));
    xmlNodeSetLang(item, xml("x-default"));
}

void XmpEditor::setPdfuaPart(std::int64_t part) {
    auto* rdf = document_->rdf;
    removeProperty(rdf, pdfuaNamespace, "part");
    // Removed for any part, so a packet that changes from part 2 to part 1 does not keep the rev
    // of part 2.
    removeProperty(rdf, pdfuaNamespace, "rev");
    xmlNsPtr pdfuaid = nullptr;
    auto* holder = description(rdf, pdfuaNamespace, "pdfuaid", pdfuaid);
    xmlNewTextChild(holder, pdfuaid, xml("part"), xml(std::to_string(part).c_str()));
    if (part == 2) {
        xmlNewTextChild(holder, pdfuaid, xml("rev"), xml("2024"));
    }
}

std::string XmpEditor::text() const {
    // libxml2 allocates the buffer; it is copied by its explicit size and must be released with
    // xmlFree.
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(document_->xml.get(), &buffer, &size, "UTF-8");
    std::string dumped(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    xmlFree(buffer);
    return dumped;
}

} // namespace pelorin::engine
