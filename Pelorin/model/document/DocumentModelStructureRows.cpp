#include "Pelorin/model/document/DocumentModel.h"

#include "core/structure/ReadingOrder.h"

#include <algorithm>
#include <utility>

namespace pelorin {

const DocumentModel::ReadingOrderCache& DocumentModel::readingOrder() const {
    // Every change of the project raises its revision, so the key names the source exactly.
    std::string key = project_->id.text() + ' ' + std::to_string(project_->revision);
    std::optional<ReadingOrderCache>& cache = readingOrderCache;
    if (cache && cache->key == key)
        return *cache;
    const PDFInspection& inspection = *project_->inspection;
    if (cache && cache->inspection.sharesWith(project_->inspection)) {
        if (const auto changed =
                ReadingOrder::retag(cache->tags, inspection, cache->edits, project_->edits)) {
            cache->rolesKept = std::all_of(changed->begin(), changed->end(), [&](std::size_t at) {
                return cache->rows[at].role == cache->tags[at].role;
            });
            StructureRow::refresh(cache->rows, inspection, cache->tags, *changed);
            cache->previousKey = std::exchange(cache->key, std::move(key));
            cache->edits = project_->edits;
            return *cache;
        }
    }
    std::vector<ReadingTag> tags = ReadingOrder::tags(inspection, project_->edits);
    std::vector<StructureRow> rows = StructureRow::ofTags(inspection, tags);
    cache = ReadingOrderCache{std::move(key),
                              project_->inspection,
                              project_->edits,
                              std::move(tags),
                              std::move(rows),
                              std::nullopt,
                              false};
    return *cache;
}

const std::vector<StructureRow>& DocumentModel::structureRows() {
    static const std::vector<StructureRow> none;
    if (!project_)
        return none;
    return readingOrder().rows;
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
