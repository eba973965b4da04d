/*
 * Builds the JSON that the bridge tests make a scripted engine say: inspection, claim and
 * validation objects, the envelope text around them, and the action that prints it. The pieces
 * nest: an inspection goes into success(), and the resulting string goes into answer() as the text
 * for standard output.
 */
#include "tests/bridge/EngineReplies.h"

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/EngineVersion.h"

namespace pelorin::test {

nlohmann::json inspectionOf(const std::string& pdf, std::int64_t pages,
                            const std::string& pdfVersion) {
    // Starting from the model's own empty JSON leaves the fields not set below at their empty
    // values.
    nlohmann::json inspection = nlohmann::json::parse(PDFInspection::emptyStateJson);
    inspection["engine_version"] = std::string(currentEngineVersion);
    inspection["sha256"] = sha256(byteView(pdf));
    inspection["page_count"] = pages;
    inspection["size_bytes"] = pdf.size();
    inspection["pdf_version"] = pdfVersion;
    return inspection;
}

nlohmann::json claim(const std::string& flavour, bool supported) {
    return {{"part", 2},
            {"conformance", "b"},
            {"flavour", flavour},
            {"label", "PDF/A-" + flavour},
            {"supported", supported}};
}

nlohmann::json machine(const std::string& status) {
    return {{"status", status},
            {"profile", "PDF/UA-1"},
            {"failed_rules", nlohmann::json::array()},
            {"human_review", "required"},
            {"reader_testing", "required"}};
}

std::string success(const nlohmann::json& result) {
    return nlohmann::json({{"ok", true}, {"result", result}}).dump();
}

std::string failure(const std::string& sentence) {
    return nlohmann::json({{"ok", false}, {"error", sentence}}).dump();
}

PDFInspection inspectionRecord(const nlohmann::json& inspection) {
    // Nlohmann's value becomes text so that the core parser can read it; an inspection the model
    // cannot decode fails here.
    return json::decode<PDFInspection>(json::parse(inspection.dump()));
}

nlohmann::json answer(const std::string& reply) {
    return {{"stdout", reply}};
}

} // namespace pelorin::test
