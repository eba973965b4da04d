#include "validator/FileSyntax.h"

#include <fstream>
#include <iterator>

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
    return syntax;
}

FileSyntax FileSyntax::read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parse(bytes);
}

} // namespace pelorin::validator
