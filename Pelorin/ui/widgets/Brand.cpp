#include "Pelorin/ui/widgets/Brand.h"

#include "core/checks/Contrast.h"

#include <initializer_list>

namespace pelorin {

namespace {

// A colour of text and the backgrounds it is drawn on.
struct TextOn {
    QPalette::ColorRole text;
    std::initializer_list<QPalette::ColorRole> backgrounds;
};

const TextOn textRoles[] = {
    {QPalette::WindowText, {QPalette::Window, QPalette::Button}},
    {QPalette::Text, {QPalette::Base, QPalette::AlternateBase}},
    {QPalette::ButtonText, {QPalette::Button}},
    {QPalette::PlaceholderText,
     {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}},
    {QPalette::Link, {QPalette::Base, QPalette::Window}},
    {QPalette::LinkVisited, {QPalette::Base, QPalette::Window}},
    {QPalette::ToolTipText, {QPalette::ToolTipBase}},
};

// `color` as it shows over `background`: a translucent colour mixed with it.
QColor over(const QColor& color, const QColor& background) {
    const float alpha = color.alphaF();
    const auto mix = [alpha](float front, float back) {
        return front * alpha + back * (1 - alpha);
    };
    return QColor::fromRgbF(mix(color.redF(), background.redF()),
                            mix(color.greenF(), background.greenF()),
                            mix(color.blueF(), background.blueF()));
}

std::string hex(const QColor& color) {
    return color.name(QColor::HexRgb).toUpper().toStdString();
}

// The colour nearest to `color` that reaches the text contrast against `background`.
QColor legibleOn(const QColor& color, const QColor& background) {
    return Brand::reaching(color, background, Brand::textContrast);
}

} // namespace

QColor Brand::reaching(const QColor& color, const QColor& background, double target) {
    const std::optional<std::string> nearest =
        Contrast::suggestion(hex(color), hex(background), target);
    return nearest ? QColor(QString::fromStdString(*nearest)) : color;
}

QPalette Brand::legible(QPalette platform) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const TextOn& pair : textRoles) {
            const QColor first = platform.color(group, *pair.backgrounds.begin());
            QColor text = over(platform.color(group, pair.text), first);
            // Moving towards black or white for one background rarely loses another of the
            // same lightness; a second round settles the rest.
            for (int round = 0; round < 2; ++round)
                for (const QPalette::ColorRole background : pair.backgrounds)
                    text = legibleOn(text, platform.color(group, background));
            platform.setColor(group, pair.text, text);
        }
        // Selected text keeps its colour; the selection darkens or lightens behind it.
        const QColor selected = platform.color(group, QPalette::HighlightedText);
        platform.setColor(
            group, QPalette::Highlight,
            legibleOn(over(platform.color(group, QPalette::Highlight), selected), selected));
    }
    return platform;
}

QColor Brand::boundary(const QPalette& palette) {
    // As Fusion outlines its controls.
    QColor line = palette.color(QPalette::Active, QPalette::Window).darker(140);
    // Moving towards black or white for one colour rarely loses another of the same lightness; a
    // second round settles the rest.
    for (int round = 0; round < 2; ++round)
        for (const QPalette::ColorRole next : {QPalette::Window, QPalette::Base, QPalette::Button})
            line = reaching(line, palette.color(QPalette::Active, next), boundaryContrast);
    return line;
}

QColor Brand::focusRing(const QPalette& palette, const QColor& background) {
    QColor ring = palette.color(QPalette::Active, QPalette::Highlight);
    if (background.isValid())
        return reaching(ring, background, boundaryContrast);
    for (int round = 0; round < 2; ++round)
        for (const QPalette::ColorRole next : {QPalette::Window, QPalette::Base, QPalette::Button})
            ring = reaching(ring, palette.color(QPalette::Active, next), boundaryContrast);
    return ring;
}

QPalette Brand::palette(bool dark) {
    const QColor window = dark ? QColor(0x1E, 0x22, 0x21) : QColor(0xF6, 0xF6, 0xF3);
    const QColor base = dark ? QColor(0x16, 0x19, 0x18) : QColor(0xFF, 0xFF, 0xFF);
    const QColor button = dark ? QColor(0x2A, 0x2F, 0x2D) : QColor(0xEC, 0xED, 0xE9);
    const QColor text = ink.in(dark);
    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, soft.in(dark));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, muted.in(dark));
    palette.setColor(QPalette::Highlight, accent.in(dark));
    palette.setColor(QPalette::HighlightedText, dark ? QColor(0x15, 0x20, 0x1C) : Qt::white);
    palette.setColor(QPalette::Link, accent.in(dark));
    palette.setColor(QPalette::LinkVisited, accent.in(dark));
    palette.setColor(QPalette::Disabled, QPalette::Text, muted.in(dark));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, muted.in(dark));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, muted.in(dark));
    return palette;
}

} // namespace pelorin
