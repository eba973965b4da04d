// ISO 19005 XMP properties: every property of a metadata packet belongs to a schema the XMP
// Specification predefines (the 2004 edition for PDF/A-1, 2005 for PDF/A-2 and -3), or to one
// the packet describes with a PDF/A extension schema, and has the value type its schema gives
// it; the packet itself is serialized as XMP allows (ISO 19005-1, 6.7.9; ISO 19005-2 and -3,
// 6.6.2.3.1).

#include "validator/CheckedDocument.h"
#include "validator/Flavour.h"
#include "validator/XmpPredefinedSchemas.h"
#include "validator/XmpValueTypes.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleTables.h"

#include <array>
#include <optional>
#include <string>

namespace pelorin::validator {

namespace {

using XmpPredefinedSchemas::Edition;

Edition editionOf(const Flavour& flavour) {
    return flavour.pdfaPart() == 1 ? Edition::Xmp2004 : Edition::Xmp2005;
}

// The packet whose extension schemas describe properties for every packet of the document:
// the catalog's metadata (ISO 19005-2, 6.6.2.3.1), which PDF/A-1 does not share.
const XmpPacket* mainPacket(const CheckedDocument& document, const Flavour& flavour) {
    if (flavour.pdfaPart() == 1) {
        return nullptr;
    }
    for (const XmpPacket& packet : document.xmpPackets()) {
        if (packet.isCatalogMetadata) {
            return &packet;
        }
    }
    return nullptr;
}

// The value type of a property: the one its predefined schema gives it, else the one an
// extension schema of the packet (or of the main packet) describes; none for a property
// neither defines.
std::optional<std::string> typeOf(const XmpTree::Property& property, const XmpPacket& packet,
                                  const XmpPacket* main, Edition edition) {
    if (auto predefined =
            XmpPredefinedSchemas::propertyType(property.namespaceUri, property.name, edition)) {
        return std::string(*predefined);
    }
    for (const XmpPacket* describing : {&packet, main}) {
        if (!describing) {
            continue;
        }
        if (const auto* described =
                describing->extensions.property(property.namespaceUri, property.name)) {
            const XmpExtensionSchemas::Field* type = described->field("valueType");
            return type ? type->text : std::string();
        }
    }
    return std::nullopt;
}

// Calls `visit` with every property of every well-formed packet, its value type (if any), its
// report context and its packet.
template <typename Visit>
void forEachProperty(const CheckedDocument& document, const Flavour& flavour, Visit visit) {
    const XmpPacket* main = mainPacket(document, flavour);
    for (const XmpPacket& packet : document.xmpPackets()) {
        std::size_t index = 0;
        for (const XmpTree::Property& property : packet.tree.properties) {
            visit(property, typeOf(property, packet, main, editionOf(flavour)),
                  packet.context + "/XMPProperty[" + std::to_string(index++) + "](" +
                      property.prefix + ":" + property.name + ")",
                  packet);
        }
    }
}

void predefinedOrDescribed(const CheckedDocument& document, const Flavour& flavour,
                           RuleOutcome& outcome) {
    forEachProperty(document, flavour,
                    [&](const XmpTree::Property&, const std::optional<std::string>& type,
                        const std::string& context,
                        const XmpPacket&) { outcome.check(type.has_value(), context); });
}

// The structure types the packet declares, else those of the main packet, which describes
// properties for every packet.
XmpValueTypes::DeclaredStructures declaredIn(const XmpPacket& packet, const XmpPacket* main) {
    return [&packet, main](std::string_view type) {
        std::optional<XmpValueTypes::DeclaredStructure> structure =
            packet.extensions.structure(type);
        return structure || !main ? structure : main->extensions.structure(type);
    };
}

void valueOfItsType(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    const XmpPacket* main = mainPacket(document, flavour);
    forEachProperty(document, flavour,
                    [&](const XmpTree::Property& property, const std::optional<std::string>& type,
                        const std::string& context, const XmpPacket& packet) {
                        if (type && *type != XmpPredefinedSchemas::extensionSchemasType) {
                            outcome.check(XmpValueTypes::matches(property.value, *type,
                                                                 declaredIn(packet, main)),
                                          context, {*type});
                        }
                    });
}

// The packet is well-formed XML whose RDF follows the XMP serialization; a stream that cannot
// be decoded fails.
void serializationValid(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const XmpPacket& packet : document.xmpPackets()) {
        outcome.check(packet.wellFormed && packet.tree.validSerialization, packet.context);
    }
}

constexpr std::array<PdfaCheck, 5> pdfaXmpPropertyChecks{{
    {"23", "6.6.2.3.1", 1, predefinedOrDescribed},
    {"23", "6.6.2.3.1", 2, valueOfItsType},
    {"1", "6.7.9", 1, serializationValid},
    {"1", "6.7.9", 2, predefinedOrDescribed},
    {"1", "6.7.9", 3, valueOfItsType},
}};

} // namespace

PdfaCheckTable RuleTables::pdfaXmpProperties() {
    return pdfaXmpPropertyChecks;
}

} // namespace pelorin::validator
