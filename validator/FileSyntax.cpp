#include "validator/FileSyntax.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace pelorin::validator {

namespace {

bool isEol(char c) {
    return c == '\r' || c == '\n';
}

// The offset just past the EOL marker at `at` (CR, LF or CR LF); `at` when there is none.
std::size_t afterEol(const std::string& bytes, std::size_t at) {
    if (at < bytes.size() && bytes[at] == '\r') {
        ++at;
        return at < bytes.size() && bytes[at] == '\n' ? at + 1 : at;
    }
    return at < bytes.size() && bytes[at] == '\n' ? at + 1 : at;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The unsigned integer after optional white space at `at`.
std::optional<std::size_t> numberAt(const std::string& bytes, std::size_t at) {
    at = bytes.find_first_not_of(" \t\r\n\f", at);
    if (at == std::string::npos || !isDigit(bytes[at])) {
        return std::nullopt;
    }
    std::size_t value = 0;
    for (; at < bytes.size() && isDigit(bytes[at]) && value < bytes.size(); ++at) {
        value = value * 10 + static_cast<std::size_t>(bytes[at] - '0');
    }
    return value;
}

// The offset just past the next EOL marker at or after `at`.
std::size_t nextLine(const std::string& bytes, std::size_t at) {
    while (at < bytes.size() && !isEol(bytes[at])) {
        ++at;
    }
    return afterEol(bytes, at);
}

// One subsection header at `at`: two numbers separated by one space, then an EOL marker. Gives
// the entry count and moves `at` past the header, or nothing when no header starts there.
std::optional<std::size_t> subsectionHeader(const std::string& bytes, std::size_t& at,
                                            bool& spaced) {
    std::size_t first = bytes.find_first_not_of(" \t\r\n\f", at);
    if (first == std::string::npos || !isDigit(bytes[first])) {
        return std::nullopt;
    }
    std::size_t end = first;
    while (end < bytes.size() && isDigit(bytes[end])) {
        ++end;
    }
    const std::optional<std::size_t> count = numberAt(bytes, end);
    std::size_t second = bytes.find_first_not_of(" \t\r\n\f", end);
    std::size_t afterSecond = second;
    while (afterSecond < bytes.size() && isDigit(bytes[afterSecond])) {
        ++afterSecond;
    }
    spaced = spaced && first == at && second == end + 1 && bytes[end] == ' ' &&
             afterSecond < bytes.size() && isEol(bytes[afterSecond]);
    at = nextLine(bytes, afterSecond);
    return count;
}

// The value of the integer entry `key` in the text from `from` to the next "startxref".
std::optional<std::size_t> entryBefore(const std::string& bytes, std::size_t from,
                                       std::string_view key) {
    const std::size_t end = bytes.find("startxref", from);
    const std::size_t found = bytes.substr(0, end).find(key, from);
    return found == std::string::npos ? std::nullopt : numberAt(bytes, found + key.size());
}

// Reads the cross-reference table whose "xref" keyword is at `offset`; gives the offset just
// past its last entry.
std::size_t readTable(const std::string& bytes, std::size_t offset,
                      FileSyntax::CrossReferenceTable& table) {
    std::size_t at = afterEol(bytes, offset + 4);
    table.keywordFollowedByEol = at > offset + 4 && at < bytes.size() && isDigit(bytes[at]);
    while (std::optional<std::size_t> count = subsectionHeader(bytes, at, table.headersSpaced)) {
        for (std::size_t entry = 0; entry < *count && at < bytes.size(); ++entry) {
            at = nextLine(bytes, at);
        }
    }
    return at;
}

// The trailer dictionary as written after the first "trailer" keyword at or after `at`, up to the
// next "startxref" or the end of the file; nothing when no keyword follows.
std::optional<std::string_view> trailerText(const std::string& bytes, std::size_t at) {
    const std::size_t trailer = bytes.find("trailer", at);
    if (trailer == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t from = trailer + 7;
    const std::size_t end = bytes.find("startxref", from);
    return std::string_view(bytes).substr(from, end == std::string::npos ? end : end - from);
}

// Reads the cross-reference sections from the last startxref through the /Prev chain.
void readCrossReferences(const std::string& bytes, FileSyntax& syntax) {
    const std::size_t startxref = bytes.rfind("startxref");
    std::optional<std::size_t> offset =
        startxref == std::string::npos ? std::nullopt : numberAt(bytes, startxref + 9);
    std::set<std::size_t> seen;
    while (offset && *offset < bytes.size() && seen.insert(*offset).second && seen.size() < 1000) {
        if (bytes.compare(*offset, 4, "xref") != 0) {
            syntax.crossReferenceStreams = true;
            offset = entryBefore(bytes, *offset, "/Prev");
            continue;
        }
        FileSyntax::CrossReferenceTable table;
        const std::size_t at = readTable(bytes, *offset, table);
        syntax.crossReferenceTables.push_back(table);
        if (std::optional<std::string_view> trailer = trailerText(bytes, at)) {
            syntax.trailers.push_back(ObjectSyntax::readContent(*trailer));
        }
        syntax.crossReferenceStreams =
            syntax.crossReferenceStreams || entryBefore(bytes, at, "/XRefStm").has_value();
        offset = entryBefore(bytes, at, "/Prev");
    }
}

constexpr const char* whiteSpace = " \t\r\n\f";

// The offset just past the "obj" of an object header "N G obj" at `at` (after white space);
// nothing when no header starts there.
std::optional<std::size_t> afterObjectHeader(const std::string& bytes, std::size_t at) {
    for (int number = 0; number < 2; ++number) {
        at = bytes.find_first_not_of(whiteSpace, at);
        if (at == std::string::npos || !isDigit(bytes[at])) {
            return std::nullopt;
        }
        while (at < bytes.size() && isDigit(bytes[at])) {
            ++at;
        }
    }
    at = bytes.find_first_not_of(whiteSpace, at);
    if (at == std::string::npos || bytes.compare(at, 3, "obj") != 0) {
        return std::nullopt;
    }
    return at + 3;
}

// The object `text` writes in PDF syntax, in the document `scratch` so that references stay
// unresolved; null when the text is not one object.
QPDFObjectHandle parsedObject(QPDF& scratch, std::string_view text) {
    try {
        return QPDFObjectHandle::parse(&scratch, std::string(text));
    } catch (const std::exception&) {
        return QPDFObjectHandle::newNull();
    }
}

// The trailer dictionary of the cross-reference section at `at` (after white space): the one
// after a table, or the dictionary of a cross-reference stream; null when there is none.
QPDFObjectHandle sectionTrailer(QPDF& scratch, const std::string& bytes, std::size_t at) {
    at = bytes.find_first_not_of(whiteSpace, at);
    if (at == std::string::npos) {
        return QPDFObjectHandle::newNull();
    }
    std::optional<std::string_view> text;
    if (bytes.compare(at, 4, "xref") == 0) {
        FileSyntax::CrossReferenceTable table;
        text = trailerText(bytes, readTable(bytes, at, table));
    } else if (std::optional<std::size_t> from = afterObjectHeader(bytes, at)) {
        const std::size_t stream = bytes.find("stream", *from);
        text = stream == std::string::npos
                   ? std::nullopt
                   : std::optional(std::string_view(bytes).substr(*from, stream - *from));
    }
    QPDFObjectHandle trailer = text ? parsedObject(scratch, *text) : QPDFObjectHandle::newNull();
    return trailer.isDictionary() ? trailer : QPDFObjectHandle::newNull();
}

// The /ID of the trailer in PDF syntax; nothing when it has none.
std::optional<std::string> identifierOf(QPDFObjectHandle trailer) {
    QPDFObjectHandle id =
        trailer.isDictionary() ? trailer.getKey("/ID") : QPDFObjectHandle::newNull();
    return id.isNull() ? std::nullopt : std::optional(id.unparse());
}

// The linearization parameter dictionary, the first object of the file (after the header and
// its comment lines), which lies wholly in the first kilobyte (ISO 32000-1, F.3.3); gives the
// offset just past its "endobj", or nothing when the file does not start with one whose /L is the
// file's length.
std::optional<std::size_t> linearizationEnd(QPDF& scratch, const std::string& bytes,
                                            const FileSyntax& syntax) {
    std::size_t at =
        afterEol(bytes, static_cast<std::size_t>(syntax.headerOffset) + syntax.header.size());
    while (at < bytes.size() && bytes[at] == '%') {
        at = nextLine(bytes, at);
    }
    const std::optional<std::size_t> from = afterObjectHeader(bytes, at);
    const std::size_t end =
        from ? bytes.substr(0, FileSyntax::headerWindow).find("endobj", *from) : std::string::npos;
    if (end == std::string::npos) {
        return std::nullopt;
    }
    QPDFObjectHandle parameters =
        parsedObject(scratch, std::string_view(bytes).substr(*from, end - *from));
    const bool linearized =
        parameters.isDictionary() && parameters.hasKey("/Linearized") &&
        parameters.getKey("/L").isInteger() &&
        parameters.getKey("/L").getIntValue() == static_cast<long long>(bytes.size());
    return linearized ? std::optional(end + 6) : std::nullopt;
}

// Reads whether the file is linearized and the identifiers of its first-page and last trailers.
void readLinearization(const std::string& bytes, FileSyntax& syntax) {
    if (syntax.headerOffset < 0 ||
        std::string_view(bytes).substr(0, FileSyntax::headerWindow).find("/Linearized") ==
            std::string_view::npos) {
        return;
    }
    QPDF scratch;
    scratch.setSuppressWarnings(true);
    scratch.emptyPDF();
    const std::optional<std::size_t> end = linearizationEnd(scratch, bytes, syntax);
    if (!end) {
        return;
    }
    syntax.linearized = true;
    QPDFObjectHandle firstPage = sectionTrailer(scratch, bytes, *end);
    syntax.firstPageId = identifierOf(firstPage);
    QPDFObjectHandle main = firstPage.isDictionary() ? firstPage.getKey("/Prev") : firstPage;
    if (main.isInteger() && main.getIntValue() > static_cast<long long>(*end) &&
        main.getIntValue() < static_cast<long long>(bytes.size())) {
        syntax.lastId = identifierOf(
            sectionTrailer(scratch, bytes, static_cast<std::size_t>(main.getIntValue())));
    }
}

// The /Length of a stream object; nothing for another object or one qpdf cannot read.
std::optional<long long> declaredLength(QPDF& document, QPDFObjGen id) {
    try {
        QPDFObjectHandle object = document.getObject(id);
        if (object.isStream() && object.getDict().getKey("/Length").isInteger()) {
            return object.getDict().getKey("/Length").getIntValue();
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

FileSyntax FileSyntax::parse(const std::string& bytes) {
    FileSyntax syntax;
    syntax.commentBytes.fill(-1);
    std::size_t start = bytes.substr(0, headerWindow).find("%PDF-");
    if (start != std::string::npos) {
        syntax.headerOffset = static_cast<long long>(start);
        std::size_t end = start;
        while (end < bytes.size() && !isEol(bytes[end])) {
            ++end;
        }
        syntax.header = bytes.substr(start, end - start);
        std::size_t comment = afterEol(bytes, end);
        if (comment < bytes.size() && bytes[comment] == '%') {
            for (std::size_t index = 0; index < 4 && comment + 1 + index < bytes.size(); ++index) {
                syntax.commentBytes[index] = static_cast<unsigned char>(bytes[comment + 1 + index]);
            }
        }
    }
    for (std::size_t at = bytes.find("%%EOF");
         at != std::string::npos && syntax.revisionEnds.size() < 2 * maximumRevisions;
         at = bytes.find("%%EOF", at + 5)) {
        syntax.revisionEnds.push_back(static_cast<long long>(at + 5));
        syntax.revisionEnds.push_back(static_cast<long long>(afterEol(bytes, at + 5)));
    }
    std::size_t eof = bytes.rfind("%%EOF");
    if (eof != std::string::npos) {
        std::size_t end = afterEol(bytes, eof + 5);
        syntax.postEofDataSize = static_cast<long long>(bytes.size() - end);
    }
    readCrossReferences(bytes, syntax);
    readLinearization(bytes, syntax);
    return syntax;
}

FileSyntax FileSyntax::parse(const std::string& bytes, QPDF& document) {
    FileSyntax syntax = parse(bytes);
    std::vector<std::pair<std::size_t, QPDFObjGen>> offsets;
    std::map<QPDFObjGen, QPDFXRefEntry> table;
    try {
        table = document.getXRefTable();
    } catch (const std::exception&) {
        return syntax; // a table qpdf could not keep: the objects are not read from the bytes
    }
    for (const auto& [id, entry] : table) {
        if (entry.getType() == 1 && entry.getOffset() >= 0 &&
            static_cast<std::size_t>(entry.getOffset()) < bytes.size()) {
            offsets.emplace_back(static_cast<std::size_t>(entry.getOffset()), id);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    for (std::size_t index = 0; index < offsets.size(); ++index) {
        const auto& [offset, id] = offsets[index];
        const std::size_t end =
            index + 1 < offsets.size() ? offsets[index + 1].first : bytes.size();
        syntax.objects[{id.getObj(), id.getGen()}] =
            ObjectSyntax::read(bytes, offset, end, declaredLength(document, id));
    }
    return syntax;
}

} // namespace pelorin::validator
