#pragma once

#include <QIcon>
#include <QLabel>

namespace pelorin {

// A symbol shown at a fixed side, drawn again whenever the palette changes, so it keeps the
// colour of the appearance.
class SymbolLabel final : public QLabel {
    Q_OBJECT

public:
    SymbolLabel(const QIcon& icon, int side, QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();

    QIcon icon_;
    int side_;
};

} // namespace pelorin
