#include "Pelorin/ui/ColorDiscardConfirmation.h"

#include "Pelorin/ui/DiscardConfirmation.h"

#include <QCoreApplication>

namespace pelorin {

QMessageBox* openColorDiscardConfirmation(QWidget& parent, std::function<void()> discard,
                                          std::function<void()> keepEditing) {
    return openDiscardConfirmation(
        parent,
        QCoreApplication::translate("ColorDiscardConfirmation", "Discard your color changes?"),
        QStringLiteral("colors.discard"), std::move(discard), std::move(keepEditing));
}

} // namespace pelorin
