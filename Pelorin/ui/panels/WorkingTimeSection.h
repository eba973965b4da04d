#pragma once

#include "core/model/ActiveWorkRecord.h"

#include <QGroupBox>
#include <QLocale>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace pelorin {

class DocumentModel;

// The Inspector's "Working time" section: the active time recorded for the open project, the
// person's own baseline in minutes (read and shown in the user's locale) with how the time
// compares to it, and whether exported reports include the time. Every change goes through
// the model's work preferences.
class WorkingTimeSection final : public QGroupBox {
    Q_OBJECT

public:
    explicit WorkingTimeSection(DocumentModel& editor, const QLocale& locale = QLocale(),
                                QWidget* parent = nullptr);

    QLabel* activeTime() const { return active_; }
    QLineEdit* baselineField() const { return baseline_; }
    QLabel* comparison() const { return comparison_; }
    QCheckBox* includeInReports() const { return include_; }

private:
    // The project's record, or an empty one without a project or record.
    ActiveWorkRecord record() const;
    void refresh();
    void showBaseline(std::optional<std::int64_t> minutes);
    void commitBaseline();
    void commitInclude(bool include);

    DocumentModel& editor_;
    QLocale locale_;
    QLabel* active_;
    QLineEdit* baseline_;
    QLabel* comparison_;
    QCheckBox* include_;
};

} // namespace pelorin
