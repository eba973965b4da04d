/*
 * Builds a toggle button above an indented content widget and keeps the two in step. The button's
 * checked state is the only record of whether the group is open. A click, the keyboard and
 * setExpanded all change that state, and the toggled signal then leads to showExpanded, which
 * turns the arrow and shows or hides the content.
 */
#include "Pelorin/ui/DisclosureGroup.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    toggle_ = new QToolButton(this);
    toggle_->setText(title);
    toggle_->setAccessibleName(title);
    toggle_->setCheckable(true);
    toggle_->setAutoRaise(true);
    toggle_->setFocusPolicy(Qt::StrongFocus);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    column->addWidget(toggle_, 0, Qt::AlignLeft);
    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(18, 0, 0, 0);
    contentLayout_->setSpacing(6);
    column->addWidget(content_);
    connect(toggle_, &QToolButton::toggled, this, &DisclosureGroup::showExpanded);
    // The button starts unchecked and has sent no signal, so the first arrow and the hidden
    // content are set directly.
    showExpanded(false);
}

void DisclosureGroup::addWidget(QWidget* widget) {
    contentLayout_->addWidget(widget);
}

bool DisclosureGroup::expanded() const {
    return toggle_->isChecked();
}

void DisclosureGroup::setExpanded(bool expanded) {
    toggle_->setChecked(expanded);
}

void DisclosureGroup::showExpanded(bool expanded) {
    toggle_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
}

} // namespace pelorin
