/*
 * Feeds a combo box from a source that is asked for labels and values by row, so the model itself
 * holds no items. Plain lists are wrapped in such a source and take the same path through
 * setSource(), which resets the model. The show() overloads swap the choices and then select by
 * value, with the box's signals blocked in both steps so that its listeners don't take the change
 * for a person's choice.
 */
#include "Pelorin/ui/widgets/pickers/ChoiceListModel.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

#include <utility>

namespace pelorin {

namespace {

// Choices given as a list.
class ListedChoices final : public ChoiceListModel::Source {
public:
    explicit ListedChoices(std::vector<ChoiceListModel::Choice> choices)
        : choices(std::move(choices)) {}

    std::size_t size() const override { return choices.size(); }
    std::string label(std::size_t row) const override { return choices[row].label; }
    std::string value(std::size_t row) const override { return choices[row].value; }

    const std::vector<ChoiceListModel::Choice> choices;
};

} // namespace

void ChoiceListModel::setChoices(std::vector<Choice> choices) {
    // An equal list keeps the present source and so avoids a reset. A source of another kind fails
    // the cast and is replaced.
    if (const auto* listed = dynamic_cast<const ListedChoices*>(source_.get());
        listed && listed->choices == choices)
        return;
    setSource(std::make_shared<const ListedChoices>(std::move(choices)));
}

void ChoiceListModel::setSource(std::shared_ptr<const Source> choices) {
    // Compares pointers, not contents: a new source with equal choices still resets the model. A
    // null source is allowed and leaves the list empty.
    if (choices == source_)
        return;
    beginResetModel();
    source_ = std::move(choices);
    endResetModel();
}

// Searches from the top, so of several rows with the same value the first one wins. Gives -1 when
// none matches.
int ChoiceListModel::rowOf(const std::string& value) const {
    const std::size_t count = source_ ? source_->size() : 0;
    for (std::size_t row = 0; row < count; ++row)
        if (source_->value(row) == value)
            return static_cast<int>(row);
    return -1;
}

int ChoiceListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, meaning one of its rows, has no children.
    return parent.isValid() || !source_ ? 0 : static_cast<int>(source_->size());
}

QVariant ChoiceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(source_->label(row));
    case valueRole:
        return QString::fromStdString(source_->value(row));
    default:
        return {};
    }
}

ChoiceListModel* ChoiceListModel::install(QComboBox& box) {
    auto* choices = new ChoiceListModel(&box);
    box.setModel(choices);
    // Its width comes from a number of characters, not from measuring every choice.
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The view may then take one row's size for all of them instead of measuring each, which keeps
    // long lists quick to open.
    if (auto* list = qobject_cast<QListView*>(box.view()))
        list->setUniformItemSizes(true);
    return choices;
}

void ChoiceListModel::show(QComboBox& box, std::vector<Choice> choices, const std::string& value) {
    if (auto* model = qobject_cast<ChoiceListModel*>(box.model())) {
        // Resetting the model can move the box's current index, which would otherwise be
        // signalled. The block ends with this scope, and select() sets up its own.
        const QSignalBlocker quiet(box);
        model->setChoices(std::move(choices));
    }
    select(box, value);
}

void ChoiceListModel::show(QComboBox& box, std::shared_ptr<const Source> choices,
                           const std::string& value) {
    if (auto* model = qobject_cast<ChoiceListModel*>(box.model())) {
        const QSignalBlocker quiet(box);
        model->setSource(std::move(choices));
    }
    select(box, value);
}

void ChoiceListModel::select(QComboBox& box, const std::string& value) {
    if (auto* model = qobject_cast<ChoiceListModel*>(box.model())) {
        const QSignalBlocker quiet(box);
        // An unknown value gives row -1, which leaves the box with no current choice.
        box.setCurrentIndex(model->rowOf(value));
    }
}

} // namespace pelorin
