#include "core/pdf/internal/MarkedStream.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

namespace pelorin {

namespace {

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
    std::vector<Insertion> insertions;
    bool insideInlineImage = false; // between BI and ID nothing may be inserted
    try {
        const auto parse =
            ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
                if (insideInlineImage) {
                    insideInlineImage = op.name != "ID";
                    return;
                }
                insideInlineImage = op.name == "BI";
                if (auto tracked = TrackedOperator::classify(op, resources)) {
                    if (stream.operators.size() == maxOperators) {
                        throw ContentTooLarge();
                    }
                    insertions.push_back({op.start, stream.operators.size()});
                    stream.operators.push_back(std::move(*tracked));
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
