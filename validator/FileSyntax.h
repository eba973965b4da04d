#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::validator {

// What the file structure rules read from the bytes of the file rather than from its objects:
// the header line, the binary comment after it and the data after the last end-of-file marker
// (ISO 32000-1, 7.5.2 and 7.5.5).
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

    static FileSyntax read(const std::string& path);
    // Reads the facts from the file's bytes (exposed for the tests).
    static FileSyntax parse(const std::string& bytes);
};

} // namespace pelorin::validator
