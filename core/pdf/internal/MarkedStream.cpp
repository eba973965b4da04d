#include "core/pdf/internal/MarkedStream.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

namespace pelorin {

namespace {

// The fewest decoded bytes per followed operator of densely drawn content (a word of text set in
// a marked sequence of its own takes six or seven followed operators in about ninety bytes).
constexpr std::size_t bytesPerFollowedOperator = 12;

struct Insertion {
    std::size_t offset;
    std::size_t marker;
};

void appendMarker(std::string& out, const std::string& stem, std::size_t marker) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, marker).ptr;
    out += " /";
    out += stem;
    out.append(digits, end);
    out += " MP\n";
}

std::string withMarkers(const std::string& content, const std::vector<Insertion>& insertions,
                        const std::string& stem) {
    std::string out;
    out.reserve(content.size() + insertions.size() * (stem.size() + 16));
    std::size_t copied = 0;
    for (const auto& insertion : insertions) {
        auto offset = std::clamp(insertion.offset, copied, content.size());
        out.append(content, copied, offset - copied);
        appendMarker(out, stem, insertion.marker);
        copied = offset;
    }
    out.append(content, copied, std::string::npos);
    return out;
}

} // namespace

MarkedStream MarkedStream::unindexed(QPDFObjGen id, QPDFObjectHandle resources) {
    MarkedStream stream;
    stream.id = id;
    stream.resources = resources;
    return stream;
}

MarkedStream MarkedStream::build(QPDFObjGen id, const std::string& content,
                                 QPDFObjectHandle resources, const std::string& markerStem,
                                 std::size_t maxOperators) {
    auto stream = unindexed(id, resources);
    // Room for the operators a dense page follows, so that the list is seldom moved as it grows.
    const auto expected = std::min(content.size() / bytesPerFollowedOperator, maxOperators);
    stream.operators.reserve(expected);
    std::vector<Insertion> insertions;
    insertions.reserve(expected);
    bool insideInlineImage = false; // between BI and ID nothing may be inserted
    try {
        const auto parse =
            ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
                if (insideInlineImage) {
                    insideInlineImage = op.name != "ID";
                    return;
                }
                insideInlineImage = op.name == "BI";
                if (TrackedOperator::addTo(stream.operators, op, resources)) {
                    if (stream.operators.size() > maxOperators) {
                        throw ContentTooLarge();
                    }
                    insertions.push_back({op.start, stream.operators.size() - 1});
                }
            });
        stream.operatorCount = parse.operatorCount;
        stream.damaged = parse.damaged;
    } catch (const ContentTooLarge&) {
        throw;
    } catch (const std::exception&) {
        return unindexed(id, resources);
    }
    stream.content = withMarkers(content, insertions, markerStem);
    stream.indexed = true;
    return stream;
}

} // namespace pelorin
