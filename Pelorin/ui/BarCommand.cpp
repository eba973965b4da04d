#include "Pelorin/ui/BarCommand.h"

#include "Pelorin/ui/AccentStyle.h"
#include "Pelorin/ui/TextStyle.h"

#include <QToolButton>

namespace pelorin {

QToolButton* barCommand(const QString& title, const char* identifier, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFont(TextStyle::callout(button->font()));
    button->setFocusPolicy(Qt::StrongFocus);
    // A ring that shows focus in every appearance.
    AccentStyle::apply(*button);
    return button;
}

} // namespace pelorin
