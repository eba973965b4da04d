// ISO 19005 file structure: header, trailer, streams and their filters, implementation limits,
// permissions, optional content, embedded files and the catalog entries a PDF/A file may not
// use (ISO 19005-1, 6.1; ISO 19005-2 and -3, 6.1 and 6.8 to 6.11; ISO 19005-4, 6.1 and 6.9 to
// 6.12).

#include "validator/CMapFile.h"
#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>
#include <sstream>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Compares characters directly, so the result does not depend on the locale and a negative char is
// harmless, unlike with std::isdigit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `text` is `prefix` followed by one digit from `low` to `high`, as "%PDF-1.7" is.
bool isVersionText(std::string_view text, std::string_view prefix, char low, char high) {
    // The exact length comes first, which leaves room for one character after the prefix and makes
    // back() valid. With the prefix "%PDF-1.", "%PDF-1.7" has 7 + 1 characters and passes, while
    // "%PDF-1.10" is too long.
    return text.size() == prefix.size() + 1 && text.starts_with(prefix) && text.back() >= low &&
           text.back() <= high;
}

// Whether the line holds "%PDF-n.m" anywhere.
bool containsVersion(std::string_view line) {
    // The search goes on after a mismatch, so "%PDF-x %PDF-1.4" still matches at its second
    // marker.
    for (std::size_t at = line.find("%PDF-"); at != std::string_view::npos;
         at = line.find("%PDF-", at + 1)) {
        // The marker takes five characters and "n.m" three, so the whole needs eight from `at`;
        // the length test has to precede the indexing.
        if (at + 8 <= line.size() && isDigit(line[at + 5]) && line[at + 6] == '.' &&
            isDigit(line[at + 7])) {
            return true;
        }
    }
    return false;
}

// Whether the text is a MIME type: type "/" subtype, each of letters, digits and "-_+.".
bool isMimeType(std::string_view text) {
    auto isToken = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                   c == '+' || c == '.';
        });
    };
    // The split is at the first slash and a token may not hold another, so "text/plain" passes
    // while "text/", "plain" and "a/b/c" fail.
    std::size_t slash = text.find('/');
    return slash != std::string_view::npos && isToken(text.substr(0, slash)) &&
           isToken(text.substr(slash + 1));
}

std::string documentContext() {
    return "root/document[0]";
}

// The first line: "%PDF-1.n" for PDF/A-2 and -3 (n from 0 to 7), "%PDF-2.n" for PDF/A-4, and
// for PDF/A-1 any "%PDF-n.m" in the line.
void header(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    const FileSyntax& syntax = document.syntax();
    // Parts 2 and 3 share the last branch. The marker may stand anywhere in the line for part 1
    // only; for the others the line must be the version text and nothing more.
    bool matches = flavour.pdfaPart() == 1   ? containsVersion(syntax.header)
                   : flavour.pdfaPart() == 4 ? isVersionText(syntax.header, "%PDF-2.", '0', '9')
                                             : isVersionText(syntax.header, "%PDF-1.", '0', '7');
    // The header also has to start at byte 0, so a matching line that follows other bytes fails.
    bool ok = syntax.headerOffset == 0 && matches;
    // A negative offset means that no header was found, and both arguments then read "null".
    outcome.check(ok, documentContext(),
                  {syntax.headerOffset < 0 ? "null" : syntax.header,
                   syntax.headerOffset < 0 ? "null" : decimal(syntax.headerOffset)});
}

void binaryComment(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    MessageArguments bytes;
    bool ok = true;
    for (int value : document.syntax().commentBytes) {
        // A byte passes from 128 upwards. A negative value marks a byte that is not there: it
        // fails the same comparison and is shown as "null". The loop does not stop at the first
        // failure, since the message lists all the bytes.
        ok = ok && value > 127;
        bytes.push_back(value < 0 ? "null" : decimal(value));
    }
    outcome.check(ok, documentContext(), bytes);
}

// Whether the value is a pair of file identifiers (ISO 32000-1, 14.4) that are not both empty.
bool isFileIdentifier(QPDFObjectHandle id) {
    // The length is checked before the items are fetched. One of the two strings may be empty, as
    // long as the other is not.
    if (!id.isArray() || id.getArrayNItems() != 2) {
        return false;
    }
    QPDFObjectHandle first = id.getArrayItem(0);
    QPDFObjectHandle second = id.getArrayItem(1);
    return first.isString() && second.isString() &&
           !(first.getStringValue().empty() && second.getStringValue().empty());
}

// The trailer has an /ID; for PDF/A-2 to -4 it is also not empty.
void trailerIdentifier(const CheckedDocument& document, const Flavour& flavour,
                       RuleOutcome& outcome) {
    QPDFObjectHandle id = PdfObjects::get(document.trailer(), "/ID");
    // Part 1 accepts any value that is not null, whatever its type or length; the other parts go
    // through isFileIdentifier.
    bool ok = flavour.pdfaPart() == 1 ? !id.isNull() : isFileIdentifier(id);
    outcome.check(ok, documentContext());
}

void notEncrypted(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The presence of the key decides; the encryption dictionary itself is not examined.
    outcome.check(!PdfObjects::has(document.trailer(), "/Encrypt"), "root/document[0]/trailer[0]");
}

void nothingAfterEndOfFile(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    long long size = document.syntax().postEofDataSize;
    outcome.check(size == 0, documentContext(), {decimal(size)});
}

// PDF/A-1: in a linearized file, the first-page trailer and the last trailer have the same /ID
// where both have one.
void linearizedIdentifiersAgree(const CheckedDocument& document, const Flavour&,
                                RuleOutcome& outcome) {
    const FileSyntax& syntax = document.syntax();
    // The identifiers are compared only when the file is linearized and both exist; in every other
    // case the rule passes. The tests for presence also guard the two dereferences.
    bool ok = !syntax.linearized || !syntax.firstPageId || !syntax.lastId ||
              *syntax.firstPageId == *syntax.lastId;
    outcome.check(ok, documentContext(),
                  {syntax.lastId.value_or("null"), syntax.firstPageId.value_or("null")});
}

// Streams keep their data in the file: no /F, /FFilter or /FDecodeParms.
void streamDataInFile(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& stream : document.objects().streams) {
        std::string keys;
        // The keys are kept without their slash because they are reported that way: a stream with
        // /F and /FFilter gives "F,FFilter".
        for (std::string_view key : {"F", "FFilter", "FDecodeParms"}) {
            if (PdfObjects::has(stream.object, "/" + std::string(key))) {
                keys += (keys.empty() ? "" : ",") + std::string(key);
            }
        }
        outcome.check(keys.empty(), stream.context, {keys});
    }
}

// A 3D stream (ISO 32000-2, 13.6.3) holds U3D or PRC data: every stream of /Type /3D and the
// stream a 3D annotation's /3DD names directly.
void threeDStreamSubtype(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // A stream can be found both by its /Type and through an annotation, or through several
    // annotations. The set makes sure that it is judged once, in the context where it was met
    // first.
    std::set<QPDFObjGen> seen;
    auto check = [&](QPDFObjectHandle stream, const std::string& context) {
        // insert() returns false in `second` for an object already in the set, so the lookup and
        // the marking are one step.
        if (stream.isIndirect() && !seen.insert(stream.getObjGen()).second) {
            return;
        }
        std::optional<std::string> subtype = PdfObjects::nameAt(stream, "/Subtype");
        // A missing /Subtype compares unequal to both names and so fails, reported as "null".
        outcome.check(subtype == "U3D" || subtype == "PRC", context, {subtype.value_or("null")});
    };
    for (const FoundObject& stream : document.objects().streams) {
        if (PdfObjects::nameAt(stream.object, "/Type") == "3D") {
            check(stream.object, stream.context);
        }
    }
    // Runs after the pass over the streams, so a stream that has /Type /3D keeps its own context,
    // and only those without it are reported at the annotation.
    for (const AnnotationEntry& entry : document.annotations()) {
        QPDFObjectHandle data = PdfObjects::get(entry.annotation, "/3DD");
        // A /3DD that is not itself a stream, such as a dictionary that refers to one, is left
        // alone here.
        if (entry.subtype == "3D" && data.isStream()) {
            check(data, entry.context + "/3DD[0]");
        }
    }
}

// Calls `visit` with every filter name of every stream, with the filter's decode parameters.
void forEachFilter(
    const CheckedDocument& document,
    const std::function<void(const std::string&, QPDFObjectHandle, const std::string&)>& visit) {
    for (const FoundObject& stream : document.objects().streams) {
        QPDFObjectHandle filter = PdfObjects::get(stream.object, "/Filter");
        QPDFObjectHandle parameters = PdfObjects::get(stream.object, "/DecodeParms");
        // A single filter is wrapped in a list of one, so that both forms of /Filter take the same
        // loop. A stream without /Filter gives a list with one null, which the loop skips.
        std::vector<QPDFObjectHandle> filters =
            filter.isArray() ? filter.getArrayAsVector() : std::vector<QPDFObjectHandle>{filter};
        for (std::size_t index = 0; index < filters.size(); ++index) {
            if (filters[index].isNull()) {
                continue;
            }
            // With arrays, filter and parameters are paired by position: the second filter gets
            // the second entry. A single /DecodeParms dictionary is handed over as it is.
            QPDFObjectHandle parameter =
                parameters.isArray() &&
                        index < static_cast<std::size_t>(parameters.getArrayNItems())
                    ? parameters.getArrayItem(static_cast<int>(index))
                    : parameters;
            // An entry that is not a name is passed on as its short text, so the rule still sees
            // it and can report it.
            visit(PdfObjects::name(filters[index]).value_or(shortValue(filters[index])), parameter,
                  stream.context);
        }
    }
}

// PDF/A-1: no stream uses LZW compression.
void noLzwFilter(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFilter(document, [&](const std::string& name, QPDFObjectHandle, const std::string& at) {
        // Filters other than LZWDecode are recorded as passed, so a stream with two filters yields
        // two outcomes.
        outcome.check(name != "LZWDecode", at, {name});
    });
}

// PDF/A-2 to -4: only the standard filters of ISO 32000 but LZW, and Crypt only as Identity. A
// misspelt name is not a standard filter.
void standardFilters(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Each name stands between bars and is searched for with its bars, so a fragment such as
    // "Flate" does not match inside "FlateDecode".
    constexpr std::string_view permitted = "|ASCIIHexDecode|ASCII85Decode|FlateDecode|"
                                           "RunLengthDecode|CCITTFaxDecode|JBIG2Decode|"
                                           "DCTDecode|JPXDecode|";
    forEachFilter(
        document, [&](const std::string& name, QPDFObjectHandle parameter, const std::string& at) {
            // Crypt is missing from the list because its name alone does not decide: its
            // parameters must have /Name /Identity, and a Crypt filter without /Name fails.
            bool identityCrypt =
                name == "Crypt" && PdfObjects::nameAt(parameter, "/Name") == "Identity";
            bool ok = permitted.find("|" + name + "|") != std::string_view::npos || identityCrypt;
            outcome.check(ok, at, {name});
        });
}

// Calls `visit` with every value of every indirect object of the file, direct values nested in
// them included, and the context of the indirect object that holds it.
void forEachValue(const CheckedDocument& document,
                  const std::function<void(QPDFObjectHandle, const std::string&)>& visit) {
    // Bounds the recursion, so that deeply nested direct values cannot exhaust the stack. The
    // indirect object is at depth 0; values at depth 100 are still visited, deeper ones are not.
    constexpr int maximumDepth = 100;
    std::function<void(QPDFObjectHandle, const std::string&, int)> walk =
        [&](QPDFObjectHandle object, const std::string& context, int depth) {
            if (depth > maximumDepth) {
                return;
            }
            visit(object, context);
            if (object.isArray()) {
                for (QPDFObjectHandle& item : object.getArrayAsVector()) {
                    // References are not followed. The object behind one has its own turn in the
                    // loop over all objects, so it is visited once, in its own context, and a
                    // cycle of references cannot trap the walk.
                    if (!item.isIndirect()) {
                        walk(item, context, depth + 1);
                    }
                }
            } else if (object.isDictionary() || object.isStream()) {
                QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
                if (object.isStream()) {
                    // qpdf does not count a stream as a dictionary, so its dictionary is visited
                    // as a value of its own; without this, dictionarySize would miss the
                    // dictionaries of streams.
                    visit(dictionary, context);
                }
                for (auto& [key, value] : dictionary.getDictAsMap()) {
                    // Keys are names too. Passing them as name objects lets nameLength judge them
                    // like any other name.
                    visit(QPDFObjectHandle::newName(key), context);
                    if (!value.isIndirect()) {
                        walk(value, context, depth + 1);
                    }
                }
            }
        };
    // Starts one walk for each indirect object; the label becomes part of the context that all
    // values nested in it share.
    for (QPDFObjectHandle& object : document.qpdf().getAllObjects()) {
        walk(object, "root/document[0]/object" + PdfObjects::label(object, "CosObject"), 0);
    }
}

// Calls `visit` with every extreme number of the page content, its value, whether it is an
// integer and where it is.
void forEachContentNumber(const CheckedDocument& document,
                          const std::function<void(double, bool, const Finding&)>& visit) {
    for (const Finding& found : document.content().extremeNumbers.kept()) {
        // The kind is read from the number's spelling: "40000" is an integer, while "40000.0" and
        // "4e4" are reals, though all three have the same value.
        bool integer = found.detail.find_first_of(".eE") == std::string::npos;
        visit(std::strtod(found.detail.c_str(), nullptr), integer, found);
    }
}

// The limits of ISO 19005-1 (6.1.12) and ISO 19005-2 (6.1.13) on one kind of value.
struct Limits {
    // In bytes of the decoded string, both ends included, as the comparisons in this file use <=.
    long long largestString;
    // Compared with the absolute value, so the same limit holds for negative numbers.
    double largestReal;
    bool smallestReal; // non-zero reals keep at least 1.175e-38 from zero
};

const Limits& limitsOf(const Flavour& flavour) {
    // Static, so that the returned reference stays valid after the call.
    static constexpr Limits part1{65535, 32767.0, false};
    static constexpr Limits part2{32767, 3.403e+38, true};
    // Every part other than 1 gets the second set; the check table uses these rules for parts 1, 2
    // and 3.
    return flavour.pdfaPart() == 1 ? part1 : part2;
}

void integerRange(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachValue(document, [&](QPDFObjectHandle value, const std::string& context) {
        if (value.isInteger()) {
            // The value is held in 64 bits, so one outside the 32-bit range can be told apart:
            // -2147483648 passes and 2147483648 fails.
            long long number = value.getIntValue();
            outcome.check(number <= 2147483647LL && number >= -2147483648LL, context,
                          {decimal(number)});
        }
    });
    forEachContentNumber(document, [&](double, bool integer, const Finding& found) {
        // The entries are taken to be out of range already and fail without another comparison.
        // Reals in the same list belong to realRange and realNotTooSmall.
        if (integer) {
            outcome.fail(found.context, {found.detail});
        }
    });
}

void realRange(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    double largest = limitsOf(flavour).largestReal;
    forEachValue(document, [&](QPDFObjectHandle value, const std::string& context) {
        if (value.isReal()) {
            double number = value.getNumericValue();
            // Integers are not judged here, whatever their size. A real of 40000.5 fails for part
            // 1, whose limit is 32767, and passes for parts 2 and 3. The message gives the number
            // as it is written in the file.
            outcome.check(std::fabs(number) <= largest, context, {value.getRealValue()});
        }
    });
    forEachContentNumber(document, [&](double number, bool integer, const Finding& found) {
        // The list holds numbers that are too large and numbers that are too small, so the limit
        // is applied again; what is within it is passed over in silence.
        if (!integer && std::fabs(number) > largest) {
            outcome.fail(found.context, {found.detail});
        }
    });
}

void realNotTooSmall(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachValue(document, [&](QPDFObjectHandle value, const std::string& context) {
        if (value.isReal()) {
            double number = value.getNumericValue();
            // Zero itself is permitted; only a number between zero and the threshold fails, on
            // either side of zero.
            outcome.check(number == 0.0 || std::fabs(number) >= 1.175e-38, context,
                          {value.getRealValue()});
        }
    });
    forEachContentNumber(document, [&](double number, bool integer, const Finding& found) {
        // Repeats the three conditions, because the same list also carries integers and very large
        // reals.
        if (!integer && number != 0.0 && std::fabs(number) < 1.175e-38) {
            outcome.fail(found.context, {found.detail});
        }
    });
}

void stringLength(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    long long largest = limitsOf(flavour).largestString;
    forEachValue(document, [&](QPDFObjectHandle value, const std::string& context) {
        if (value.isString()) {
            // getStringValue gives the string with its escapes or hex digits resolved, so the
            // length counts the bytes it stands for and not the characters in the file.
            auto length = static_cast<long long>(value.getStringValue().size());
            outcome.check(length <= largest, context, {decimal(length)});
        }
    });
    for (const Finding& found : document.content().longStrings.kept()) {
        // The limit depends on the part, so the recorded length is compared again: 40000 bytes
        // pass for part 1 (65535) and fail for parts 2 and 3 (32767). The detail has to be a
        // decimal number, as std::stoll throws on other text.
        if (std::stoll(found.detail) > largest) {
            outcome.fail(found.context, {found.detail});
        }
    }
}

void nameLength(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachValue(document, [&](QPDFObjectHandle value, const std::string& context) {
        if (value.isName()) {
            // qpdf returns a name with its leading slash, which does not count towards the limit
            // of 127.
            auto length = static_cast<long long>(value.getName().size()) - 1; // less the slash
            outcome.check(length <= 127, context, {decimal(length)});
        }
    });
    for (const Finding& found : document.content().longNames.kept()) {
        // The limit is the same for all parts that use this rule, so entries collected from the
        // content fail directly, unlike those in stringLength.
        outcome.fail(found.context, {found.detail});
    }
}

void arraySize(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachValue(document, [&](QPDFObjectHandle value, const std::string& context) {
        if (value.isArray()) {
            // 8191 items pass and 8192 fail. Nested arrays are counted separately, each by its own
            // number of items.
            outcome.check(value.getArrayNItems() <= 8191, context,
                          {decimal(value.getArrayNItems())});
        }
    });
}

void dictionarySize(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachValue(document, [&](QPDFObjectHandle value, const std::string& context) {
        if (value.isDictionary()) {
            // getKeys leaves out keys whose value is null, which PDF treats as absent, so they do
            // not add to the size.
            auto size = static_cast<long long>(value.getKeys().size());
            outcome.check(size <= 4095, context, {decimal(size)});
        }
    });
}

void indirectObjectCount(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    auto count = static_cast<long long>(document.qpdf().getObjectCount());
    outcome.check(count <= 8388607, documentContext(), {decimal(count)});
}

// The part's limits on graphics state nesting and DeviceN colourants: PDF/A-1 follows PDF 1.4.
int deviceNLimit(const Flavour& flavour) {
    // A space with 10 colourants therefore fails for part 1 and passes for parts 2 and 3.
    return flavour.pdfaPart() == 1 ? 8 : 32;
}

void saveNesting(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    // Content that saves no graphics state gives no outcome at all; otherwise only the deepest
    // nesting is judged, so there is one outcome for the document.
    if (content.deepestSave > 0) {
        outcome.check(content.deepestSave <= 28, content.deepestSaveContext,
                      {decimal(content.deepestSave)});
    }
}

void deviceNColourants(const CheckedDocument& document, const Flavour& flavour,
                       RuleOutcome& outcome) {
    for (const FoundObject& space : document.objects().deviceNSpaces) {
        // Item 1 of a DeviceN array is the array of colourant names, and its length is the number
        // of colourants. The entries of `deviceNSpaces` must have that form. The copied handle
        // refers to the same object.
        int colourants = QPDFObjectHandle(space.object).getArrayItem(1).getArrayNItems();
        outcome.check(colourants <= deviceNLimit(flavour), space.context, {decimal(colourants)});
    }
}

// Whether a stream is a CMap program: one of /Type /CMap, one that names its CMap, or the
// encoding of a Type 0 font or a CMap's base.
bool isCMapStream(QPDFObjectHandle stream, const std::set<QPDFObjGen>& referenced) {
    // Any one of the three signs is enough. `referenced` has to be complete before the first call,
    // or a CMap known only through a reference is missed.
    return PdfObjects::nameAt(stream, "/Type") == "CMap" || PdfObjects::has(stream, "/CMapName") ||
           referenced.count(stream.getObjGen()) > 0;
}

void cidLimit(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::set<QPDFObjGen> referenced;
    for (const FoundObject& stream : document.objects().streams) {
        // /UseCMap can also be the name of a predefined CMap; only a stream is in the file and can
        // be judged.
        QPDFObjectHandle base = PdfObjects::get(stream.object, "/UseCMap");
        if (base.isStream()) {
            referenced.insert(base.getObjGen());
        }
    }
    // Fonts are found among all objects of the file and not through the pages, so a Type 0 font
    // that no page uses still marks its encoding.
    for (QPDFObjectHandle& object : document.qpdf().getAllObjects()) {
        if (object.isDictionary() && PdfObjects::nameAt(object, "/Subtype") == "Type0") {
            QPDFObjectHandle encoding = PdfObjects::get(object, "/Encoding");
            if (encoding.isStream()) {
                referenced.insert(encoding.getObjGen());
            }
        }
    }
    // A second pass over the same streams, needed because a base CMap may come before the stream
    // that refers to it.
    for (const FoundObject& stream : document.objects().streams) {
        if (!isCMapStream(stream.object, referenced)) {
            continue;
        }
        std::optional<std::string> data = PdfObjects::streamData(stream.object);
        // Without readable data, or without any CID in the program, there is nothing to compare,
        // and the stream yields no outcome.
        std::optional<long long> largest = data ? CMapFile(*data).largestCid() : std::nullopt;
        if (largest) {
            outcome.check(*largest <= 65535, stream.context, {decimal(*largest)});
        }
    }
}

// A page boundary (ISO 32000-1, 14.11.2) from 3 to 14,400 units in each direction.
void pageBoundaries(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const PageEntry& page : document.pages().pages()) {
        QPDFPageObjectHelper helper(page.page);
        // /MediaBox and /CropBox can be inherited from the page tree, so they are looked up
        // through the helper; the other three belong to the page itself. The `false` keeps the
        // helper from copying a shared value into the page, which would change the document under
        // validation.
        for (std::string_view key : {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
            QPDFObjectHandle box = key == "/MediaBox" || key == "/CropBox"
                                       ? helper.getAttribute(std::string(key), false)
                                       : PdfObjects::get(page.page, key);
            // A box that is absent or is not an array of four numbers is passed over without an
            // outcome.
            if (!box.isRectangle()) {
                continue;
            }
            QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
            double height = std::fabs(r.ury - r.lly);
            double width = std::fabs(r.urx - r.llx);
            // Both ends are permitted. A box [0 0 612 792] passes; [0 0 2 792] fails for its width
            // of 2. The message has the height first.
            outcome.check(height >= 3 && height <= 14400 && width >= 3 && width <= 14400,
                          page.context, {shortDecimal(height), shortDecimal(width)});
        }
    }
}

// The keys of a dictionary (without slashes) that are not in `allowed` ("|UR3|DocMDP|"),
// joined with commas.
std::string keysOutside(QPDFObjectHandle dictionary, std::string_view allowed) {
    std::string keys;
    // A value that is not a dictionary is treated as one without keys, so the result is empty, the
    // same as when all keys are allowed.
    for (const std::string& key :
         dictionary.isDictionary() ? dictionary.getKeys() : std::set<std::string>()) {
        // The bars on both sides make the comparison one of whole keys: "MDP" is not taken for
        // "DocMDP".
        std::string bare = key.substr(1);
        if (allowed.find("|" + bare + "|") == std::string_view::npos) {
            keys += (keys.empty() ? "" : ",") + bare;
        }
    }
    return keys;
}

void permissions(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle perms = PdfObjects::get(document.catalog(), "/Perms");
    // A file without a /Perms dictionary yields no outcome. An empty /Perms passes, since the rule
    // limits the keys and requires none.
    if (perms.isDictionary()) {
        std::string extra = keysOutside(perms, "|UR3|DocMDP|");
        outcome.check(extra.empty(), catalogContext(document) + "/Perms[0]", {extra});
    }
}

QPDFObjectHandle optionalContent(const CheckedDocument& document) {
    return PdfObjects::get(document.catalog(), "/OCProperties");
}

void noOptionalContent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Only a dictionary counts as optional content; an /OCProperties of another type passes.
    outcome.check(!optionalContent(document).isDictionary(), documentContext());
}

// The optional content configurations: /D and every entry of /Configs.
std::vector<FoundObject> contentConfigurations(const CheckedDocument& document) {
    std::vector<FoundObject> configurations;
    QPDFObjectHandle properties = optionalContent(document);
    std::string context = catalogContext(document) + "/OCProperties[0]";
    QPDFObjectHandle standard = PdfObjects::get(properties, "/D");
    // The default configuration goes first, and an entry that is not a dictionary is left out, so
    // the rules that use this list see dictionaries only.
    if (standard.isDictionary()) {
        configurations.push_back({standard, context + "/D[0]"});
    }
    QPDFObjectHandle others = PdfObjects::get(properties, "/Configs");
    if (others.isArray()) {
        int index = 0;
        for (QPDFObjectHandle& configuration : others.getArrayAsVector()) {
            if (configuration.isDictionary()) {
                configurations.push_back(
                    {configuration, context + "/Configs[" + decimal(index) + "]"});
            }
            // Counts the skipped entries too, so the index in the context is the position in the
            // file's array: a dictionary after a null is reported as /Configs[1].
            ++index;
        }
    }
    return configurations;
}

void configurationNamed(const CheckedDocument& document, const Flavour& flavour,
                        RuleOutcome& outcome) {
    for (const FoundObject& configuration : contentConfigurations(document)) {
        std::optional<std::string> name = PdfObjects::textAt(configuration.object, "/Name");
        // A /Name has to be there for every part; an empty one is accepted for part 4 only.
        outcome.check(name && (flavour.pdfaPart() == 4 || !name->empty()), configuration.context);
    }
}

void configurationNamesUnique(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    // Two passes are needed, since the first of two equal names can be recognised only after all
    // have been counted.
    std::map<std::string, int> uses;
    std::vector<FoundObject> configurations = contentConfigurations(document);
    for (const FoundObject& configuration : configurations) {
        if (auto name = PdfObjects::textAt(configuration.object, "/Name")) {
            ++uses[*name];
        }
    }
    for (const FoundObject& configuration : configurations) {
        auto name = PdfObjects::textAt(configuration.object, "/Name");
        // Every holder of a repeated name fails: with "A", "B" and "A", the first and the third
        // fail and the second passes. A configuration without a name passes here and is left to
        // configurationNamed.
        outcome.check(!name || uses[*name] == 1, configuration.context, {name.value_or("null")});
    }
}

// Adds the optional content groups an /Order array names, nested arrays included.
void collectOrdered(QPDFObjectHandle order, std::set<QPDFObjGen>& named, int depth) {
    // The depth limit ends the recursion when an /Order array contains itself through a reference.
    if (!order.isArray() || depth > 100) {
        return;
    }
    for (QPDFObjectHandle& item : order.getArrayAsVector()) {
        // Tested before isIndirect, because a nested array may be indirect as well and would
        // otherwise be taken for a group. Direct items that are not arrays, such as the text
        // labels of a nested list, are ignored.
        if (item.isArray()) {
            collectOrdered(item, named, depth + 1);
        } else if (item.isIndirect()) {
            named.insert(item.getObjGen());
        }
    }
}

void configurationOrderComplete(const CheckedDocument& document, const Flavour&,
                                RuleOutcome& outcome) {
    QPDFObjectHandle groups = PdfObjects::get(optionalContent(document), "/OCGs");
    for (const FoundObject& configuration : contentConfigurations(document)) {
        QPDFObjectHandle order = PdfObjects::get(configuration.object, "/Order");
        // Without an /Order there is nothing that could be incomplete, and without /OCGs no group
        // to miss, so the configuration passes.
        if (!order.isArray() || !groups.isArray()) {
            outcome.pass();
            continue;
        }
        std::set<QPDFObjGen> named;
        collectOrdered(order, named, 0);
        std::string missing;
        for (QPDFObjectHandle& group : groups.getArrayAsVector()) {
            // Groups are matched by object and generation number, not by name. With /OCGs of 5 0 R
            // and 6 0 R and an /Order that names only 5 0 R, the message lists "6 0".
            if (group.isIndirect() && named.count(group.getObjGen()) == 0) {
                missing += (missing.empty() ? "" : ",") + group.getObjGen().unparse(' ');
            }
        }
        // Groups that /Order names but /OCGs does not are not reported; the comparison goes one
        // way.
        outcome.check(missing.empty(), configuration.context, {missing});
    }
}

void configurationWithoutAutoState(const CheckedDocument& document, const Flavour&,
                                   RuleOutcome& outcome) {
    for (const FoundObject& configuration : contentConfigurations(document)) {
        // The key alone makes the configuration fail, even when its array is empty.
        outcome.check(!PdfObjects::has(configuration.object, "/AS"), configuration.context);
    }
}

void noAlternatePresentations(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    QPDFObjectHandle names = PdfObjects::get(document.catalog(), "/Names");
    outcome.check(!PdfObjects::has(names, "/AlternatePresentations"), documentContext());
}

void noPresentationSteps(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const PageEntry& page : document.pages().pages()) {
        // Each page gets its own outcome, so the report points at the pages that have the key.
        outcome.check(!PdfObjects::has(page.page, "/PresSteps"), page.context);
    }
}

void noRequirements(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(!PdfObjects::has(document.catalog(), "/Requirements"), documentContext());
}

// PDF/A-4: the trailer's /Info only with a catalog /PieceInfo, and holding only /ModDate.
void infoOnlyWithPieceInfo(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // A file without /Info passes, with or without /PieceInfo. What /Info holds is left to
    // infoOnlyModificationDate.
    outcome.check(!PdfObjects::has(document.trailer(), "/Info") ||
                      PdfObjects::has(document.catalog(), "/PieceInfo"),
                  documentContext());
}

void infoOnlyModificationDate(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    QPDFObjectHandle info = PdfObjects::get(document.trailer(), "/Info");
    if (info.isDictionary()) {
        std::string extra = keysOutside(info, "|ModDate|");
        // /ModDate is also required, so an empty /Info fails although the list of extra keys in
        // its message is empty.
        outcome.check(extra.empty() && PdfObjects::has(info, "/ModDate"),
                      "root/document[0]/trailer[0]/Info[0]", {extra});
    }
}

void catalogVersion(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle version = PdfObjects::get(document.catalog(), "/Version");
    std::optional<std::string> name = PdfObjects::name(version);
    // The entry may be absent. If it is there, it has to be a name of the form 2.n: /2.0 passes,
    // while /1.7 and the string (2.0) fail. A value that is not a name is shown in its short form.
    outcome.check(version.isNull() || (name && isVersionText(*name, "2.", '0', '9')),
                  catalogContext(document), {name.value_or(shortValue(version))});
}

// PDF/A-1: no embedded files at all.
void noEmbeddedFileStreams(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().embeddedFileSpecifications) {
        // Finding a file specification here is the failure itself, so a file without any yields no
        // outcome.
        outcome.fail(found.context);
    }
}

bool hasEmbeddedFilesTree(const CheckedDocument& document) {
    // Shared by two opposite rules, noEmbeddedFilesTree and embeddedFilesTree. It asks only
    // whether the key is there, so a tree without entries counts as well.
    return PdfObjects::has(PdfObjects::get(document.catalog(), "/Names"), "/EmbeddedFiles");
}

void noEmbeddedFilesTree(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(!hasEmbeddedFilesTree(document), documentContext());
}

// PDF/A-4f: the name dictionary has /EmbeddedFiles.
void embeddedFilesTree(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(hasEmbeddedFilesTree(document), documentContext());
}

void fileNames(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().embeddedFileSpecifications) {
        QPDFObjectHandle file = PdfObjects::get(found.object, "/F");
        QPDFObjectHandle unicode = PdfObjects::get(found.object, "/UF");
        // Both names are required, and one that is missing appears in the message through its
        // short form. Their types and contents are not compared.
        outcome.check(!file.isNull() && !unicode.isNull(), found.context,
                      {shortValue(file), shortValue(unicode)});
    }
}

void fileRelationship(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().embeddedFileSpecifications) {
        // Any name will do; the rule does not check it against the relationships the standard
        // defines.
        outcome.check(PdfObjects::nameAt(found.object, "/AFRelationship").has_value(),
                      found.context);
    }
}

// The embedded file streams of a file specification's /EF.
std::vector<QPDFObjectHandle> embeddedStreams(QPDFObjectHandle specification) {
    std::vector<QPDFObjectHandle> streams;
    QPDFObjectHandle files = PdfObjects::get(specification, "/EF");
    if (files.isDictionary()) {
        // /EF can hold the same stream under several keys, such as /F and /UF; it is then listed
        // once for each key, and fileMimeType judges it as often.
        for (auto& [key, stream] : files.getDictAsMap()) {
            if (stream.isStream()) {
                streams.push_back(stream);
            }
        }
    }
    return streams;
}

void fileMimeType(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().embeddedFileSpecifications) {
        for (QPDFObjectHandle& stream : embeddedStreams(found.object)) {
            std::optional<std::string> type = PdfObjects::nameAt(stream, "/Subtype");
            // A missing /Subtype fails like a malformed one and is shown as "null". A
            // specification without embedded streams yields no outcome.
            outcome.check(type && isMimeType(*type),
                          found.context + "/EF" + PdfObjects::label(stream, "EmbeddedFile"),
                          {type.value_or("null")});
        }
    }
}

// Each row gives the parts a check applies to, one digit for each ("23" is parts 2 and 3), then
// its clause, its test number and its function. A function appears in several rows where the parts
// number the same requirement differently, so a change to it reaches all of them. The limits of
// 6.1.12 and 6.1.13 on numbers, strings, names and nesting have no row for part 4.
constexpr PdfaCheck pdfaFileStructureChecks[] = {
    {"1234", "6.1.2", 1, header},
    {"1234", "6.1.2", 2, binaryComment},
    {"1234", "6.1.3", 1, trailerIdentifier},
    {"1234", "6.1.3", 2, notEncrypted},
    {"1234", "6.1.3", 3, nothingAfterEndOfFile},
    {"1", "6.1.3", 4, linearizedIdentifiersAgree},
    {"4", "6.1.3", 4, infoOnlyWithPieceInfo},
    {"4", "6.1.3", 5, infoOnlyModificationDate},
    {"1", "6.1.7", 3, streamDataInFile},
    {"23", "6.1.7.1", 3, streamDataInFile},
    {"4", "6.1.6.1", 2, streamDataInFile},
    {"4", "6.1.6.1", 3, threeDStreamSubtype},
    {"1", "6.1.10", 1, noLzwFilter},
    {"23", "6.1.7.2", 1, standardFilters},
    {"4", "6.1.6.2", 1, standardFilters},
    {"1", "6.1.11", 1, noEmbeddedFileStreams},
    {"1", "6.1.11", 2, noEmbeddedFilesTree},
    {"1", "6.1.12", 1, integerRange},
    {"23", "6.1.13", 1, integerRange},
    {"1", "6.1.12", 2, realRange},
    {"23", "6.1.13", 2, realRange},
    {"1", "6.1.12", 3, stringLength},
    {"23", "6.1.13", 3, stringLength},
    {"1", "6.1.12", 4, nameLength},
    {"23", "6.1.13", 4, nameLength},
    {"23", "6.1.13", 5, realNotTooSmall},
    {"1", "6.1.12", 5, arraySize},
    {"1", "6.1.12", 6, dictionarySize},
    {"1", "6.1.12", 7, indirectObjectCount},
    {"1", "6.1.12", 8, saveNesting},
    {"23", "6.1.13", 8, saveNesting},
    {"1", "6.1.12", 9, deviceNColourants},
    {"23", "6.1.13", 9, deviceNColourants},
    {"1", "6.1.12", 10, cidLimit},
    {"23", "6.1.13", 10, cidLimit},
    {"23", "6.1.13", 11, pageBoundaries},
    {"23", "6.1.13", 7, indirectObjectCount},
    {"23", "6.1.12", 1, permissions},
    {"4", "6.1.11", 1, permissions},
    {"4", "6.1.12", 1, catalogVersion},
    {"1", "6.1.13", 1, noOptionalContent},
    {"23", "6.9", 1, configurationNamed},
    {"4", "6.10", 1, configurationNamed},
    {"23", "6.9", 2, configurationNamesUnique},
    {"4", "6.10", 2, configurationNamesUnique},
    {"23", "6.9", 3, configurationOrderComplete},
    {"4", "6.10", 3, configurationOrderComplete},
    {"23", "6.9", 4, configurationWithoutAutoState},
    {"23", "6.10", 1, noAlternatePresentations},
    {"4", "6.11", 1, noAlternatePresentations},
    {"23", "6.10", 2, noPresentationSteps},
    {"4", "6.11", 2, noPresentationSteps},
    {"23", "6.11", 1, noRequirements},
    {"4", "6.12", 1, noRequirements},
    {"23", "6.8", 2, fileNames},
    {"4", "6.9", 2, fileNames},
    {"3", "6.8", 1, fileMimeType},
    {"4", "6.9", 1, fileMimeType},
    {"3", "6.8", 3, fileRelationship},
    {"4", "6.9", 4, fileRelationship},
    {"4", "6.9", 5, embeddedFilesTree},
};

} // namespace

PdfaCheckTable RuleTables::pdfaFileStructure() {
    return pdfaFileStructureChecks;
}

} // namespace pelorin::validator
