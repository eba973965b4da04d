/*
 * Asks whether to keep unsaved structure changes without blocking the caller: the box is opened
 * and returned at once, and the answer arrives later through its finished signal. That handler
 * compares the clicked button with the captured pointers and runs one of the three callbacks.
 */
#include "Pelorin/ui/structure/StructureLeaveConfirmation.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pelorin {

namespace {

// Free functions have no tr(), so the translation context is named here.
QString leaveText(const char* text) {
    return QCoreApplication::translate("StructureLeaveConfirmation", text);
}

} // namespace

QMessageBox* openStructureLeaveConfirmation(QWidget& parent, StructureLeaveChoices choices) {
    auto* box = new QMessageBox(&parent);
    box->setObjectName(QStringLiteral("structure.leave"));
    box->setIcon(QMessageBox::Question);
    const QString title = leaveText("Save your structure changes?");
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(leaveText("You have changes that aren't saved to the draft yet."));
    QPushButton* save = box->addButton(leaveText("Save draft"), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("structure.leave.save"));
    QPushButton* discard =
        box->addButton(leaveText("Discard changes"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("structure.leave.discard"));
    QPushButton* keep = box->addButton(leaveText("Keep editing"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("structure.leave.keep"));
    box->setDefaultButton(save);
    // Escape or the window's close button then counts as a click on this button.
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // All three callbacks must be set, since calling an empty std::function throws. The lambda
    // owns them, so they live as long as the box.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, save, discard, choices = std::move(choices)] {
                         QAbstractButton* clicked = box->clickedButton();
                         if (clicked == save)
                             choices.saveDraft();
                         else if (clicked == discard)
                             choices.discardChanges();
                         else
                             choices.keepEditing();
                     });
    box->open();
    return box;
}

} // namespace pelorin
