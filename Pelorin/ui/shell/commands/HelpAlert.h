#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace pelorin {

// The Help menu's alert: how to work locally with the application, in five paragraphs.
class HelpAlert final {
public:
    static QString message();
    // The five paragraphs, separated by one empty line.
    static QString informativeText();
    // Opens the alert window-modal over `parent`; it deletes itself once dismissed.
    static QMessageBox* open(QWidget& parent);
};

} // namespace pelorin
