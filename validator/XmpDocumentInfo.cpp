/*
 * Gathers document information from an XMP packet and compares its dates with PDF dates. read
 * walks the XML tree with a stack of its own and hands the properties of an rdf:Description, child
 * elements and attributes alike, to record, which picks the field by namespace and name. For
 * dates, pdfInstant and xmpInstant parse the two notations with a DateReader and both end in
 * instant, so one moment written in different notations or time zones gives equal numbers.
 */
#include "validator/XmpDocumentInfo.h"

#include "core/xml/UntrustedXml.h"
#include "validator/XmlText.h"
#include "validator/XmpNamespaces.h"

#include <libxml/tree.h>

#include <cctype>
#include <string_view>

namespace pelorin::validator {

namespace {

using XmlText::contentOf;
using XmlText::view;

// The rdf:li items of an array property.
std::vector<xmlNodePtr> itemsOf(xmlNodePtr property) {
    std::vector<xmlNodePtr> items;
    // The items sit two levels down: the property's child elements are the containers, whose own
    // names are not checked, and the items are their children.
    for (xmlNodePtr array = property->children; array; array = array->next) {
        for (xmlNodePtr item = array->type == XML_ELEMENT_NODE ? array->children : nullptr; item;
             item = item->next) {
            if (item->type == XML_ELEMENT_NODE && item->ns &&
                view(item->ns->href) == XmpNamespaces::rdf && view(item->name) == "li") {
                items.push_back(item);
            }
        }
    }
    return items;
}

// The x-default item of a language alternative.
std::optional<std::string> defaultText(xmlNodePtr property) {
    for (xmlNodePtr item : itemsOf(property)) {
        // xmlNodeGetLang also considers xml:lang on the ancestors and returns a string the caller
        // must free. The comparison comes before the free because view only points into that
        // string.
        xmlChar* lang = xmlNodeGetLang(item);
        const bool isDefault = view(lang) == "x-default";
        xmlFree(lang);
        if (isDefault) {
            return contentOf(item);
        }
    }
    return std::nullopt;
}

void record(XmpDocumentInfo& info, std::string_view uri, std::string_view name, xmlNodePtr node,
            bool isElement) {
    // Title, description and creators are taken from elements only, since their values sit in
    // rdf:li items, which an attribute cannot hold.
    if (uri == XmpNamespaces::dc && isElement && name == "title") {
        info.title = defaultText(node);
    } else if (uri == XmpNamespaces::dc && isElement && name == "description") {
        info.description = defaultText(node);
    } else if (uri == XmpNamespaces::dc && isElement && name == "creator") {
        for (xmlNodePtr item : itemsOf(node)) {
            info.creators.push_back(contentOf(item));
        }
    } else if (uri == XmpNamespaces::pdf && name == "Keywords") {
        info.keywords = contentOf(node);
    } else if (uri == XmpNamespaces::pdf && name == "Producer") {
        info.producer = contentOf(node);
    } else if (uri == XmpNamespaces::xmp && name == "CreatorTool") {
        info.creatorTool = contentOf(node);
    } else if (uri == XmpNamespaces::xmp && name == "CreateDate") {
        info.createDate = contentOf(node);
    } else if (uri == XmpNamespaces::xmp && name == "ModifyDate") {
        info.modifyDate = contentOf(node);
    }
}

// Seconds since 0000-01-01 of a date read field by field; `offset` reads the time zone.
struct DateReader {
    std::string_view text;
    std::size_t at = 0;

    // Needs exactly `count` digits. On failure `at` stays on the character that did not fit, with
    // the digits before it already consumed.
    bool digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i, ++at) {
            if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
                return false;
            }
            value = value * 10 + (text[at] - '0');
        }
        return true;
    }
    bool skip(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool done() const { return at >= text.size(); }
    // The sign of a time zone offset: 1 after "+", -1 after "-", 0 for "Z" or none.
    int zoneSign() {
        if (skip('+')) {
            return 1;
        }
        if (skip('-')) {
            return -1;
        }
        skip('Z');
        return 0;
    }
};

long long instant(int year, int month, int day, int hour, int minute, int second, int offset) {
    // Days from civil (proleptic Gregorian calendar).
    const int y = year - (month <= 2 ? 1 : 0);
    // Years are counted from March, which puts the leap day last: January is month 10, with (153 *
    // 10 + 2) / 5 = 306 days before it. An era is 400 years or 146097 days, and day 0 is
    // 0000-03-01.
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const long long days = era * 146097LL + dayOfEra;
    // Subtracting the offset gives UTC: 12:00 with an offset of 60 minutes becomes 11:00.
    return days * 86400 + hour * 3600 + minute * 60 + second - offset * 60LL;
}

// D:YYYYMMDDHHmmSSOHH'mm' (ISO 32000-1, 7.9.4), every field after the year optional.
std::optional<long long> pdfInstant(std::string_view text) {
    DateReader r{text};
    r.skip('D') && r.skip(':');
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, zh = 0, zm = 0;
    if (!r.digits(4, year)) {
        return std::nullopt;
    }
    // The first character that is not a digit ends the fields, and the remaining ones keep their
    // defaults. A field that has begun needs both digits, so D:20201 is refused.
    for (int* field : {&month, &day, &hour, &minute, &second}) {
        if (r.done() || !std::isdigit(static_cast<unsigned char>(text[r.at]))) {
            break;
        }
        if (!r.digits(2, *field)) {
            return std::nullopt;
        }
    }
    const int sign = r.zoneSign();
    // After a sign the two hour digits are required but the minutes may be missing: +01' and
    // +01'00' both give 60 minutes. A date without a zone counts as UTC.
    if (sign != 0 && (!r.digits(2, zh) || (r.skip('\'') && !r.done() && !r.digits(2, zm)))) {
        return std::nullopt;
    }
    r.skip('\'');
    if (!r.done()) {
        return std::nullopt;
    }
    return instant(year, month, day, hour, minute, second, sign * (zh * 60 + zm));
}

// YYYY[-MM[-DD[Thh:mm[:ss[.s+]]TZD]]] (XMP Specification, the Date value type).
std::optional<long long> xmpInstant(std::string_view text) {
    DateReader r{text};
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, zh = 0, zm = 0, ignored = 0;
    // A separator commits the text to the field after it: 2024-05 is read, 2024- is refused.
    if (!r.digits(4, year) ||
        (r.skip('-') && (!r.digits(2, month) || (r.skip('-') && !r.digits(2, day))))) {
        return std::nullopt;
    }
    int sign = 0;
    if (r.skip('T')) {
        if (!r.digits(2, hour) || !r.skip(':') || !r.digits(2, minute)) {
            return std::nullopt;
        }
        if (r.skip(':') && !r.digits(2, second)) {
            return std::nullopt;
        }
        if (r.skip('.')) {
            // Fractions are read and dropped, so 12:00:00.75 equals 12:00:00. The loop stops on
            // the first other character and leaves it for the zone.
            while (r.digits(1, ignored)) {
            }
        }
        sign = r.zoneSign();
        if (sign != 0 && (!r.digits(2, zh) || !r.skip(':') || !r.digits(2, zm))) {
            return std::nullopt;
        }
    }
    if (!r.done()) {
        return std::nullopt;
    }
    return instant(year, month, day, hour, minute, second, sign * (zh * 60 + zm));
}

} // namespace

XmpDocumentInfo XmpDocumentInfo::parse(const std::string& data) {
    return read(parseUntrustedXml(data, "metadata.xml").get());
}

XmpDocumentInfo XmpDocumentInfo::read(xmlDocPtr document) {
    XmpDocumentInfo info;
    if (!document) {
        return info;
    }
    std::vector<xmlNodePtr> pending{xmlDocGetRootElement(document)};
    while (!pending.empty()) {
        // Taking nodes from the back visits siblings last to first, so when two sibling elements
        // set the same single-valued field, the one earlier in the document is recorded last and
        // stays.
        xmlNodePtr node = pending.back();
        pending.pop_back();
        if (!node || node->type != XML_ELEMENT_NODE) {
            continue;
        }
        const std::string_view uri = node->ns ? view(node->ns->href) : std::string_view();
        if (uri != XmpNamespaces::rdf && node->parent && node->parent->type == XML_ELEMENT_NODE &&
            node->parent->ns && view(node->parent->ns->href) == XmpNamespaces::rdf &&
            view(node->parent->name) == "Description") {
            record(info, uri, view(node->name), node, true);
            // The property has been dealt with by record, so its children are not searched for
            // further descriptions.
            continue;
        }
        if (uri == XmpNamespaces::rdf && view(node->name) == "Description") {
            // Attributes are recorded before the children are visited, so a child element replaces
            // the value of an attribute for the same field. The cast relies on libxml2 giving
            // attributes and nodes the same leading fields.
            for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
                record(info, attribute->ns ? view(attribute->ns->href) : std::string_view(),
                       view(attribute->name), reinterpret_cast<xmlNodePtr>(attribute), false);
            }
        }
        for (xmlNodePtr child = node->children; child; child = child->next) {
            pending.push_back(child);
        }
    }
    return info;
}

bool datesAreEquivalent(const std::string& pdfDate, const std::string& xmpDate) {
    std::optional<long long> pdf = pdfInstant(pdfDate);
    std::optional<long long> xmp = xmpInstant(xmpDate);
    // A date that cannot be parsed equals nothing, not even the same text. D:20240101120000+01'00'
    // and 2024-01-01T11:00:00Z match, as both are 11:00 UTC.
    return pdf && xmp && *pdf == *xmp;
}

bool isXmpDate(const std::string& text) {
    return xmpInstant(text).has_value();
}

} // namespace pelorin::validator
