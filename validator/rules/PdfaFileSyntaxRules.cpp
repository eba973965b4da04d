// ISO 19005 file syntax read from the bytes of the file and of the content streams: the
// cross-reference tables, hexadecimal strings, stream keywords and lengths, the spacing of
// indirect objects, UTF-8 names and the filters of inline images (ISO 19005-1, 6.1.4 to 6.1.10;
// ISO 19005-2 and -3, 6.1.4 to 6.1.10; ISO 19005-4, 6.1.4 to 6.1.9).

#include "validator/CheckedDocument.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <array>
#include <string>
#include <utility>

namespace pelorin::validator {

namespace {

// The report context of an indirect object of the file.
std::string objectContext(const CheckedDocument& document, const std::pair<int, int>& id,
                          std::string_view type) {
    return "root/document[0]/object" +
           PdfObjects::label(document.qpdf().getObject(id.first, id.second), type);
}

// Calls `visit` with every uncompressed indirect object as written and its report context.
template <typename Visit>
void forEachObject(const CheckedDocument& document, std::string_view type, Visit visit) {
    for (const auto& [id, object] : document.syntax().objects) {
        visit(object, objectContext(document, id, type));
    }
}

constexpr const char* crossReferenceContext = "root/document[0]/xref[0]";

void subsectionHeadersSpaced(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    for (const FileSyntax::CrossReferenceTable& table : document.syntax().crossReferenceTables) {
        outcome.check(table.headersSpaced, crossReferenceContext);
    }
}

void xrefKeywordFollowedByEol(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    for (const FileSyntax::CrossReferenceTable& table : document.syntax().crossReferenceTables) {
        outcome.check(table.keywordFollowedByEol, crossReferenceContext);
    }
}

// PDF/A-1: the cross-reference information is in tables, not streams.
void noCrossReferenceStreams(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    outcome.check(!document.syntax().crossReferenceStreams, "root/document[0]");
}

// Calls `visit` with every hexadecimal string of the file's objects and of the content streams
// and its report context.
template <typename Visit> void forEachHexString(const CheckedDocument& document, Visit visit) {
    auto visitAll = [&](const ObjectSyntax& object, const std::string& at) {
        for (const ObjectSyntax::HexString& string : object.hexStrings) {
            visit(string, at);
        }
    };
    forEachObject(document, "CosString", visitAll);
    for (const ObjectSyntax& trailer : document.syntax().trailers) {
        visitAll(trailer, "root/document[0]/trailer[0]");
    }
    for (const auto& [context, content] : document.contentSyntax()) {
        visitAll(content, context);
    }
}

void hexStringsEven(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachHexString(document, [&](const ObjectSyntax::HexString& string, const std::string& at) {
        outcome.check(string.digits % 2 == 0, at, {std::to_string(string.digits)});
    });
}

void hexStringsOfHexDigits(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachHexString(document, [&](const ObjectSyntax::HexString& string, const std::string& at) {
        outcome.check(string.onlyHexDigits, at);
    });
}

// The stream's /Length is the number of bytes of its data in the file.
void streamLengthMatches(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const auto& [id, object] : document.syntax().objects) {
        if (!object.isStream) {
            continue;
        }
        QPDFObjectHandle stream = document.qpdf().getObject(id.first, id.second);
        QPDFObjectHandle length =
            stream.isStream() ? stream.getDict().getKey("/Length") : QPDFObjectHandle::newNull();
        const bool matches = length.isInteger() && length.getIntValue() == object.streamDataLength;
        outcome.check(matches, objectContext(document, id, "CosStream"),
                      {std::to_string(object.streamDataLength),
                       length.isInteger() ? std::to_string(length.getIntValue()) : "null"});
    }
}

void streamKeywordsSpaced(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachObject(document, "CosStream", [&](const ObjectSyntax& object, const std::string& at) {
        if (object.isStream) {
            outcome.check(object.streamKeywordsValid, at);
        }
    });
}

void objectSpacing(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachObject(document, "CosIndirect", [&](const ObjectSyntax& object, const std::string& at) {
        outcome.check(object.spacingValid, at);
    });
}

void namesInUtf8(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachObject(document, "CosUnicodeName",
                  [&](const ObjectSyntax& object, const std::string& at) {
                      for (const std::string& name : object.nonUtf8Names) {
                          outcome.fail(at, {name});
                      }
                      if (object.nonUtf8Names.empty()) {
                          outcome.pass();
                      }
                  });
}

// PDF/A-1: inline images use no LZW compression.
void noLzwInlineFilter(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    std::size_t lzw = 0;
    for (const Finding& filter : content.inlineImageFiltersNotAdmitted.kept()) {
        if (filter.detail == "LZWDecode" || filter.detail == "LZW") {
            outcome.fail(filter.context);
            ++lzw;
        }
    }
    outcome.pass(content.inlineImageFilters - lzw);
}

// PDF/A-2 and later: inline images use only the standard filters but LZW, JBIG2, JPX and Crypt.
void admittedInlineFilters(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    RuleSupport::report(outcome, content.inlineImageFilters, content.inlineImageFiltersNotAdmitted);
}

constexpr std::array<PdfaCheck, 24> pdfaFileSyntaxChecks{{
    {"1", "6.1.4", 1, subsectionHeadersSpaced},
    {"1", "6.1.4", 2, xrefKeywordFollowedByEol},
    {"23", "6.1.4", 2, xrefKeywordFollowedByEol},
    {"4", "6.1.4", 1, xrefKeywordFollowedByEol},
    {"1", "6.1.4", 3, noCrossReferenceStreams},
    {"1", "6.1.6", 1, hexStringsEven},
    {"23", "6.1.6", 1, hexStringsEven},
    {"4", "6.1.5", 1, hexStringsEven},
    {"1", "6.1.6", 2, hexStringsOfHexDigits},
    {"23", "6.1.6", 2, hexStringsOfHexDigits},
    {"4", "6.1.5", 2, hexStringsOfHexDigits},
    {"1", "6.1.7", 1, streamLengthMatches},
    {"23", "6.1.7.1", 1, streamLengthMatches},
    {"4", "6.1.6.1", 1, streamLengthMatches},
    {"1", "6.1.7", 2, streamKeywordsSpaced},
    {"23", "6.1.7.1", 2, streamKeywordsSpaced},
    {"1", "6.1.8", 1, objectSpacing},
    {"23", "6.1.9", 1, objectSpacing},
    {"4", "6.1.8", 1, objectSpacing},
    {"23", "6.1.8", 1, namesInUtf8},
    {"4", "6.1.7", 1, namesInUtf8},
    {"1", "6.1.10", 2, noLzwInlineFilter},
    {"23", "6.1.10", 1, admittedInlineFilters},
    {"4", "6.1.9", 1, admittedInlineFilters},
}};

} // namespace

PdfaCheckTable RuleTables::pdfaFileSyntax() {
    return pdfaFileSyntaxChecks;
}

} // namespace pelorin::validator
