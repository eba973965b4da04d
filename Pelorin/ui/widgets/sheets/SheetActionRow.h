#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace pelorin {

// The header row of a workspace sheet that draws its own: the sheet's title as a heading, then
// "Cancel" (also Escape) and the accented button that saves the sheet's draft. The buttons are
// named `name`.cancel and `name`.save.
struct SheetActionRow {
    QWidget* row = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* save = nullptr;
};

SheetActionRow makeSheetActionRow(QWidget& parent, const QString& title, const QString& saveText,
                                  const QString& name, std::function<void()> cancel,
                                  std::function<void()> save);

} // namespace pelorin
