#include "Pelorin/ui/Brand.h"

namespace pelorin {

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
