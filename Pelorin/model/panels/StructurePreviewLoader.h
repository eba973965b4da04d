#pragma once

#include "core/base/Uuid.h"
#include "core/project/LocalProject.h"
#include "core/structure/StructurePreviewRow.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pelorin {

// The rows of the structure preview for the open project, loaded again only when the project
// changed: another revision, another project, or none any more. Any other publication of the
// project (an equal state published again) keeps the rows, so the list keeps its selection and
// scroll position.
class StructurePreviewLoader {
public:
    // The rows of `project`'s tags with its draft, in tag order; none without a project.
    static std::vector<StructurePreviewRow> load(const std::optional<LocalProject>& project);

    // Loads the rows when nothing was loaded yet or `project` differs in identity or revision
    // from the project loaded last; answers whether it loaded.
    bool follow(const std::optional<LocalProject>& project);

    const std::vector<StructurePreviewRow>& rows() const { return rows_; }

private:
    using Version = std::optional<std::pair<Uuid, std::uint64_t>>;

    // The project and revision the rows were loaded for; absent before the first load.
    std::optional<Version> loaded_;
    std::vector<StructurePreviewRow> rows_;
};

} // namespace pelorin
