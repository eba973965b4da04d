#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

class HeadingAccessible final : public QAccessibleWidget {
public:
    explicit HeadingAccessible(HeadingLabel* label)
        : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && own.isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return own;
    }
};

QAccessibleInterface* headingFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<HeadingLabel*>(object))
        return new HeadingAccessible(label);
    return nullptr;
}

} // namespace

HeadingLabel::HeadingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    static const bool installed = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    (void)installed;
}

SheetHeader::SheetHeader(const QString& title, const QString& subtitle, const QString& symbol,
                         std::function<void()> close, QWidget* parent)
    : QWidget(parent), title_(new HeadingLabel(title, this)),
      done_(new QPushButton(tr("Done"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(22, 18, 22, 18);
    row->setSpacing(12);

    auto* icon = new SymbolLabel(
        pelorin::symbol(symbol, QStyle::SP_FileDialogInfoView, Brand::accent), 22, this);
    icon->setObjectName(QStringLiteral("sheet.symbol"));
    icon->setFixedSize(38, 38);
    row->addWidget(icon);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    QFont headline = title_->font();
    headline.setWeight(QFont::DemiBold);
    title_->setFont(headline);
    column->addWidget(title_);
    auto* caption = new QLabel(subtitle, this);
    caption->setForegroundRole(QPalette::PlaceholderText);
    caption->setWordWrap(true);
    column->addWidget(caption);
    row->addLayout(column, 1);
    row->addSpacing(16);

    done_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(done_, &QPushButton::clicked, this, [close = std::move(close)] { close(); });
    row->addWidget(done_);
}

} // namespace pelorin
