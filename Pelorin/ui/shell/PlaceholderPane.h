#pragma once

#include <QFrame>
#include <QSize>

namespace pelorin {

// Holds the place of a part of the workspace that a later version fills: it carries that
// part's identifier and accessible name, and takes the size the part asks for.
class PlaceholderPane final : public QFrame {
    Q_OBJECT

public:
    PlaceholderPane(const char* identifier, const QString& name, QSize ideal,
                    QWidget* parent = nullptr);

    QSize sizeHint() const override { return ideal_; }

private:
    QSize ideal_;
};

} // namespace pelorin
