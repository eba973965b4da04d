#include "Pelorin/ui/SegmentedPicker.h"

#include "Pelorin/ui/AccentStyle.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pelorin {

SegmentedPicker::SegmentedPicker(const QString& name, const QStringList& titles, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int index = 0; index < titles.size(); ++index) {
        auto* choice = new QPushButton(titles[index], this);
        choice->setCheckable(true);
        choice->setAutoDefault(false);
        AccentStyle::apply(*choice);
        connect(choice, &QPushButton::clicked, this, [this, index] {
            // Undo the button's own toggle: the owner's state answers through setCurrent.
            for (std::size_t other = 0; other < segments_.size(); ++other)
                segments_[other]->setChecked(segments_[other]->property("current").toBool());
            emit chosen(index);
        });
        row->addWidget(choice, 1);
        segments_.push_back(choice);
    }
}

void SegmentedPicker::setCurrent(int index) {
    for (std::size_t other = 0; other < segments_.size(); ++other) {
        const bool current = static_cast<int>(other) == index;
        segments_[other]->setProperty("current", current);
        segments_[other]->setChecked(current);
    }
}

void SegmentedPicker::setTitle(int index, const QString& title) {
    segment(index)->setText(title);
}

} // namespace pelorin
