#pragma once

#include <QDialog>

class QPushButton;

namespace pelorin {

// A sheet of the structure workspace whose tool this version does not have yet: its title, one
// sentence saying that the tool comes in a later version, and Close, which Escape also presses.
// The sheets built on it take the values and callbacks their tool will use.
class LaterVersionSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* laterVersion = "This tool arrives in a later version of Pelorin.";

    QPushButton* closeButton() const { return close_; }

protected:
    LaterVersionSheet(const char* identifier, const QString& title, QWidget* parent);

private:
    QPushButton* close_ = nullptr;
};

} // namespace pelorin
