// ISO 19005-1, 6.7.3: each entry of the document information dictionary, when present, is
// equivalent to its XMP property in the catalog's metadata.

#include "validator/CheckedDocument.h"
#include "validator/PdfObjects.h"
#include "validator/XmpDocumentInfo.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <array>
#include <optional>

namespace pelorin::validator {

namespace {

constexpr const char* infoContext = "root/document[0]/trailer[0]/Info[0]";

// The catalog's packet as read once for the document, or read here when the catalog's stream
// lacks /Type /Metadata and so is not among the document's metadata streams.
XmpDocumentInfo catalogXmp(const CheckedDocument& document) {
    for (const XmpPacket& packet : document.xmpPackets()) {
        if (packet.isCatalogMetadata) {
            return packet.documentInfo;
        }
    }
    QPDFObjectHandle metadata = PdfObjects::get(document.catalog(), "/Metadata");
    std::optional<std::string> data = PdfObjects::streamData(metadata);
    return data ? XmpDocumentInfo::parse(*data) : XmpDocumentInfo{};
}

std::string orNull(const std::optional<std::string>& value) {
    return value.value_or("null");
}

// dc:creator as one text: its only item, or its items joined when there are several.
std::optional<std::string> singleCreator(const XmpDocumentInfo& xmp) {
    if (xmp.creators.empty()) {
        return std::nullopt;
    }
    std::string joined;
    for (const std::string& creator : xmp.creators) {
        joined += (joined.empty() ? "" : ", ") + creator;
    }
    return joined;
}

// One entry of the information dictionary, its XMP property, and whether they are compared as
// dates.
struct InfoEntry {
    const char* key;
    std::optional<std::string> (*property)(const XmpDocumentInfo&);
    bool date;
};

constexpr std::array<InfoEntry, 8> entries{{
    {"/CreationDate", [](const XmpDocumentInfo& x) { return x.createDate; }, true},
    {"/Title", [](const XmpDocumentInfo& x) { return x.title; }, false},
    {"/Author", singleCreator, false},
    {"/Subject", [](const XmpDocumentInfo& x) { return x.description; }, false},
    {"/Keywords", [](const XmpDocumentInfo& x) { return x.keywords; }, false},
    {"/Creator", [](const XmpDocumentInfo& x) { return x.creatorTool; }, false},
    {"/Producer", [](const XmpDocumentInfo& x) { return x.producer; }, false},
    {"/ModDate", [](const XmpDocumentInfo& x) { return x.modifyDate; }, true},
}};

template <std::size_t index>
void entryMatchesXmp(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const InfoEntry& entry = entries[index];
    QPDFObjectHandle info = PdfObjects::get(document.trailer(), "/Info");
    if (!info.isDictionary() || !PdfObjects::has(info, entry.key)) {
        return;
    }
    // An entry that is no text string has no equivalent XMP text.
    std::optional<std::string> value = PdfObjects::textAt(info, entry.key);
    const XmpDocumentInfo xmp = catalogXmp(document);
    std::optional<std::string> property = entry.property(xmp);
    bool equivalent = value && property &&
                      (entry.date ? datesAreEquivalent(*value, *property) : *value == *property);
    if (entry.property == singleCreator) {
        equivalent = equivalent && xmp.creators.size() == 1;
    }
    outcome.check(equivalent, infoContext,
                  {value.value_or(RuleSupport::shortValue(PdfObjects::get(info, entry.key))),
                   orNull(property)});
}

template <std::size_t... index> constexpr auto entryChecks(std::index_sequence<index...>) {
    return std::array<PdfaCheck, sizeof...(index)>{
        PdfaCheck{"1", "6.7.3", static_cast<int>(index) + 1, entryMatchesXmp<index>}...};
}

constexpr auto pdfaDocumentInfoChecks = entryChecks(std::make_index_sequence<entries.size()>());

} // namespace

PdfaCheckTable RuleTables::pdfaDocumentInfo() {
    return pdfaDocumentInfoChecks;
}

} // namespace pelorin::validator
