/*
 * Turns a contrast report into a record bound to one output hash, and carries that record to and
 * from JSON. A record starts in one of two factories: one copies the counts and the head of the
 * failing list out of a finished report, the other stores only a reason. The status text tells the
 * two apart, so a reader has to look at it before trusting the counts.
 */
#include "core/evidence/ContrastEvidence.h"

#include "core/base/TextEquality.h"
#include "core/checks/ContrastAudit.h"
#include "core/checks/ContrastReport.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace pelorin {
namespace {

std::int64_t count(std::size_t size) {
    return static_cast<std::int64_t>(size);
}

// The braces fill Line by position in its declaration order. Foreground and background are both
// strings, and ratio and required both doubles, so a swapped pair would still compile.
ContrastEvidence::Line line(const ContrastIssue& issue) {
    return {issue.page, issue.foreground, issue.background, issue.ratio, issue.required};
}

} // namespace

ContrastEvidence ContrastEvidence::measured(const ContrastReport& output,
                                            const ContrastReport* source,
                                            std::string outputSHA256) {
    ContrastEvidence evidence;
    evidence.outputSHA256 = std::move(outputSHA256);
    evidence.status = "measured";
    evidence.detail = ContrastAudit::scope;
    evidence.measuredLines = output.measuredLines;
    // Counts the whole list, before the cut below. With 250 issues this is 250 while failing holds
    // 200, and that gap lets the HTML report say "The first 200 of 250".
    evidence.failingLines = count(output.issues.size());
    evidence.complexBackgroundLines = count(output.complexBackgrounds.size());
    evidence.hiddenLines = output.hiddenLines;
    evidence.pagesWithoutText = count(output.pagesWithoutText.size());
    evidence.truncated = output.truncated;
    // Without a source report the field stays empty, which is different from 0, a source with no
    // failing lines.
    if (source != nullptr)
        evidence.sourceFailingLines = count(source->issues.size());
    // Keeps the end iterator inside the list: 3 issues give 3, 250 give 200. Stepping past the end
    // of a shorter list would be undefined behaviour.
    const std::size_t listed = std::min(output.issues.size(), maximumLinesListed);
    std::transform(output.issues.begin(),
                   output.issues.begin() + static_cast<std::ptrdiff_t>(listed),
                   std::back_inserter(evidence.failing), line);
    return evidence;
}

// The counts keep their zero defaults, which here mean "not measured" and not "nothing found".
ContrastEvidence ContrastEvidence::unavailable(std::string reason, std::string outputSHA256) {
    ContrastEvidence evidence;
    evidence.outputSHA256 = std::move(outputSHA256);
    evidence.status = "unavailable";
    evidence.detail = std::move(reason);
    return evidence;
}

ContrastEvidence::Line ContrastEvidence::Line::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::int64_t>("page"), reader.required<std::string>("foreground"),
            reader.required<std::string>("background"), reader.required<double>("ratio"),
            reader.required<double>("required")};
}

json::OrderedValue ContrastEvidence::Line::toJson() const {
    return json::ObjectWriter()
        .add("page", page)
        .add("foreground", foreground)
        .add("background", background)
        .add("ratio", ratio)
        .add("required", required)
        .take();
}

ContrastEvidence ContrastEvidence::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("outputSHA256"),
            reader.required<std::string>("status"),
            reader.required<std::string>("detail"),
            reader.required<std::int64_t>("measuredLines"),
            reader.required<std::int64_t>("failingLines"),
            reader.required<std::int64_t>("complexBackgroundLines"),
            reader.required<std::int64_t>("hiddenLines"),
            reader.required<std::int64_t>("pagesWithoutText"),
            reader.required<bool>("truncated"),
            reader.optional<std::int64_t>("sourceFailingLines"),
            reader.required<std::vector<Line>>("failing")};
}

// The keys have to match those fromJson reads, so a rename must be made in both.
json::OrderedValue ContrastEvidence::toJson() const {
    return json::ObjectWriter()
        .add("outputSHA256", outputSHA256)
        .add("status", status)
        .add("detail", detail)
        .add("measuredLines", measuredLines)
        .add("failingLines", failingLines)
        .add("complexBackgroundLines", complexBackgroundLines)
        .add("hiddenLines", hiddenLines)
        .add("pagesWithoutText", pagesWithoutText)
        .add("truncated", truncated)
        .add("sourceFailingLines", sourceFailingLines)
        .add("failing", failing)
        .take();
}

// Written out by hand, so a new field has to be added here or differences in it go unnoticed.
bool operator==(const ContrastEvidence& a, const ContrastEvidence& b) {
    return a.outputSHA256 == b.outputSHA256 && a.status == b.status &&
           TextEquality::equal(a.detail, b.detail) && a.measuredLines == b.measuredLines &&
           a.failingLines == b.failingLines &&
           a.complexBackgroundLines == b.complexBackgroundLines && a.hiddenLines == b.hiddenLines &&
           a.pagesWithoutText == b.pagesWithoutText && a.truncated == b.truncated &&
           a.sourceFailingLines == b.sourceFailingLines && a.failing == b.failing;
}

} // namespace pelorin
