#include "Pelorin/ui/widgets/sheets/DiscardConfirmation.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pelorin {

QMessageBox* openDiscardConfirmation(QWidget& parent, const QString& question, const QString& name,
                                     std::function<void()> discard,
                                     std::function<void()> keepEditing) {
    auto* box = new QMessageBox(&parent);
    box->setObjectName(name);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(question);
    box->setText(question);
    QPushButton* discardButton =
        box->addButton(QCoreApplication::translate("DiscardConfirmation", "Discard changes"),
                       QMessageBox::DestructiveRole);
    discardButton->setObjectName(name + QStringLiteral(".discard"));
    QPushButton* keep =
        box->addButton(QCoreApplication::translate("DiscardConfirmation", "Keep editing"),
                       QMessageBox::RejectRole);
    keep->setObjectName(name + QStringLiteral(".keep"));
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
