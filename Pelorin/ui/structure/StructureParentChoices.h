#pragma once

#include "Pelorin/model/structure/ParentChoices.h"
#include "Pelorin/ui/widgets/pickers/ChoiceListModel.h"

#include <utility>

namespace pelorin {

// The parent picker's rows: the workspace's parent choices, made as the picker shows them.
class StructureParentChoices final : public ChoiceListModel::Source {
public:
    explicit StructureParentChoices(ParentChoices choices) : choices_(std::move(choices)) {}

    std::size_t size() const override { return choices_.size(); }
    std::string label(std::size_t row) const override { return choices_.label(row); }
    std::string value(std::size_t row) const override { return choices_.value(row); }

private:
    ParentChoices choices_;
};

} // namespace pelorin
