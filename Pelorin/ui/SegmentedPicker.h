#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace pelorin {

// One segment of a picker: its text and its object name.
struct PickerSegment {
    QString label;
    QString name;
};

// A picker of `width` pixels made of plain checkable buttons side by side rather than an
// exclusive group, so that Tab reaches every segment; the checked one is accented. `chosen` runs
// with a segment's position when it is clicked; the owner checks the shown segment. The buttons
// are returned in `buttons`, in the order of `segments`.
QWidget* makeSegmentedPicker(QWidget& parent, const QString& name, const QString& accessibleName,
                             int width, const std::vector<PickerSegment>& segments,
                             std::vector<QPushButton*>& buttons,
                             std::function<void(std::size_t)> chosen);

} // namespace pelorin
