#include "Pelorin/ui/panels/BarParts.h"

#include "Pelorin/ui/widgets/AccentStyle.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

namespace pelorin::BarParts {

QToolButton* command(const QString& title, const char* identifier, const QFont& font,
                     QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFont(font);
    button->setFocusPolicy(Qt::StrongFocus);
    AccentStyle::apply(*button);
    return button;
}

QScrollArea* textArea(const char* identifier, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QString::fromLatin1(identifier));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QLabel* wrappingText(const char* identifier, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(identifier));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace pelorin::BarParts
