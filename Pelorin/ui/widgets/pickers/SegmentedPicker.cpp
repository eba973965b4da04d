#include "Pelorin/ui/widgets/pickers/SegmentedPicker.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pelorin {

SegmentedPicker::SegmentedPicker(const QString& name, const QStringList& titles, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(name);
    readAsSegmentedPicker(*this);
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

QWidget* makeSegmentedPicker(QWidget& parent, const QString& name, const QString& accessibleName,
                             int width, const std::vector<PickerSegment>& segments,
                             std::vector<QPushButton*>& buttons,
                             std::function<void(std::size_t)> chosen) {
    QStringList titles;
    for (const auto& segment : segments)
        titles << segment.label;
    auto* picker = new SegmentedPicker(accessibleName, titles, &parent);
    picker->setObjectName(name);
    picker->setFixedWidth(width);
    buttons.clear();
    for (std::size_t index = 0; index < segments.size(); ++index) {
        buttons.push_back(picker->segment(static_cast<int>(index)));
        buttons.back()->setObjectName(segments[index].name);
    }
    QObject::connect(
        picker, &SegmentedPicker::chosen, &parent,
        [chosen = std::move(chosen)](int index) { chosen(static_cast<std::size_t>(index)); });
    return picker;
}

} // namespace pelorin
