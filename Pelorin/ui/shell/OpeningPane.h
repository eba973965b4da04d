#pragma once

#include <QWidget>

class QLabel;

namespace pelorin {

class DocumentModel;

// Holds a side column's place while a PDF's pages show before its project exists: nothing of
// the document is known yet, so it shows only that the open is working and its stage line, and
// offers no control.
class OpeningPane final : public QWidget {
    Q_OBJECT

public:
    OpeningPane(DocumentModel& editor, const QString& name, QWidget* parent = nullptr);

private:
    DocumentModel& editor_;
    QLabel* stage_;
};

} // namespace pelorin
