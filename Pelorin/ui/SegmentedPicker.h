#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QPushButton;

namespace pelorin {

// A row of accented segments of which one is chosen. Each segment is a Tab stop of its own; the
// caller's state alone decides which one shows chosen (`setCurrent`), also after a click.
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

} // namespace pelorin
