#include "Pelorin/ui/widgets/DisclosureGroup.h"

#include "Pelorin/ui/widgets/DisclosureAccessible.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <utility>

namespace pelorin {
namespace {

constexpr int headerSymbolSide = 16;
// The content lines up with the title, past the arrow.
constexpr int contentIndent = 22;

} // namespace

DisclosureGroup::DisclosureGroup(const QString& title, const QString& subtitle,
                                 const std::optional<QIcon>& symbol, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    header_ = new QWidget(this);
    header_->installEventFilter(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(4);
    toggle_ = new QToolButton(header_);
    toggle_->setCheckable(true);
    toggle_->setAutoRaise(true);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setFocusPolicy(Qt::StrongFocus);
    toggle_->setAccessibleName(title);
    toggle_->setAccessibleDescription(subtitle);
    readAsDisclosure(*toggle_);
    row->addWidget(toggle_, 0, Qt::AlignTop);
    if (symbol)
        row->addWidget(new SymbolLabel(*symbol, headerSymbolSide, header_), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* titleLabel = wrappingLabel(title, header_);
    texts->addWidget(titleLabel);
    QLabel* subtitleLabel = wrappingLabel(subtitle, header_);
    TextStyle::secondaryCaption(*subtitleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    layout->addWidget(header_);

    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(contentIndent, 0, 0, 4);
    contentLayout_->setSpacing(6);
    content_->setVisible(false);
    layout->addWidget(content_);

    connect(toggle_, &QToolButton::toggled, this, [this](bool open) {
        if (open)
            makeContent();
        toggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        content_->setVisible(open);
        emit expandedChanged(open);
    });
}

bool DisclosureGroup::expanded() const {
    return toggle_->isChecked();
}

void DisclosureGroup::setExpanded(bool expanded) {
    toggle_->setChecked(expanded);
}

void DisclosureGroup::setContentMaker(std::function<void(QVBoxLayout&)> make) {
    make_ = std::move(make);
    if (expanded())
        makeContent();
}

void DisclosureGroup::makeContent() {
    if (!make_)
        return;
    // Made while the content is hidden, so that its parts show with it at once.
    const std::function<void(QVBoxLayout&)> make = std::exchange(make_, nullptr);
    const bool open = !content_->isHidden();
    content_->setVisible(false);
    make(*contentLayout_);
    content_->setVisible(open);
    // A widget made now joins the end of the window's Tab order; its place is after the arrow.
    QWidget* previous = toggle_;
    for (QWidget* part : content_->findChildren<QWidget*>())
        if (part->focusPolicy() & Qt::TabFocus) {
            QWidget::setTabOrder(previous, part);
            previous = part;
        }
}

bool DisclosureGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggle_->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin
