/*
 * Builds one group of controls per label range and keeps the groups in step with the
 * NavigationModel. An edit goes from a control's signal to a model setter, together with the index
 * of the range it belongs to, and the model's state comes back through refresh. refresh first
 * matches the number of groups to the number of ranges, then writes the values into the controls
 * in a way that does not count as an edit. The constructor makes no groups, so the list stays
 * empty until the first refresh.
 */
#include "Pelorin/ui/tools/PageLabelEditor.h"

#include "Pelorin/model/tools/NavigationModel.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace pelorin {

namespace {

// Brings a 64-bit model value into what a spin box can hold: -3 becomes 0, and anything above the
// largest int becomes that int, where a bare cast would change the number. The spin boxes here
// have a minimum of 1, so a 0 is shown as 1.
int labelStepperValue(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

PageLabelEditor::PageLabelEditor(NavigationModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("navigation.labels"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    QLabel* note = wrappingLabel(
        tr("Match the reader's page labels to the document's printed numbering. A range runs "
           "until the next range. This changes navigation labels, not visible page text."),
        this);
    note->setFont(TextStyle::callout(note->font()));
    TextStyle::secondary(*note);
    column->addWidget(note);

    auto* scroll = new QScrollArea(this);
    holdsControls(*scroll);
    scroll->setObjectName(QStringLiteral("navigation.labels.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setMinimumHeight(300);
    auto* content = new QWidget(scroll);
    stack_ = new QVBoxLayout(content);
    stack_->setSpacing(14);
    // The stretch stays the last item and keeps the groups at the top; refresh relies on it when
    // it inserts new groups just before the end.
    stack_->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    add_ = new QPushButton(tr("Add label range"), this);
    add_->setObjectName(QStringLiteral("navigation.labels.add"));
    // In a dialog an auto-default button can answer Enter, so a Return typed in one of the fields
    // could otherwise add a range.
    add_->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, [this] { model_.addLabelRange(); });
    column->addWidget(add_, 0, Qt::AlignLeft);
}

// Each connection captures the index by value, so a group is tied to its position and not to a
// particular range. That holds because refresh adds and drops groups at the end alone. With three
// ranges, removing the second drops the third group, and the second group then shows what used to
// be the third range.
PageLabelEditor::RangeControls PageLabelEditor::makeRange(std::size_t index) {
    RangeControls controls;
    const QString number = QString::number(index + 1);
    controls.group = new QGroupBox(tr("Range %1").arg(number));
    controls.group->setObjectName(QStringLiteral("navigation.labels.range.%1").arg(number));
    auto* rows = new QVBoxLayout(controls.group);

    auto* first = new QHBoxLayout;
    controls.page = new QSpinBox(controls.group);
    controls.page->setPrefix(tr("From page "));
    controls.page->setAccessibleName(tr("Range %1 from page").arg(number));
    // valueChanged also fires when the value is set from code, which is why refresh blocks this
    // spin box's signals.
    connect(controls.page, &QSpinBox::valueChanged, this,
            [this, index](int page) { model_.setLabelPage(index, page); });
    first->addWidget(controls.page);
    controls.numbering = new QComboBox(controls.group);
    controls.numbering->setAccessibleName(tr("Range %1 numbering").arg(number));
    // The style travels as item data beside the visible label: an edit reads it back with itemData
    // and refresh finds the entry with findData, so the wording of a label can change freely.
    // Lengths are passed along, so the text need not end in a null.
    for (const NavigationModel::StyleChoice& choice : NavigationModel::styles)
        controls.numbering->addItem(
            QString::fromUtf8(choice.label.data(), static_cast<qsizetype>(choice.label.size())),
            QString::fromUtf8(choice.style.data(), static_cast<qsizetype>(choice.style.size())));
    // Captures a copy of the pointers collected so far. The numbering box is already set at this
    // point, while prefix and start are still null in the copy, so the handler must not use those.
    connect(controls.numbering, &QComboBox::activated, this, [this, index, controls](int chosen) {
        model_.setLabelStyle(index, controls.numbering->itemData(chosen).toString().toStdString());
    });
    auto* numberingLabel = new QLabel(tr("Numbering"), controls.group);
    numberingLabel->setBuddy(controls.numbering);
    first->addWidget(numberingLabel);
    first->addWidget(controls.numbering, 1);
    controls.remove = new QPushButton(tr("Remove"), controls.group);
    controls.remove->setAccessibleName(tr("Remove range %1").arg(number));
    controls.remove->setAutoDefault(false);
    connect(controls.remove, &QPushButton::clicked, this,
            [this, index] { model_.removeLabelRange(index); });
    first->addWidget(controls.remove);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    controls.prefix = new QLineEdit(controls.group);
    controls.prefix->setPlaceholderText(tr("Prefix"));
    controls.prefix->setAccessibleName(tr("Range %1 prefix").arg(number));
    // textEdited reports typing and not setText, so refresh can write the prefix without blocking
    // signals.
    connect(controls.prefix, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        model_.setLabelPrefix(index, text.toStdString());
    });
    second->addWidget(controls.prefix, 1);
    controls.start = new QSpinBox(controls.group);
    controls.start->setPrefix(tr("Start at "));
    controls.start->setAccessibleName(tr("Range %1 start at").arg(number));
    controls.start->setRange(1, labelStepperValue(NavigationModel::maximumStart));
    connect(controls.start, &QSpinBox::valueChanged, this,
            [this, index](int start) { model_.setLabelStart(index, start); });
    second->addWidget(controls.start);
    rows->addLayout(second);
    return controls;
}

void PageLabelEditor::refresh() {
    const std::vector<PageLabelRange>& labels = model_.labels();
    // Groups are made and dropped only as ranges come and go, so editing one keeps its focus.
    while (ranges_.size() > labels.size()) {
        // The group may hold the button whose click removed a range: it goes once that is done.
        ranges_.back().group->hide();
        ranges_.back().group->deleteLater();
        ranges_.pop_back();
    }
    while (ranges_.size() < labels.size()) {
        // The size before the push is the index of the new group, so group and range positions
        // agree.
        ranges_.push_back(makeRange(ranges_.size()));
        stack_->insertWidget(stack_->count() - 1, ranges_.back().group);
    }
    const int pages = labelStepperValue(model_.pageCount());
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const PageLabelRange& range = labels[index];
        RangeControls& controls = ranges_[index];
        // The blockers last until the end of this pass of the loop. Without them, setting a range
        // or a value would call the model's setters in the middle of a refresh, and a clamped
        // number could overwrite the stored one.
        const QSignalBlocker quietPage(controls.page);
        // The limits go first because setValue clamps to them: a new spin box ends at 99, so page
        // 150 would be shown as 99. A page count of 0 leaves 1 as the one legal value.
        controls.page->setRange(1, pages);
        controls.page->setValue(labelStepperValue(range.page));
        const QSignalBlocker quietNumbering(controls.numbering);
        // A style that is not among the choices gives -1, which leaves the box with nothing
        // chosen.
        controls.numbering->setCurrentIndex(
            controls.numbering->findData(QString::fromStdString(range.style)));
        const QString prefix = QString::fromStdString(range.prefix);
        // Setting the text moves the cursor to the end, which would disturb someone typing in the
        // middle of the prefix, so equal text is left alone.
        if (controls.prefix->text() != prefix)
            controls.prefix->setText(prefix);
        const QSignalBlocker quietStart(controls.start);
        controls.start->setValue(labelStepperValue(range.start));
    }
    add_->setEnabled(model_.canAddLabelRange());
}

} // namespace pelorin
