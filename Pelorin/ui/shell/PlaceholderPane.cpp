#include "Pelorin/ui/shell/PlaceholderPane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pelorin {

PlaceholderPane::PlaceholderPane(const char* identifier, const QString& name, QSize ideal,
                                 QWidget* parent)
    : QFrame(parent), ideal_(ideal) {
    setObjectName(QString::fromLatin1(identifier));
    setAccessibleName(name);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(name, this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(caption);
}

} // namespace pelorin
