#pragma once

#include "core/model/StructureItem.h"

#include <QAbstractListModel>

#include <vector>

namespace pelorin {

class TaggingProposalController;

// The elements of a tag proposal as an item model, one row each in the order the controller
// lists them. A row's texts are read from the controller when shown, so a proposal of many
// thousand elements arrives without building them all; its display text is every line of the
// row, which is also what a screen reader hears.
class ProposalRowModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        headingRole = Qt::UserRole,
        contentRole,
        reasonRole,
        indentRole,
    };

    // The indent of one nesting level, in points.
    static constexpr int indentPerLevel = 10;

    explicit ProposalRowModel(const TaggingProposalController& controller,
                              QObject* parent = nullptr);

    // Lists the controller's shown items again.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const TaggingProposalController& controller_;
    std::vector<const StructureItem*> items_;
};

} // namespace pelorin
