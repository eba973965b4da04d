#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <string>
#include <string_view>

namespace pelorin {

// The decorative colour pictures of the colour workspace. Each stands beside a text that names
// the same colours, so none is offered to assistive technology.
namespace ColorSamples {

// The colour of a swatch text; transparent when the text is no colour.
QColor color(std::string_view hex);
// "Aa" in `foreground` on `background`, 34 by 28, outlined in `separator`.
QIcon text(const std::string& foreground, const std::string& background, const QFont& font,
           const QColor& separator);
// A rounded 18-point square of `foreground` padded by 8 on `background`, outlined.
QIcon shape(const std::string& foreground, const std::string& background, const QColor& separator);
// A rounded square of `hex`, `size` points wide, outlined.
QIcon swatch(const std::string& hex, int size, qreal radius, const QColor& separator);

} // namespace ColorSamples

// A swatch drawn at its own size that follows a colour text; hidden from assistive technology
// like the pictures above.
class ColorSwatch final : public QWidget {
    Q_OBJECT

public:
    ColorSwatch(int size, qreal radius, QWidget* parent = nullptr);

    void setColor(const std::string& hex);
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    qreal radius_;
    QColor color_;
};

} // namespace pelorin
