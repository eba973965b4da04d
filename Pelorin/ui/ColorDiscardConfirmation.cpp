#include "Pelorin/ui/ColorDiscardConfirmation.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pelorin {

QMessageBox* openColorDiscardConfirmation(QWidget& parent, std::function<void()> discard,
                                          std::function<void()> keepEditing) {
    auto* box = new QMessageBox(&parent);
    box->setObjectName(QStringLiteral("colors.discard"));
    box->setIcon(QMessageBox::Warning);
    const QString title =
        QCoreApplication::translate("ColorDiscardConfirmation", "Discard your color changes?");
    box->setWindowTitle(title);
    box->setText(title);
    QPushButton* discardButton =
        box->addButton(QCoreApplication::translate("ColorDiscardConfirmation", "Discard changes"),
                       QMessageBox::DestructiveRole);
    discardButton->setObjectName(QStringLiteral("colors.discard.discard"));
    QPushButton* keep =
        box->addButton(QCoreApplication::translate("ColorDiscardConfirmation", "Keep editing"),
                       QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("colors.discard.keep"));
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(
        box, &QMessageBox::finished, box,
        [box, discardButton, discard = std::move(discard), keepEditing = std::move(keepEditing)] {
            if (box->clickedButton() == discardButton)
                discard();
            else
                keepEditing();
        });
    box->open();
    return box;
}

} // namespace pelorin
