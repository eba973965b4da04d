#include "Pelorin/ui/widgets/ChoiceListModel.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

#include <algorithm>

namespace pelorin {

void ChoiceListModel::setChoices(std::vector<Choice> choices) {
    if (choices == choices_)
        return;
    beginResetModel();
    choices_ = std::move(choices);
    endResetModel();
}

int ChoiceListModel::rowOf(const std::string& value) const {
    const auto found = std::find_if(choices_.begin(), choices_.end(),
                                    [&](const Choice& choice) { return choice.value == value; });
    return found == choices_.end() ? -1 : static_cast<int>(found - choices_.begin());
}

int ChoiceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(choices_.size());
}

QVariant ChoiceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Choice& choice = choices_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(choice.label);
    case valueRole:
        return QString::fromStdString(choice.value);
    default:
        return {};
    }
}

ChoiceListModel* ChoiceListModel::install(QComboBox& box) {
    auto* choices = new ChoiceListModel(&box);
    box.setModel(choices);
    // Its width comes from a number of characters, not from measuring every choice.
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(box.view()))
        list->setUniformItemSizes(true);
    return choices;
}

void ChoiceListModel::show(QComboBox& box, std::vector<Choice> choices, const std::string& value) {
    if (auto* model = qobject_cast<ChoiceListModel*>(box.model())) {
        const QSignalBlocker quiet(box);
        model->setChoices(std::move(choices));
    }
    select(box, value);
}

void ChoiceListModel::select(QComboBox& box, const std::string& value) {
    if (auto* model = qobject_cast<ChoiceListModel*>(box.model())) {
        const QSignalBlocker quiet(box);
        box.setCurrentIndex(model->rowOf(value));
    }
}

} // namespace pelorin
