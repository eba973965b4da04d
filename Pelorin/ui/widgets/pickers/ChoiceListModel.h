#pragma once

#include <QAbstractListModel>
#include <QString>

class QComboBox;

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pelorin {

// The choices of a long picker as an item model: each shows its label and stands for its value
// (Qt::UserRole). The texts are made only for the rows a view asks for, and a picker refilled
// with the same choices changes nothing, so a combo box of tens of thousands of entries costs no
// more than its popup shows.
class ChoiceListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Choice {
        std::string label;
        std::string value;

        bool operator==(const Choice&) const = default;
    };

    // Choices worked out one row at a time, for a picker whose labels are costly to make.
    class Source {
    public:
        virtual ~Source() = default;
        virtual std::size_t size() const = 0;
        virtual std::string label(std::size_t row) const = 0;
        virtual std::string value(std::size_t row) const = 0;
    };

    static constexpr int valueRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    // Makes a new model of `box`'s choices, for a picker that may hold very many.
    static ChoiceListModel* install(QComboBox& box);
    // Shows `choices` in `box` (whose model `install` made) with the choice of `value` current,
    // or none when no choice has it; without the box's signals.
    static void show(QComboBox& box, std::vector<Choice> choices, const std::string& value);
    static void show(QComboBox& box, std::shared_ptr<const Source> choices,
                     const std::string& value);
    // Makes the choice of `value` current in `box`, or none; without the box's signals.
    static void select(QComboBox& box, const std::string& value);

    // Replaces the choices; the same choices in the same order, or the same source, change
    // nothing.
    void setChoices(std::vector<Choice> choices);
    void setSource(std::shared_ptr<const Source> choices);
    // The row of the first choice with `value`, or -1.
    int rowOf(const std::string& value) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const Source> source_;
};

} // namespace pelorin
