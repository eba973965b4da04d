#include "Pelorin/ui/widgets/sheets/SheetActionRow.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace pelorin {

SheetActionRow makeSheetActionRow(QWidget& parent, const QString& title, const QString& saveText,
                                  const QString& name, std::function<void()> cancel,
                                  std::function<void()> save) {
    SheetActionRow made;
    made.row = new QWidget(&parent);
    auto* row = new QHBoxLayout(made.row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* heading = new HeadingLabel(title, made.row);
    heading->setFont(TextStyle::headline(TextStyle::title3(heading->font())));
    row->addWidget(heading);
    row->addStretch(1);
    made.cancel =
        new QPushButton(QCoreApplication::translate("SheetActionRow", "Cancel"), made.row);
    made.cancel->setObjectName(name + QStringLiteral(".cancel"));
    made.cancel->setAutoDefault(false);
    made.cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(made.cancel, &QPushButton::clicked, &parent, std::move(cancel));
    row->addWidget(made.cancel);
    made.save = new QPushButton(saveText, made.row);
    made.save->setObjectName(name + QStringLiteral(".save"));
    made.save->setAutoDefault(false);
    AccentStyle::apply(*made.save);
    QObject::connect(made.save, &QPushButton::clicked, &parent, std::move(save));
    row->addWidget(made.save);
    return made;
}

} // namespace pelorin
