#pragma once

#include <QWidget>

namespace pelorin {

// The application's emblem: a D-shaped mark with two bars on a violet tile, 88 by 88.
class BrandEmblem final : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 88;

    explicit BrandEmblem(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pelorin
