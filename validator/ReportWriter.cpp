/*
 * Turns a validation report into XML text in two passes over its results. The first sums the rule
 * and check counts, because the details element carries them as attributes and is written before
 * the rules; the second writes the rules that have failures. Markup is built from strings:
 * attribute and element escape the values they are given, while XmlOut adds indentation and line
 * ends without looking at the text. Escaping works on one decoded UTF-8 sequence at a time.
 */
#include "validator/ReportWriter.h"

#include "core/evidence/ValidatorIdentity.h"
#include "validator/Decimal.h"

namespace pelorin::validator {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence starting at `at` and its code point; length 0 when invalid.
std::pair<std::size_t, char32_t> decodeUtf8(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    unsigned char lead = byte(at);
    // The high bits of the first byte give the length: 110 for two, 1110 for three, 11110 for
    // four. A continuation byte met here, 0x80 to 0xBF, matches none of them and gives 0.
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
    // Checked before the loop, which would otherwise read past the end on a sequence cut short.
    if (length == 0 || at + length > text.size()) {
        return {0, 0};
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
    // AC the lead gives 2, the next byte makes it 0x82 and the last 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t index = 1; index < length; ++index) {
        if ((byte(at + index) & 0xC0) != 0x80) {
            return {0, 0};
        }
        code = (code << 6) | (byte(at + index) & 0x3F);
    }
    // Indexed by length: the least code point that needs that many bytes. C0 AF decodes to 0x2F,
    // below 0x80, and is refused as overlong; surrogates and values past 0x10FFFF are refused too.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {0, 0};
    }
    return {length, code};
}

// Needs no upper bound, since decodeUtf8 has already refused values past 0x10FFFF.
bool allowedInXml(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
}

class XmlOut {
public:
    void line(int depth, const std::string& text) {
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
        out_ += text;
        out_ += '\n';
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Escapes the value itself, so callers pass raw text; text escaped beforehand would be escaped
// twice.
std::string attribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + ReportWriter::escaped(value) + "\"";
}

std::string element(std::string_view name, std::string_view text) {
    return "<" + std::string(name) + ">" + ReportWriter::escaped(text) + "</" + std::string(name) +
           ">";
}

std::string count(std::size_t value) {
    return decimal(static_cast<long long>(value));
}

// Expects result.rule to be set. The failedChecks attribute is the exact count, while the check
// elements come from the capped list: 250 failures give a count of 250 and 100 elements.
void writeRule(XmlOut& out, const RuleResult& result) {
    const Rule& rule = *result.rule;
    out.line(5, "<rule" + attribute("specification", rule.specification) +
                    attribute("clause", rule.clause) +
                    attribute("testNumber", decimal(rule.testNumber)) +
                    attribute("status", "failed") +
                    attribute("passedChecks", count(result.outcome.passed())) +
                    attribute("failedChecks", count(result.outcome.failed())) + ">");
    out.line(6, element("description", rule.description));
    out.line(6, element("object", rule.object));
    out.line(6, element("test", rule.test));
    for (const Finding& failure : result.outcome.failures()) {
        out.line(6, "<check status=\"failed\">");
        out.line(7, element("context", failure.context));
        out.line(7, element("errorMessage", failure.detail));
        out.line(6, "</check>");
    }
    out.line(5, "</rule>");
}

} // namespace

std::string ReportWriter::escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        auto [length, code] = decodeUtf8(text, at);
        if (length == 0) {
            result += replacement;
            // Advances one byte only, so decoding restarts at the very next byte: E2 followed by
            // "A" gives one replacement and keeps the "A", and E2 82 at the end of the text gives
            // two replacements.
            ++at;
            continue;
        }
        // A valid character that XML forbids adds nothing, but its length is still skipped below.
        if (allowedInXml(code)) {
            switch (code) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            case '\'':
                result += "&apos;";
                break;
            default:
                result.append(text.substr(at, length));
            }
        }
        at += length;
    }
    return result;
}

std::string ReportWriter::write(const ValidationReport& report) {
    std::size_t passedRules = 0;
    std::size_t failedRules = 0;
    std::size_t passedChecks = 0;
    std::size_t failedChecks = 0;
    // A rule without failures counts as passed, even when it had no object to check.
    for (const RuleResult& result : report.results) {
        (result.outcome.failed() > 0 ? failedRules : passedRules) += 1;
        passedChecks += result.outcome.passed();
        failedChecks += result.outcome.failed();
    }
    bool compliant = report.compliant();
    XmlOut out;
    out.line(0, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    out.line(0, "<report>");
    out.line(1, "<buildInformation>");
    out.line(2, "<releaseDetails" + attribute("id", ValidatorIdentity::name) +
                    attribute("version", ValidatorIdentity::version) + "/>");
    out.line(1, "</buildInformation>");
    out.line(1, "<jobs>");
    out.line(2, "<job>");
    out.line(3,
             "<item" + attribute("size", decimal(static_cast<long long>(report.itemSize))) + ">");
    out.line(4, element("name", report.itemName));
    out.line(3, "</item>");
    out.line(3,
             "<validationReport" + attribute("jobEndStatus", "normal") +
                 attribute("profileName", report.profileName) +
                 attribute("statement", compliant ? "PDF file is compliant with the profile."
                                                  : "PDF file is not compliant with the profile.") +
                 attribute("isCompliant", compliant ? "true" : "false") + ">");
    out.line(4, "<details" + attribute("passedRules", count(passedRules)) +
                    attribute("failedRules", count(failedRules)) +
                    attribute("passedChecks", count(passedChecks)) +
                    attribute("failedChecks", count(failedChecks)) + ">");
    for (const RuleResult& result : report.results) {
        if (result.outcome.failed() > 0) {
            writeRule(out, result);
        }
    }
    out.line(4, "</details>");
    out.line(3, "</validationReport>");
    out.line(2, "</job>");
    out.line(1, "</jobs>");
    out.line(0, "</report>");
    return out.take();
}

} // namespace pelorin::validator
