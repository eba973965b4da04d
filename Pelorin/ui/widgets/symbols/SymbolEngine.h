#pragma once

#include "Pelorin/ui/widgets/Brand.h"

#include <QIconEngine>
#include <QString>

#include <optional>

namespace pelorin {

// Draws one of the symbols Pelorin ships (a single-colour SVG in the resources) in the colour of
// text of the application's palette as it is when the symbol is drawn, or in a Brand colour, so a
// symbol reads in every appearance and follows a change of appearance at its next repaint.
class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(QString resource, std::optional<BrandColor> tint);

    // The colour of a symbol shown in `mode` under `palette`.
    static QColor colorFor(QIcon::Mode mode, const QPalette& palette,
                           std::optional<BrandColor> tint);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QString resource_;
    std::optional<BrandColor> tint_;
};

} // namespace pelorin
