#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace pelorin {

// A segmented picker: a row of equally wide accent buttons, one per choice, the shown one checked.
// Plain buttons rather than an exclusive group, so that Tab reaches every segment; the owner tells
// which one is shown, so a click on the shown segment keeps it checked.
class SegmentedPicker final : public QWidget {
    Q_OBJECT

public:
    struct Segment {
        QString label;
        QString name; // the segment's object name
    };

    // `chosen` runs with the index of a clicked segment.
    SegmentedPicker(const QString& accessibleName, const std::vector<Segment>& segments,
                    std::function<void(std::size_t)> chosen, QWidget* parent = nullptr);

    QPushButton* segment(std::size_t index) const { return segments_[index]; }
    // Checks the segment at `index` and unchecks the others.
    void setShown(std::size_t index);

private:
    std::vector<QPushButton*> segments_;
};

} // namespace pelorin
