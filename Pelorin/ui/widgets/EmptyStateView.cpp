/*
 * Stacks a symbol, a heading and a wrapped description between two equal stretches, so the group
 * stays vertically centred when the view is taller than it needs. The constructor builds
 * everything once and keeps just the two labels, whose texts `setTexts` later swaps in place; the
 * symbol stays as built.
 */
#include "Pelorin/ui/widgets/EmptyStateView.h"

#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QVBoxLayout>

namespace pelorin {

EmptyStateView::EmptyStateView(const QString& symbolName, const QString& title,
                               const QString& description, QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->addStretch(1);
    stack->addWidget(
        new SymbolLabel(symbol(symbolName, QStyle::SP_FileDialogInfoView, Brand::muted), 32, this),
        0, Qt::AlignHCenter);
    auto* heading = new HeadingLabel(title, this);
    heading->setFont(TextStyle::headline(heading->font()));
    heading->setAlignment(Qt::AlignHCenter);
    // A long title takes more lines instead of widening the view.
    heading->setWordWrap(true);
    title_ = heading;
    stack->addWidget(title_);
    description_ = wrappingLabel(description, this);
    description_->setAlignment(Qt::AlignHCenter);
    TextStyle::secondary(*description_);
    stack->addWidget(description_);
    stack->addStretch(1);
}

void EmptyStateView::setTexts(const QString& title, const QString& description) {
    title_->setText(title);
    description_->setText(description);
}

} // namespace pelorin
