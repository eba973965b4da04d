#pragma once

#include <QCheckBox>

namespace pelorin {

// A check box whose text stays on one line and gives way to its neighbours: with too little room
// it ends in "…" rather than widening its column. Its accessible name and tooltip keep the whole
// text.
class OneLineCheckBox final : public QCheckBox {
    Q_OBJECT

public:
    OneLineCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pelorin
