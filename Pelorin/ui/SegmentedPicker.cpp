/*
 * Lays out one button per segment in equal shares of a fixed width and reports clicks by position.
 * The picker owns the buttons; the caller's vector only points to them and must not be used after
 * the picker is gone.
 */
#include "Pelorin/ui/SegmentedPicker.h"

#include "Pelorin/ui/AccentStyle.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pelorin {

QWidget* makeSegmentedPicker(QWidget& parent, const QString& name, const QString& accessibleName,
                             int width, const std::vector<PickerSegment>& segments,
                             std::vector<QPushButton*>& buttons,
                             std::function<void(std::size_t)> chosen) {
    auto* picker = new QWidget(&parent);
    picker->setObjectName(name);
    picker->setAccessibleName(accessibleName);
    picker->setFixedWidth(width);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buttons.clear();
    for (std::size_t index = 0; index < segments.size(); ++index) {
        auto* segment = new QPushButton(segments[index].label, picker);
        segment->setObjectName(segments[index].name);
        segment->setCheckable(true);
        // Keeps Enter in a dialog from pressing a segment.
        segment->setAutoDefault(false);
        AccentStyle::apply(*segment);
        // Listens to clicked, which setChecked() does not emit, so the owner can correct the
        // checks without running the callback again.
        QObject::connect(segment, &QPushButton::clicked, &parent,
                         [chosen, index] { chosen(index); });
        buttons.push_back(segment);
        row->addWidget(segment, 1);
    }
    return picker;
}

} // namespace pelorin
