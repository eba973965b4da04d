#include "Pelorin/ui/SegmentedPicker.h"

#include "Pelorin/ui/AccentStyle.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <utility>

namespace pelorin {

SegmentedPicker::SegmentedPicker(const QString& accessibleName,
                                 const std::vector<Segment>& segments,
                                 std::function<void(std::size_t)> chosen, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(accessibleName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t index = 0; index < segments.size(); ++index) {
        auto* button = new QPushButton(segments[index].label, this);
        button->setObjectName(segments[index].name);
        button->setCheckable(true);
        button->setAutoDefault(false);
        AccentStyle::apply(*button);
        connect(button, &QPushButton::clicked, this, [chosen, index] { chosen(index); });
        segments_.push_back(button);
        row->addWidget(button, 1);
    }
}

void SegmentedPicker::setShown(std::size_t index) {
    for (std::size_t each = 0; each < segments_.size(); ++each)
        segments_[each]->setChecked(each == index);
}

} // namespace pelorin
