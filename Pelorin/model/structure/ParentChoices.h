#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

class StructureWorkspaceModel;

// The parent picker's choices over the workspace's parent candidates: first "Document root"
// (the empty value), then each candidate but the selection, labelled with its parent name. A
// label is made only when asked for, so a plan of tens of thousands of elements costs nothing
// until the picker shows its rows. Valid for the plan the candidates were taken from.
class ParentChoices {
public:
    ParentChoices(const StructureWorkspaceModel& workspace,
                  std::shared_ptr<const std::vector<std::size_t>> candidates,
                  const std::optional<std::string>& without);

    std::size_t size() const;
    std::string label(std::size_t row) const;
    std::string value(std::size_t row) const;

private:
    // The plan position of the element of a row after the first; none when out of the plan.
    std::optional<std::size_t> position(std::size_t row) const;

    const StructureWorkspaceModel* workspace_;
    std::shared_ptr<const std::vector<std::size_t>> candidates_;
    // The candidate left out (the selection), as its place among the candidates.
    std::optional<std::size_t> skipped_;
};

} // namespace pelorin
