/*
 * Converts the summary part of the evidence to and from JSON and compares such summaries.
 * EvidenceSummary holds the other types, so reading, writing or comparing it runs the matching
 * function of each nested part. Nothing is calculated here: values are passed on as they stand.
 * Reading fills members by position and writing goes by key, so a new member needs a place in
 * both, and in the comparison where that is written out.
 */
#include "core/evidence/EvidenceSummary.h"

#include "core/base/TextEquality.h"

namespace pelorin {

// All three values are strings, so before and after could be swapped here without a compile error.
IssueSummary::Change IssueSummary::Change::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("title"), reader.required<std::string>("before"),
            reader.required<std::string>("after")};
}

json::OrderedValue IssueSummary::Change::toJson() const {
    return json::ObjectWriter()
        .add("title", title)
        .add("before", before)
        .add("after", after)
        .take();
}

bool operator==(const IssueSummary::Change& a, const IssueSummary::Change& b) {
    return TextEquality::equal(a.title, b.title) && a.before == b.before && a.after == b.after;
}

// The two optional counts stay empty when absent and do not become 0; the HTML report prints them
// as "Not recorded".
IssueSummary IssueSummary::fromJson(const json::ObjectReader& reader) {
    return {reader.optional<std::int64_t>("beforeFailing"),
            reader.required<std::int64_t>("afterFailing"),
            reader.optional<std::int64_t>("machineFailedRules"),
            reader.required<std::vector<Change>>("changes")};
}

json::OrderedValue IssueSummary::toJson() const {
    return json::ObjectWriter()
        .add("beforeFailing", beforeFailing)
        .add("afterFailing", afterFailing)
        .add("machineFailedRules", machineFailedRules)
        .add("changes", changes)
        .take();
}

// The arguments run across each line and then down, in member order. Reviewer and date may be
// missing, as for a criterion without a recorded result.
VPATRow VPATRow::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("criterion"), reader.required<std::string>("title"),
            reader.required<std::string>("level"),     reader.required<std::string>("conformance"),
            reader.required<std::string>("remarks"),   reader.optional<std::string>("reviewer"),
            reader.optional<Date>("recordedAt")};
}

json::OrderedValue VPATRow::toJson() const {
    return json::ObjectWriter()
        .add("criterion", criterion)
        .add("title", title)
        .add("level", level)
        .add("conformance", conformance)
        .add("remarks", remarks)
        .add("reviewer", reviewer)
        .add("recordedAt", recordedAt)
        .take();
}

// Title, remarks and reviewer go through TextEquality, while the codes and the date use plain
// equality.
bool operator==(const VPATRow& a, const VPATRow& b) {
    return a.criterion == b.criterion && TextEquality::equal(a.title, b.title) &&
           a.level == b.level && a.conformance == b.conformance &&
           TextEquality::equal(a.remarks, b.remarks) &&
           TextEquality::equal(a.reviewer, b.reviewer) && a.recordedAt == b.recordedAt;
}

EvidenceSummary EvidenceSummary::fromJson(const json::ObjectReader& reader) {
    return {reader.required<IssueSummary>("issues"),
            reader.required<std::string>("vpatScope"),
            reader.required<std::vector<VPATRow>>("vpat"),
            reader.required<std::vector<ReviewerSignOff>>("signOffs"),
            reader.required<std::string>("conformanceClaim"),
            reader.optional<ElapsedWorkReport>("elapsedWork")};
}

json::OrderedValue EvidenceSummary::toJson() const {
    return json::ObjectWriter()
        .add("issues", issues)
        .add("vpatScope", vpatScope)
        .add("vpat", vpat)
        .add("signOffs", signOffs)
        .add("conformanceClaim", conformanceClaim)
        .add("elapsedWork", elapsedWork)
        .take();
}

// The parts compare by their own operators, so the TextEquality rule for titles and remarks holds
// inside the lists too.
bool operator==(const EvidenceSummary& a, const EvidenceSummary& b) {
    return a.issues == b.issues && TextEquality::equal(a.vpatScope, b.vpatScope) &&
           a.vpat == b.vpat && a.signOffs == b.signOffs &&
           a.conformanceClaim == b.conformanceClaim && a.elapsedWork == b.elapsedWork;
}

} // namespace pelorin
