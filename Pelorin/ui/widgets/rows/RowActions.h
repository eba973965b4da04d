#pragma once

#include <QString>

#include <functional>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace pelorin {

// An action that assistive technology offers on every row of a list, such as "Open project":
// its name, and what it does with the row it is invoked on.
struct RowAction {
    QString name;
    std::function<void(QListWidgetItem& row)> run;
};

// Gives every row of `list` the named `actions`, besides selecting it, for assistive
// technology: the list reads as a list, each row as a list item named by its text (or its
// accessible text), described by its accessible description, and able to take the focus. Call it
// before anything asks for the list's accessibility, right after making the list.
void offerRowActions(QListWidget& list, std::vector<RowAction> actions);

} // namespace pelorin
