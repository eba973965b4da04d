#include "Pelorin/model/document/DocumentModel.h"

#include <algorithm>

namespace pelorin {

const std::vector<StructureRow>& DocumentModel::structureRows() {
    static const std::vector<StructureRow> none;
    if (!project_)
        return none;
    // Every change of the project raises its revision, so the key names the rows' source exactly.
    std::string key = project_->id.text() + ' ' + std::to_string(project_->revision);
    if (!structureRowCache || structureRowCache->first != key)
        structureRowCache.emplace(std::move(key),
                                  StructureRow::rows(*project_->inspection, project_->edits));
    return structureRowCache->second;
}

std::optional<StructureRow> DocumentModel::selectedRow() {
    if (!selectedNode_)
        return std::nullopt;
    const std::vector<StructureRow>& rows = structureRows();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const StructureRow& row) {
        return row.id == *selectedNode_;
    });
    if (found == rows.end())
        return std::nullopt;
    return *found;
}

} // namespace pelorin
