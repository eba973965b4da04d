/*
 * Builds a dialog that holds a heading, one fixed sentence and a Close button. The identifier
 * names the dialog and prefixes the names of its parts, so "suggestions" leads to
 * "suggestions.later" and "suggestions.close"; changing it changes all three.
 */
#include "Pelorin/ui/LaterVersionSheet.h"

#include "Pelorin/ui/SheetHeader.h"
#include "Pelorin/ui/TextStyle.h"
#include "Pelorin/ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin {

LaterVersionSheet::LaterVersionSheet(const char* identifier, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(identifier));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto* heading = new HeadingLabel(title, this);
    QFont large = TextStyle::title3(heading->font());
    large.setWeight(QFont::DemiBold);
    heading->setFont(large);
    column->addWidget(heading);
    QLabel* sentence = wrappingLabel(tr(laterVersion), this);
    sentence->setObjectName(QStringLiteral("%1.later").arg(QLatin1String(identifier)));
    column->addWidget(sentence);
    // Takes up the spare height, so that Close stays at the bottom when the dialog grows.
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    close_ = new QPushButton(tr("Close"), this);
    close_->setObjectName(QStringLiteral("%1.close").arg(QLatin1String(identifier)));
    // As the button's shortcut, Escape goes through clicked and ends in the same reject as the
    // mouse.
    close_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close_);
    column->addLayout(row);
    setMinimumWidth(480);
}

} // namespace pelorin
