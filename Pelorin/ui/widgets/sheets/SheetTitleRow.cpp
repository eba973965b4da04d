#include "Pelorin/ui/widgets/sheets/SheetTitleRow.h"

#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pelorin {

SheetTitleRow::SheetTitleRow(const QString& title, std::function<void()> done, QWidget* parent)
    : QWidget(parent), title_(new HeadingLabel(title, this)),
      done_(new QPushButton(tr("Done"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    title_->setFont(TextStyle::headline(TextStyle::title3(title_->font())));
    row->addWidget(title_);
    row->addStretch(1);
    done_->setObjectName(QStringLiteral("sheet.done"));
    done_->setAutoDefault(false);
    done_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(done_, &QPushButton::clicked, this, [done = std::move(done)] { done(); });
    row->addWidget(done_);
}

} // namespace pelorin
