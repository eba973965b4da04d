#pragma once

// Repair requests and structure plans that the repair tests build from an inspection.

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "engine/ReplyText.h"
#include "engine/repair/RepairOperation.h"
#include "tests/support/PdfFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pelorin::test {

// The "repair" request for `source` with `edits`, as the application sends it.
inline json::Value repairRequest(const Bytes& source, const PDFEdits& edits) {
    json::Value request;
    request["operation"] = "repair";
    request["source_sha256"] = sha256(source);
    request["edits"] = json::parse(json::encode(edits.toJson()));
    return request;
}

inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Repairs `source` with `edits` in `folder`, in this process; the inspection the operation
// answered for the candidate it wrote there.
inline PDFInspection repairIn(const std::filesystem::path& folder, const Bytes& source,
                              const PDFEdits& edits) {
    PdfFixture::write(source, folder / "source.pdf");
    auto answer = engine::RepairOperation::run(repairRequest(source, edits), folder);
    return json::decode<PDFInspection>(
        json::parse(engine::joinPieces(std::get<engine::WrittenResult>(std::move(answer)).pieces)));
}

// The effective role of each tag, in tree order.
inline std::vector<std::string> rolesOf(const PDFInspection& inspection) {
    std::vector<std::string> roles;
    for (const auto& node : inspection.nodes) {
        roles.push_back(node.effectiveRole);
    }
    return roles;
}

// The role of each element of a plan, in plan order.
inline std::vector<std::string> rolesOf(const std::vector<StructureItem>& plan) {
    std::vector<std::string> roles;
    for (const auto& item : plan) {
        roles.push_back(item.role);
    }
    return roles;
}

// A whole structure plan for an untagged document: a Document holding, page by page, a heading
// for the first content item, a paragraph for each other one and a described Link for each link.
inline std::vector<StructureItem> planFor(const PDFInspection& inspection) {
    std::vector<StructureItem> plan{StructureItem::make("root", "Document", std::nullopt, {})};
    std::int64_t page = 0;
    for (const auto& item : inspection.content.value()) {
        const bool first = item.page != page;
        page = item.page;
        const auto role = item.kind == "link" ? "Link" : (first ? "H1" : "P");
        auto element = StructureItem::make("item " + item.id, role, "root", {item.id});
        if (item.kind == "link") {
            element.alt = "Link to the referenced place";
        }
        plan.push_back(element);
    }
    return plan;
}

} // namespace pelorin::test
