#pragma once

#include "validator/ObjectSyntax.h"

#include <qpdf/QPDF.hh>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::validator {

// What the file structure rules read from the bytes of the file rather than from its objects:
// the header line, the binary comment after it, the data after the last end-of-file marker, the
// cross-reference sections, the trailers of a linearized file and how each uncompressed indirect
// object is written (ISO 32000-1, 7.5.2 to 7.5.5, 7.3 and F.3).
struct FileSyntax {
    static constexpr std::size_t headerWindow = 1024;
    static constexpr std::size_t maximumRevisions = 10'000;

    std::string header;                // the first line from "%PDF-", without its EOL
    long long headerOffset = -1;       // where "%PDF-" starts; -1 when not in the first kilobyte
    std::array<int, 4> commentBytes{}; // the first four bytes after the "%" of the second line;
                                       // -1 where there is none
    long long postEofDataSize = 0;     // bytes after the last "%%EOF" and its optional EOL
    // Where a revision of the file may end: just past each "%%EOF", and past its EOL (for the
    // first maximumRevisions markers).
    std::vector<long long> revisionEnds;

    // One cross-reference table, found from the last startxref through the /Prev entries.
    struct CrossReferenceTable {
        bool keywordFollowedByEol = false; // "xref", then one EOL marker, then a header
        bool headersSpaced = true;         // each subsection header is two numbers with one space
    };
    std::vector<CrossReferenceTable> crossReferenceTables;
    bool crossReferenceStreams = false; // a section is a stream, or a trailer has /XRefStm
    // The trailer dictionaries of the tables, as written (their strings and names).
    std::vector<ObjectSyntax> trailers;

    // Whether the file is linearized: its first object, within the first kilobyte, is a
    // linearization parameter dictionary whose /L is the length of the file (an incremental
    // update makes it longer, and the file is no longer linearized).
    bool linearized = false;
    // Of a linearized file, the /ID of the first-page trailer (the first trailer after the first
    // cross-reference section) and of the last trailer (that of the main cross-reference section,
    // which the first-page trailer's /Prev gives), in PDF syntax; nothing where the trailer has no
    // /ID or cannot be read.
    std::optional<std::string> firstPageId;
    std::optional<std::string> lastId;

    // The uncompressed indirect objects as written, by object number and generation.
    std::map<std::pair<int, int>, ObjectSyntax> objects;

    // Reads the file's bytes; the objects are those the document's cross-reference table
    // places, read up to the next object's offset.
    static FileSyntax parse(const std::string& bytes, QPDF& document);
    // Reads the facts from the file's bytes, without the objects (exposed for the tests).
    static FileSyntax parse(const std::string& bytes);
};

} // namespace pelorin::validator
