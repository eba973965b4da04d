#pragma once

#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

class QPushButton;

namespace pelorin {

// A row of accented segments of which one is chosen, read by assistive technology as a group of
// radio buttons. Each segment is a Tab stop of its own; the caller's state alone decides which
// one shows chosen (`setCurrent`), also after a click.
class SegmentedPicker final : public QWidget {
    Q_OBJECT

public:
    SegmentedPicker(const QString& name, const QStringList& titles, QWidget* parent = nullptr);

    QPushButton* segment(int index) const { return segments_.at(static_cast<std::size_t>(index)); }
    void setCurrent(int index);
    void setTitle(int index, const QString& title);

signals:
    void chosen(int index);

private:
    std::vector<QPushButton*> segments_;
};

// One segment of a picker: its text and its object name.
struct PickerSegment {
    QString label;
    QString name;
};

// A picker of `width` pixels named `name`, whose segments carry the object names of `segments`
// and are returned in `buttons` in their order; `chosen` runs with a clicked segment's position,
// and the owner checks the shown segment itself.
QWidget* makeSegmentedPicker(QWidget& parent, const QString& name, const QString& accessibleName,
                             int width, const std::vector<PickerSegment>& segments,
                             std::vector<QPushButton*>& buttons,
                             std::function<void(std::size_t)> chosen);

} // namespace pelorin
