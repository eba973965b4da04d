/*
 * Sorts parsed content-stream operators by a fixed table and turns each listed one into a compact
 * record with only the operands its kind needs. addTo is the way in: it looks the name up, turns
 * away unlisted operators and malformed marked content before it touches the output vector, then
 * appends a record and fills it in place. Colour, XObject and marked-content operators have their
 * numbers and first name read; marked content also has its properties resolved, through the given
 * resources when they are named.
 */
#include "core/pdf/internal/TrackedOperator.h"

#include "core/base/PdfText.h"

#include <string_view>
#include <unordered_map>
#include <utility>

namespace pelorin {

namespace {

// stroke is true only for the upper-case colour operators; path painting leaves it false even
// where the operator strokes, as with S.
struct OperatorClass {
    OperatorKind kind;
    bool stroke;
};
using OperatorClasses = std::unordered_map<std::string_view, OperatorClass>;

// The entry of a followed operator in the table, whose key is a name that lasts as long as the
// program; null for an operator not followed.
const OperatorClasses::value_type* classOf(std::string_view name) {
    using K = OperatorKind;
    static const OperatorClasses classes = {
        {"Tj", {K::showText, false}},      {"TJ", {K::showText, false}},
        {"'", {K::showText, false}},       {"\"", {K::showText, false}},
        {"g", {K::setColor, false}},       {"G", {K::setColor, true}},
        {"rg", {K::setColor, false}},      {"RG", {K::setColor, true}},
        {"k", {K::setColor, false}},       {"K", {K::setColor, true}},
        {"sc", {K::setColor, false}},      {"SC", {K::setColor, true}},
        {"scn", {K::setColor, false}},     {"SCN", {K::setColor, true}},
        {"cs", {K::setColor, false}},      {"CS", {K::setColor, true}},
        {"S", {K::paintPath, false}},      {"s", {K::paintPath, false}},
        {"f", {K::paintPath, false}},      {"F", {K::paintPath, false}},
        {"f*", {K::paintPath, false}},     {"B", {K::paintPath, false}},
        {"B*", {K::paintPath, false}},     {"b", {K::paintPath, false}},
        {"b*", {K::paintPath, false}},     {"sh", {K::shading, false}},
        {"Do", {K::xobject, false}},       {"BI", {K::inlineImage, false}},
        {"BT", {K::beginText, false}},     {"ET", {K::endText, false}},
        {"gs", {K::graphicsState, false}}, {"BDC", {K::beginMarked, false}},
        {"BMC", {K::beginMarked, false}},  {"EMC", {K::endMarked, false}},
    };
    const auto found = classes.find(name);
    // Nothing changes the table once it is built, so a pointer to an entry stays valid.
    return found == classes.end() ? nullptr : &*found;
}

// Gives null for anything but a dictionary, so lookups can be nested: a missing /Properties ends
// as a null entry, not as a type error.
QPDFObjectHandle dictionaryEntry(QPDFObjectHandle dictionary, const std::string& key) {
    return dictionary.isDictionary() ? dictionary.getKey(key) : QPDFObjectHandle::newNull();
}

// BDC takes a tag and a property list (inline or named); BMC takes a tag only. (qpdf's object
// handles are cheap to copy, and their queries are not const.)
bool wellFormedMarkedContent(const ParsedOperator& op) {
    const std::size_t expected = op.name == "BMC" ? 1 : 2;
    if (op.operandCount != expected) {
        return false;
    }
    auto tag = op.operands[0];
    if (expected == 1) {
        return tag.isName();
    }
    // A named property list passes here even when the resources lack it; it then yields no MCID
    // and no ActualText.
    auto properties = op.operands[1];
    return tag.isName() && (properties.isDictionary() || properties.isName());
}

void readProperties(TrackedOperator& tracked, const ParsedOperator& op,
                    QPDFObjectHandle resources) {
    if (op.operandCount < 2) {
        return;
    }
    auto properties = op.operands[1];
    if (properties.isName()) {
        // getName keeps the leading slash, which is the form getKey expects, so /P1 is looked up
        // as it stands.
        properties =
            dictionaryEntry(dictionaryEntry(resources, "/Properties"), properties.getName());
    }
    if (auto mcid = dictionaryEntry(properties, "/MCID"); mcid.isInteger()) {
        tracked.mcid = mcid.getIntValue();
    }
    if (auto text = dictionaryEntry(properties, "/ActualText"); text.isString()) {
        tracked.actualText = PdfText::wellFormed(text.getUTF8Value());
    }
}

// Numbers and names go to separate fields, so their relative order is lost: 0.5 0.2 /P1 scn gives
// numbers {0.5, 0.2} and nameOperand P1. Later names and other operand types are skipped.
void readOperands(TrackedOperator& tracked, const ParsedOperator& op) {
    for (auto operand : op.operands) {
        if (operand.isNumber()) {
            tracked.numbers.push_back(operand.getNumericValue());
        } else if (operand.isName() && tracked.nameOperand.empty()) {
            tracked.nameOperand = operand.getName().substr(1);
        }
    }
}

} // namespace

bool TrackedOperator::addTo(std::vector<TrackedOperator>& operators, const ParsedOperator& op,
                            QPDFObjectHandle resources) {
    const auto* found = classOf(op.name);
    if (found == nullptr ||
        (found->second.kind == OperatorKind::beginMarked && !wellFormedMarkedContent(op))) {
        return false;
    }
    // The reference holds only while the vector does not grow, so nothing below may add to
    // operators.
    auto& tracked = operators.emplace_back();
    tracked.index = op.index;
    tracked.kind = found->second.kind;
    tracked.name = found->first;
    tracked.stroke = found->second.stroke;
    if (tracked.kind == OperatorKind::setColor || tracked.kind == OperatorKind::xobject ||
        tracked.kind == OperatorKind::beginMarked) {
        readOperands(tracked, op);
    }
    if (tracked.kind == OperatorKind::beginMarked) {
        readProperties(tracked, op, resources);
    }
    return true;
}

} // namespace pelorin
