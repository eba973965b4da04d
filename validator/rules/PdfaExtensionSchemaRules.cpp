// ISO 19005 extension schemas: properties outside the predefined XMP schemas are described with
// the PDF/A extension schema container schema and its schema, property, value type and field
// value types, each field present where required, of its value type and with its prefix
// (ISO 19005-1, 6.7.8; ISO 19005-2 and -3, 6.6.2.3.2 and 6.6.2.3.3).

#include "validator/CheckedDocument.h"
#include "validator/XmpExtensionSchemas.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleTables.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace pelorin::validator {

namespace {

using Kind = XmpExtensionSchemas::Kind;
using Object = XmpExtensionSchemas::Object;

// Calls `visit` with the extension schema description of every metadata stream and its report
// context; a stream whose data cannot be read fails.
template <typename Visit>
void forEachDescription(const CheckedDocument& document, RuleOutcome& outcome, Visit visit) {
    // Each walk starts from the first packet again, so an unreadable stream is reported by every
    // rule that comes through here, once for each call it makes.
    for (const XmpPacket& packet : document.xmpPackets()) {
        if (packet.data) {
            visit(packet.extensions, packet.context);
        } else {
            outcome.fail(packet.context);
        }
    }
}

std::string_view kindName(Kind kind) {
    // The enumerator's value is the index, so the names have to stay in the order of Kind's
    // enumerators. A kind beyond the fourth needs a name here, or the lookup reads past the array.
    constexpr std::array<std::string_view, 4> names{
        "ExtensionSchemaDefinition", "ExtensionSchemaProperty", "ExtensionSchemaValueType",
        "ExtensionSchemaField"};
    return names[static_cast<std::size_t>(kind)];
}

// Narrows the walk of forEachDescription to the objects of one kind and numbers them for the
// report: a packet with one schema and two properties gives "ExtensionSchemaProperty[0]" and
// "ExtensionSchemaProperty[1]".
template <typename Visit>
void forEachObject(const CheckedDocument& document, RuleOutcome& outcome, Kind kind, Visit visit) {
    forEachDescription(document, outcome,
                       [&](const XmpExtensionSchemas& schemas, const std::string& context) {
                           // Advances on a match only, so it is the position among the objects of
                           // this kind, not in `schemas.objects`. It starts at 0 again for the
                           // next packet.
                           std::size_t index = 0;
                           for (const Object& object : schemas.objects) {
                               if (object.kind == kind) {
                                   visit(schemas, object,
                                         context + "/" + std::string(kindName(kind)) + "[" +
                                             std::to_string(index++) + "]");
                               }
                           }
                       });
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

// The "null" of a missing field equals no prefix in fieldRules, so the prefix comparison in judge
// fails for it without a test of its own.
std::string prefixOrNull(const XmpExtensionSchemas::Field* field) {
    return field ? field->prefix : "null";
}

bool isValidText(const XmpExtensionSchemas::Field* field) {
    return field && field->simple;
}

// An absolute URI: a scheme (a letter, then letters, digits, "+", "-" or ".") and a colon
// (RFC 3986, 3.1), as XMP namespace names are.
bool isValidUri(const XmpExtensionSchemas::Field* field) {
    // The order matters: isValidText rules out a null field, and the empty test comes before the
    // first character is read.
    if (!isValidText(field) || field->text.empty() ||
        !std::isalpha(static_cast<unsigned char>(field->text[0]))) {
        return false;
    }
    // "urn:x" is accepted at its colon and the rest is not looked at; "my name:" is refused at the
    // space; "abc" runs out without a colon and is refused below.
    for (char c : field->text) {
        if (c == ':') {
            return true;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return false;
}

void noUndefinedFields(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // All four kinds are walked in turn under one rule, so an unreadable stream fails four times
    // here.
    for (Kind kind : {Kind::Schema, Kind::Property, Kind::ValueType, Kind::Field}) {
        forEachObject(
            document, outcome, kind,
            [&](const XmpExtensionSchemas&, const Object& object, const std::string& context) {
                // Two undefined fields "a" and "b" give the single argument "a,b"; an object
                // without such fields passes with an empty argument.
                std::string listed;
                for (const std::string& name : object.undefinedFields) {
                    listed += (listed.empty() ? "" : ",") + name;
                }
                outcome.check(listed.empty(), context, {listed});
            });
    }
}

void containerIsBag(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachDescription(
        document, outcome, [&](const XmpExtensionSchemas& schemas, const std::string& context) {
            for (const XmpExtensionSchemas::Container& container : schemas.containers) {
                // Either condition can fail the container, so both values go into the message to
                // tell which one did. A packet without a container yields no outcome.
                outcome.check(container.validBag && container.prefix == "pdfaExtension",
                              context + "/ExtensionSchemasContainer[0]",
                              {boolText(container.validBag), container.prefix});
            }
        });
}

// How a field's value type is judged.
enum class FieldType { Text, Uri, Sequence, DefinedType, Category };

// One required field of a kind of structure, its value type and its prefix.
struct FieldRule {
    // Selects the objects that fieldOfType hands to judge.
    Kind kind;
    const char* name;
    // Compared as literal text, so a field written with another prefix fails whatever namespace
    // that prefix is bound to.
    const char* prefix;
    FieldType type;
};

// The position of a row sets its test number in fieldChecks, so a row put in the middle renumbers
// all rows after it. Row 0 becomes test 2 of 6.6.2.3.3 and test 3 of 6.7.8; row 16, the last,
// becomes tests 18 and 19.
constexpr std::array<FieldRule, 17> fieldRules{{
    {Kind::Schema, "schema", "pdfaSchema", FieldType::Text},
    {Kind::Schema, "namespaceURI", "pdfaSchema", FieldType::Uri},
    {Kind::Schema, "prefix", "pdfaSchema", FieldType::Text},
    {Kind::Schema, "property", "pdfaSchema", FieldType::Sequence},
    {Kind::Schema, "valueType", "pdfaSchema", FieldType::Sequence},
    {Kind::Property, "name", "pdfaProperty", FieldType::Text},
    {Kind::Property, "valueType", "pdfaProperty", FieldType::DefinedType},
    {Kind::Property, "category", "pdfaProperty", FieldType::Category},
    {Kind::Property, "description", "pdfaProperty", FieldType::Text},
    {Kind::ValueType, "type", "pdfaType", FieldType::Text},
    {Kind::ValueType, "namespaceURI", "pdfaType", FieldType::Uri},
    {Kind::ValueType, "prefix", "pdfaType", FieldType::Text},
    {Kind::ValueType, "description", "pdfaType", FieldType::Text},
    {Kind::ValueType, "field", "pdfaType", FieldType::Sequence},
    {Kind::Field, "name", "pdfaField", FieldType::Text},
    {Kind::Field, "valueType", "pdfaField", FieldType::DefinedType},
    {Kind::Field, "description", "pdfaField", FieldType::Text},
}};

// Judges one field: whether it holds, and the message's arguments.
std::pair<bool, MessageArguments> judge(const FieldRule& rule, const XmpExtensionSchemas& schemas,
                                        const Object& object) {
    // Null when the object lacks the field; the helpers and the cases below each allow for that.
    const XmpExtensionSchemas::Field* field = object.field(rule.name);
    const std::string prefix = prefixOrNull(field);
    const bool prefixed = prefix == rule.prefix;
    switch (rule.type) {
    case FieldType::Text:
        return {isValidText(field) && prefixed, {prefix, boolText(isValidText(field))}};
    case FieldType::Uri:
        return {isValidUri(field) && prefixed, {prefix, boolText(isValidUri(field))}};
    case FieldType::Sequence: {
        // The arrays may be absent: a schema without properties or a type without fields.
        const bool valid = !field || field->validSequence;
        // An absent array passes although its prefix reads "null"; one that is present needs both
        // a valid sequence and the right prefix.
        return {valid && (!field || prefixed), {prefix, boolText(valid)}};
    }
    case FieldType::DefinedType: {
        // The type is looked up in the schemas of the same packet, and only once the field is
        // known to be simple text.
        const bool defined = isValidText(field) && schemas.isDefinedType(field->text);
        return {isValidText(field) && defined && prefixed,
                {prefix, boolText(isValidText(field)), boolText(defined)}};
    }
    case FieldType::Category: {
        // The text itself is reported, so the message shows which value stood in place of
        // "external" or "internal".
        const std::string value = field ? field->text : "null";
        return {isValidText(field) && (value == "external" || value == "internal") && prefixed,
                {prefix, boolText(isValidText(field)), value}};
    }
    }
    // No row of fieldRules gets here. A new FieldType without a case above would fail every object
    // it is applied to, with no arguments.
    return {false, {}};
}

// The row number is a template argument, so each row gets a plain function of its own with the
// signature of the other checks and no captured state.
template <std::size_t index>
void fieldOfType(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const FieldRule& rule = fieldRules[index];
    forEachObject(
        document, outcome, rule.kind,
        [&](const XmpExtensionSchemas& schemas, const Object& object, const std::string& context) {
            auto [holds, arguments] = judge(rule, schemas, object);
            outcome.check(holds, context, arguments);
        });
}

// The rules of PDF/A-2 and -3 (6.6.2.3.3) and of PDF/A-1 (6.7.8, one number higher) for each
// field rule.
template <std::size_t... index> constexpr auto fieldChecks(std::index_sequence<index...>) {
    // The two packs expand one after the other: 17 entries for parts 2 and 3, then 17 for part 1.
    // The offsets 2 and 3 leave room for the tests that objectChecks holds in the same clauses:
    // number 1 in 6.6.2.3.3, numbers 1 and 2 in 6.7.8.
    return std::array<PdfaCheck, 2 * sizeof...(index)>{
        PdfaCheck{"23", "6.6.2.3.3", static_cast<int>(index) + 2, fieldOfType<index>}...,
        PdfaCheck{"1", "6.7.8", static_cast<int>(index) + 3, fieldOfType<index>}...};
}

constexpr auto fieldRuleChecks = fieldChecks(std::make_index_sequence<fieldRules.size()>());

constexpr std::array<PdfaCheck, 4> objectChecks{{
    {"23", "6.6.2.3.2", 1, noUndefinedFields},
    {"1", "6.7.8", 1, noUndefinedFields},
    {"23", "6.6.2.3.3", 1, containerIsBag},
    {"1", "6.7.8", 2, containerIsBag},
}};

// Joins the 4 hand-written and 34 generated checks into one table; the lambda lets the vector be
// filled and still be const.
const std::vector<PdfaCheck> pdfaExtensionSchemaChecks = [] {
    std::vector<PdfaCheck> all(objectChecks.begin(), objectChecks.end());
    all.insert(all.end(), fieldRuleChecks.begin(), fieldRuleChecks.end());
    return all;
}();

} // namespace

PdfaCheckTable RuleTables::pdfaExtensionSchemas() {
    return pdfaExtensionSchemaChecks;
}

} // namespace pelorin::validator
