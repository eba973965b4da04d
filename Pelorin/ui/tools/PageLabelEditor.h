#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace pelorin {

class NavigationModel;

// The "Page labels" mode of the navigation editor: one group per label range, in the order the
// user made them, with its first page, numbering, prefix and start number, and the button that
// adds a range. A thin view over NavigationModel.
class PageLabelEditor final : public QWidget {
    Q_OBJECT

public:
    // The controls of one range.
    struct RangeControls {
        QGroupBox* group = nullptr;
        QSpinBox* page = nullptr;
        QComboBox* numbering = nullptr;
        QPushButton* remove = nullptr;
        QLineEdit* prefix = nullptr;
        QSpinBox* start = nullptr;
    };

    PageLabelEditor(NavigationModel& model, QWidget* parent = nullptr);

    // Shows the model's state; called by the sheet whenever it changes.
    void refresh();

    const std::vector<RangeControls>& ranges() const { return ranges_; }
    QPushButton* addButton() const { return add_; }

private:
    RangeControls makeRange(std::size_t index);

    NavigationModel& model_;
    QVBoxLayout* stack_ = nullptr;
    std::vector<RangeControls> ranges_;
    QPushButton* add_ = nullptr;
};

} // namespace pelorin
