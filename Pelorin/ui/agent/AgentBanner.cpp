#include "Pelorin/ui/agent/AgentBanner.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/widgets/Brand.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pelorin {

namespace {

QFont caption(const QFont& base, QFont::Weight weight) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    font.setWeight(weight);
    return font;
}

} // namespace

AgentBanner::AgentBanner(AgentController& agents, QWidget* parent)
    : QWidget(parent), agents_(agents), sharing_(new QLabel(this)) {
    setObjectName(QStringLiteral("agent.banner"));
    setAccessibleName(tr("Agent control"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);

    auto* symbol = new QLabel(this);
    symbol->setPixmap(QIcon::fromTheme(QStringLiteral("input-keyboard")).pixmap(16, 16));
    row->addWidget(symbol);
    auto* title = new QLabel(tr("Agent has editing control"), this);
    title->setFont(caption(font(), QFont::Medium));
    row->addWidget(title);
    sharing_->setFont(caption(font(), QFont::Normal));
    sharing_->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(sharing_);
    row->addStretch(1);
    row->addSpacing(8);

    auto* pause = new QPushButton(tr("Pause and take over"), this);
    pause->setObjectName(QStringLiteral("agent.pause"));
    connect(pause, &QPushButton::clicked, this, [this] { agents_.setEnabled(false); });
    row->addWidget(pause);

    connect(&agents_, &AgentController::allowContentChanged, this, &AgentBanner::refresh);
    refresh();
}

QString AgentBanner::sharing() const {
    return sharing_->text();
}

void AgentBanner::refresh() {
    sharing_->setText(agents_.allowContent() ? tr("Content sharing on")
                                             : tr("Content sharing off"));
}

void AgentBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor soft = Brand::soft.in(Brand::isDark(palette()));
    soft.setAlphaF(0.6f);
    painter.fillRect(rect(), soft);
}

} // namespace pelorin
