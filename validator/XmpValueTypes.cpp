/*
 * Judges whether a value read by `XmpTree` fits a value type given by name. `matches` strips a
 * choice prefix and then tries the type as a language alternative, an array, a simple type, a
 * predefined structure and a declared structure, in that order, calling itself for items and,
 * through `fieldsMatch`, for fields. Simple types are judged on their text by small scanners that
 * move a shared position `at` forward and accept only when it reaches the end. `isKnown` takes the
 * same name apart without a value.
 */
#include "validator/XmpValueTypes.h"

#include "validator/XmpDocumentInfo.h"
#include "validator/XmpPredefinedSchemas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace pelorin::validator::XmpValueTypes {

namespace {

using Form = XmpTree::Value::Form;

// The cast is needed because std::isdigit is undefined for negative values, which bytes above 127
// have where char is signed.
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads one or more digits at `at`; false when there is none.
bool digits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    // On failure `at` has not moved; on success it stands just after the last digit.
    return at > start;
}

// The sign is optional: without one `at` stays where it is and nothing is reported.
void sign(std::string_view text, std::size_t& at) {
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
}

// Accepts "12" and "-7"; rejects an empty text, a lone sign and "12 ", where the scan stops before
// the end.
bool isInteger(std::string_view text) {
    std::size_t at = 0;
    sign(text, at);
    return digits(text, at) && at == text.size();
}

// Needs digits on at least one side of the point: "5.", ".5" and "-0.5" pass, "." does not. There
// is no exponent, so "1e3" stops at the "e" and fails.
bool isReal(std::string_view text) {
    std::size_t at = 0;
    sign(text, at);
    const bool whole = digits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        // `digits` has to come before `whole`: if `whole` were tested first, "1.5" would skip the
        // scan of the fraction, leave `at` before the 5 and fail the end test.
        return (digits(text, at) || whole) && at == text.size();
    }
    return whole && at == text.size();
}

// "numerator/denominator".
bool isRational(std::string_view text) {
    std::size_t at = 0;
    sign(text, at);
    // The tests run from left to right, each relying on the position the last one left. Only the
    // numerator may have a sign: "-1/2" passes, "1/-2" does not.
    return digits(text, at) && at < text.size() && text[at++] == '/' && digits(text, at) &&
           at == text.size();
}

// "DDD,MM,SSk" or "DDD,MM.mmk", k one of N, S, E and W.
bool isGpsCoordinate(std::string_view text) {
    std::size_t at = 0;
    if (!digits(text, at) || at >= text.size() || text[at++] != ',' || !digits(text, at) ||
        at >= text.size()) {
        return false;
    }
    // The third group is optional, so "52,31N" passes as well as "52,31,30N" and "52,31.5N". Only
    // the layout is checked, not the range of degrees or minutes.
    if (text[at] == ',' || text[at] == '.') {
        ++at;
        if (!digits(text, at)) {
            return false;
        }
    }
    // Exactly one character must be left. In "52,31,30N" `at` is 8 and the size 9; the size test
    // also keeps `text[at]` in range when the text ends after the digits.
    return at + 1 == text.size() && std::string_view("NSEW").find(text[at]) != std::string::npos;
}

// The simple types and how their text is judged; texts of the kinds of Text admit any text.
struct SimpleType {
    std::string_view name;
    bool (*valid)(std::string_view);
};

bool anyText(std::string_view) {
    return true;
}
// Case matters: "true" is rejected.
bool isBoolean(std::string_view text) {
    return text == "True" || text == "False";
}
bool isDate(std::string_view text) {
    return isXmpDate(std::string(text));
}

// The size must equal the number of rows. A larger one would leave a row with an empty name and a
// null `valid`, which `matches` would call for an empty type name.
constexpr std::array<SimpleType, 18> simpleTypes{{
    {"Text", anyText},
    {"AgentName", anyText},
    {"Agent Name", anyText},
    {"ProperName", anyText},
    {"Proper Name", anyText},
    {"MIMEType", anyText},
    {"Locale", anyText},
    {"RenditionClass", anyText},
    {"URI", anyText},
    {"URL", anyText},
    {"XPath", anyText},
    {"Choice", anyText},
    {"Integer", isInteger},
    {"Real", isReal},
    {"Boolean", isBoolean},
    {"Date", isDate},
    {"Rational", isRational},
    {"GPSCoordinate", isGpsCoordinate},
}};

// Names must match exactly, case included, unlike the array and choice words. The pointer refers
// to the constant table and stays valid.
const SimpleType* simpleType(std::string_view type) {
    auto found = std::find_if(simpleTypes.begin(), simpleTypes.end(),
                              [&](const SimpleType& simple) { return simple.name == type; });
    return found == simpleTypes.end() ? nullptr : &*found;
}

bool startsWithWord(std::string_view text, std::string_view word) {
    // The strict comparison demands something after the word, so "Bag " alone names no array, and
    // it keeps std::equal from reading past the end of `text`.
    return text.size() > word.size() &&
           std::equal(word.begin(), word.end(), text.begin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// "Closed Choice of Integer" and "Open Choice of Text" are values of the named type; the choice
// lists themselves are not judged.
std::string_view withoutChoice(std::string_view type) {
    for (std::string_view choice : {"Closed Choice of ", "Open Choice of "}) {
        if (startsWithWord(type, choice)) {
            // The result is a view into the caller's text: "Closed Choice of Integer" gives
            // "Integer". A bare "Choice" has no such prefix and is found among the simple types.
            return type.substr(choice.size());
        }
    }
    return type;
}

// The array form a type names ("Bag Text", "seq Date") and its item type.
std::optional<std::pair<Form, std::string_view>> arrayOf(std::string_view type) {
    for (auto [word, form] : {std::pair{"Bag ", Form::Bag}, std::pair{"Seq ", Form::Seq},
                              std::pair{"Alt ", Form::Alt}}) {
        if (startsWithWord(type, word)) {
            // Takes off one array word only: "Bag Closed Choice of Integer" gives Bag and "Closed
            // Choice of Integer", whose choice prefix is removed when the caller recurses.
            return std::pair{form, type.substr(std::string_view(word).size())};
        }
    }
    return std::nullopt;
}

// Whether every field of a structure value is in the type's namespace, one of its fields and of
// that field's value type; `fieldType` gives a field's type, or nothing for no such field.
template <typename FieldType>
bool fieldsMatch(const XmpTree::Value& value, std::string_view namespaceUri, FieldType fieldType,
                 const DeclaredStructures& declared) {
    // Only the fields present are judged. A missing field is no mismatch, and a structure without
    // fields matches.
    return std::all_of(value.fields.begin(), value.fields.end(),
                       [&](const XmpTree::Property& field) {
                           if (field.namespaceUri != namespaceUri) {
                               return false;
                           }
                           const std::optional<std::string_view> type = fieldType(field.name);
                           return type && matches(field.value, *type, declared);
                       });
}

// Unlike `matchesDeclared`, this rejects a value that is not a structure.
bool matchesStructure(const XmpTree::Value& value, const XmpPredefinedSchemas::Structure& type,
                      const DeclaredStructures& declared) {
    if (value.form != Form::Structure) {
        return false;
    }
    return fieldsMatch(
        value, type.namespaceUri,
        [&](const std::string& name) -> std::optional<std::string_view> {
            auto defined = std::find_if(type.fields.begin(), type.fields.end(),
                                        [&](const auto& typed) { return typed.name == name; });
            return defined == type.fields.end() ? std::nullopt
                                                : std::optional<std::string_view>(defined->type);
        },
        declared);
}

// A structure of a declared type; a value of another form is left to the packet's author, as
// the extension schema states only the fields of its structures.
bool matchesDeclared(const XmpTree::Value& value, const DeclaredStructure& type,
                     const DeclaredStructures& declared) {
    if (value.form != Form::Structure) {
        return true;
    }
    return fieldsMatch(
        value, type.namespaceUri,
        [&](const std::string& name) -> std::optional<std::string_view> {
            auto defined = std::find_if(type.fields.begin(), type.fields.end(),
                                        [&](const auto& field) { return field.first == name; });
            return defined == type.fields.end() ? std::nullopt
                                                : std::optional<std::string_view>(defined->second);
        },
        declared);
}

} // namespace

// Looks only at the names built into the validator. A structure declared by an extension schema is
// not known here, since no declarations are passed in. "Seq Date" is known because "Date" is.
bool isKnown(std::string_view type) {
    type = withoutChoice(type);
    if (auto array = arrayOf(type)) {
        return isKnown(array->second);
    }
    return type == "Lang Alt" || simpleType(type) || XmpPredefinedSchemas::structure(type);
}

bool matches(const XmpTree::Value& value, std::string_view type,
             const DeclaredStructures& declared) {
    type = withoutChoice(type);
    // "Lang Alt" needs its own case, as it does not begin with "Alt " and `arrayOf` would not see
    // an array in it. Every item must be a simple value with a language; an empty Alt passes.
    if (type == "Lang Alt") {
        return value.form == Form::Alt &&
               std::all_of(value.items.begin(), value.items.end(), [](const XmpTree::Value& item) {
                   return item.form == Form::Simple && item.hasLanguage;
               });
    }
    if (auto array = arrayOf(type)) {
        // The kind of array must agree exactly: a Seq does not satisfy a Bag type. The recursion
        // ends even for a structure type that contains itself, because each call goes one level
        // deeper into the value.
        return value.form == array->first &&
               std::all_of(value.items.begin(), value.items.end(), [&](const XmpTree::Value& item) {
                   return matches(item, array->second, declared);
               });
    }
    if (const SimpleType* simple = simpleType(type)) {
        return value.form == Form::Simple && simple->valid(value.text);
    }
    if (const XmpPredefinedSchemas::Structure* structure = XmpPredefinedSchemas::structure(type)) {
        return matchesStructure(value, *structure, declared);
    }
    // `declared` may be empty, and then only the built-in types count. Coming last, a declared
    // structure cannot replace a built-in type of the same name.
    if (declared) {
        if (std::optional<DeclaredStructure> structure = declared(type)) {
            return matchesDeclared(value, *structure, declared);
        }
    }
    // A type that nothing defines admits every value, so true does not show that the type exists;
    // `isKnown` answers that for the built-in names.
    return true;
}

} // namespace pelorin::validator::XmpValueTypes
