#include "Pelorin/ui/tools/ToolsPane.h"

#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace pelorin {

QLabel* toolsHeading(const QString& text, QWidget* parent) {
    auto* label = new HeadingLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(TextStyle::headline(label->font()));
    return label;
}

QLabel* toolsMuted(const QString& text, QWidget* parent, bool caption) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(caption ? TextStyle::caption(label->font()) : TextStyle::callout(label->font()));
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, Brand::muted.in(Brand::isDark(parent->palette())));
    label->setPalette(muted);
    return label;
}

QPushButton* toolsButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void toolsFillCombo(QComboBox& combo, const std::vector<std::pair<QString, QString>>& entries,
                    const QString& current) {
    const QSignalBlocker quiet(combo);
    bool same = combo.count() == static_cast<int>(entries.size());
    for (int index = 0; same && index < combo.count(); ++index)
        same = combo.itemText(index) == entries[index].first &&
               combo.itemData(index).toString() == entries[index].second;
    if (!same) {
        combo.clear();
        for (const auto& [title, value] : entries)
            combo.addItem(title, value);
    }
    combo.setCurrentIndex(combo.findData(current));
}

} // namespace pelorin
