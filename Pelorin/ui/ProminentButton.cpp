/*
 * Fills in the brand's accent when called, so a button keeps the colour it was given until it is
 * styled again.
 */
#include "Pelorin/ui/ProminentButton.h"

#include "Pelorin/ui/Brand.h"

#include <QPushButton>

namespace pelorin {

void makeProminent(QPushButton& button) {
    button.setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px;"
                       " padding: 5px 14px; }"
                       "QPushButton:disabled { background: palette(mid); }")
            .arg(Brand::controlAccent().name()));
}

} // namespace pelorin
