/*
 * Shows the active time recorded for the open project and lets the person set a baseline and
 * choose whether reports include it. Every value is read from the project through `record`, and
 * edits go to the model with `setWorkPreferences`, which takes both preferences at once. Each
 * commit therefore passes the stored value of the one it doesn't change. After a commit the fields
 * are filled from the record again, so they show what was stored and not what was typed.
 */
#include "Pelorin/ui/panels/WorkingTimeSection.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "core/model/ActiveWork.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pelorin {

WorkingTimeSection::WorkingTimeSection(DocumentModel& editor, const QLocale& locale,
                                       QWidget* parent)
    : QGroupBox(tr("Working time"), parent), editor_(editor), locale_(locale),
      active_(new QLabel(this)), baseline_(new QLineEdit(this)), comparison_(new QLabel(this)),
      include_(new QCheckBox(tr("Include in exported reports"), this)) {
    setObjectName(QStringLiteral("work.section"));
    auto* form = new QFormLayout(this);
    active_->setObjectName(QStringLiteral("work.activeTime"));
    active_->setFont(TextStyle::callout(font()));
    form->addRow(tr("Active time"), active_);

    baseline_->setObjectName(QStringLiteral("work.baseline"));
    baseline_->setPlaceholderText(tr("Optional"));
    baseline_->setAccessibleName(tr("Your own baseline for this kind of document, in minutes"));
    form->addRow(tr("Your baseline, in minutes"), baseline_);
    comparison_->setObjectName(QStringLiteral("work.comparison"));
    comparison_->setFont(TextStyle::caption(font()));
    form->addRow(comparison_);

    include_->setObjectName(QStringLiteral("work.includeInReports"));
    form->addRow(include_);
    auto* footer = new QLabel(tr("Elapsed time while you were using this computer, kept in the "
                                 "encrypted project and never sent. It is not a measure of time "
                                 "saved. A baseline is your own figure."),
                              this);
    TextStyle::secondaryCaption(*footer);
    footer->setWordWrap(true);
    form->addRow(footer);

    // `editingFinished` comes on Enter and also when the field loses focus, so a commit can run
    // without any change.
    connect(baseline_, &QLineEdit::editingFinished, this, &WorkingTimeSection::commitBaseline);
    connect(include_, &QCheckBox::toggled, this, &WorkingTimeSection::commitInclude);
    connect(&editor_, &DocumentModel::projectChanged, this, &WorkingTimeSection::refresh);
    refresh();
}

ActiveWorkRecord WorkingTimeSection::record() const {
    const std::optional<LocalProject>& project = editor_.project();
    // No project and a project without a record both give a default record, so callers need no
    // case of their own for either.
    return project ? project->activeWork.value_or(ActiveWorkRecord{}) : ActiveWorkRecord{};
}

void WorkingTimeSection::refresh() {
    const ActiveWorkRecord current = record();
    active_->setText(QString::fromStdString(ActiveWork::formatted(current.seconds)));
    // The periodic work publishes the project while the person may be typing a baseline: what
    // they type stays until they finish.
    if (!baseline_->hasFocus())
        showBaseline(current.baselineMinutes);
    // Without a comparison the row's text is emptied and the label hidden.
    const std::optional<std::string> compared = ActiveWork::baselineComparison(current);
    comparison_->setText(QString::fromStdString(compared.value_or(std::string())));
    comparison_->setVisible(compared.has_value());
    // Without the blocker, `setChecked` would emit `toggled` and a mere redraw would write the
    // preference back through `commitInclude`.
    const QSignalBlocker quiet(include_);
    include_->setChecked(current.includeInReports);
}

void WorkingTimeSection::showBaseline(std::optional<std::int64_t> minutes) {
    // No baseline leaves the field empty, so the placeholder shows; a stored 0 appears as a
    // figure. Text and parsing use the same locale, so a number shown with group separators can be
    // read back.
    baseline_->setText(minutes ? locale_.toString(static_cast<qlonglong>(*minutes)) : QString());
}

void WorkingTimeSection::commitBaseline() {
    const ActiveWorkRecord current = record();
    const QString typed = baseline_->text().trimmed();
    // An empty field stays nullopt and removes the baseline. With 30 stored, "45" gives 45 and is
    // written, while "abc" falls back to 30, writes nothing and the field shows 30 again.
    std::optional<std::int64_t> minutes;
    if (!typed.isEmpty()) {
        bool whole = false;
        // A failed conversion returns 0, which would pass for a real figure; only `whole` tells
        // the two apart.
        minutes = locale_.toLongLong(typed, &whole);
        // Not a whole number in the user's locale: the stored figure stays.
        if (!whole)
            minutes = current.baselineMinutes;
    }
    // Leaving the field untouched must not write to the project.
    if (minutes != current.baselineMinutes)
        editor_.setWorkPreferences(minutes, current.includeInReports);
    // The figure as stored: clamped, reformatted, or the one that stays.
    showBaseline(record().baselineMinutes);
}

void WorkingTimeSection::commitInclude(bool include) {
    // Passes the stored baseline, not text that may still be unfinished in the field.
    editor_.setWorkPreferences(record().baselineMinutes, include);
    // Without a project nothing changes, and the switch shows so.
    refresh();
}

} // namespace pelorin
