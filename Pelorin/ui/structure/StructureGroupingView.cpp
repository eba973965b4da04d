#include "Pelorin/ui/structure/StructureGroupingView.h"

#include "Pelorin/model/structure/GroupingSheetModel.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin {

namespace {

constexpr int groupingMargin = 20;
constexpr int groupingSpacing = 10;
constexpr int groupingCellWidth = 150;
constexpr int groupingCellGap = 8;
constexpr int groupingPreviewHeight = 220;
constexpr int groupingListHeight = 240;
constexpr int groupingTablePage = 0;
constexpr int groupingListPage = 1;

QString groupingText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* groupingCaption(const char* text, QWidget* parent) {
    QLabel* label = wrappingLabel(QObject::tr(text), parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

// A cell of the preview grid: its text on a rounded tint of the brand's soft colour, read from
// the palette at each repaint so that a change of appearance reaches it.
class GroupingCellLabel final : public QLabel {
public:
    GroupingCellLabel(const GroupingPreviewCell& cell, QWidget* parent)
        : QLabel(groupingText(cell.text), parent) {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setFixedWidth(groupingCellWidth);
        setMargin(6);
        QFont shown = font();
        shown.setBold(cell.header);
        setFont(shown);
        // Bold tells the eye which cells become header cells; the description tells the ear.
        if (cell.header)
            setAccessibleDescription(tr("Header cell"));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Brand::soft.in(Brand::isDark(palette())));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        QLabel::paintEvent(event);
    }
};

QSpinBox* groupingStepper(const char* name, const char* prefix, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setPrefix(QObject::tr(prefix));
    box->setAccessibleName(QObject::tr(prefix).trimmed().chopped(1));
    return box;
}

// Sets a stepper's range and value without reporting them back as a choice.
void showGroupingStepper(QSpinBox& box, std::int64_t lowest, std::int64_t highest,
                         std::int64_t value) {
    const QSignalBlocker quiet(&box);
    box.setRange(static_cast<int>(lowest), static_cast<int>(highest));
    box.setValue(static_cast<int>(value));
}

} // namespace

StructureGroupingView::StructureGroupingView(std::vector<StructureItem> plan, std::string selected,
                                             ElementLabel label, PlanReceiver apply,
                                             Announcer& announcer, QWidget* parent)
    : QDialog(parent),
      model_(std::make_unique<GroupingSheetModel>(std::move(plan), std::move(selected),
                                                  std::move(label), std::move(apply))) {
    setObjectName(QStringLiteral("grouping"));
    setWindowTitle(tr(GroupingSheetModel::title));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(groupingMargin, groupingMargin, groupingMargin, groupingMargin);
    column->setSpacing(groupingSpacing);
    column->addWidget(makeHeader());
    column->addWidget(makePicker());
    column->addWidget(groupingCaption(GroupingSheetModel::hint, content));
    pages_ = new QStackedWidget(content);
    pages_->addWidget(makeTablePage());
    pages_->addWidget(makeListPage());
    column->addWidget(pages_);

    error_ = new AnnouncingLabel(announcer, content);
    error_->setObjectName(QStringLiteral("grouping.error"));
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->hide();
    tintError();
    column->addWidget(error_);
    column->addStretch(1);
    column->addWidget(makeFooter());

    new FittedSheet(*this, content, {wantedWidth, wantedHeight});
    // The frame that scrolls the sheet on a small screen is no stop of its own: moving the focus
    // through the controls scrolls it.
    if (auto* frame = findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        frame->setFocusPolicy(Qt::NoFocus);
    connect(model_.get(), &GroupingSheetModel::changed, this, &StructureGroupingView::refresh);
    refresh();
}

StructureGroupingView::~StructureGroupingView() = default;

void StructureGroupingView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && error_)
        tintError();
}

QWidget* StructureGroupingView::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new HeadingLabel(tr(GroupingSheetModel::title), header);
    QFont large = TextStyle::title3(title->font());
    large.setWeight(QFont::DemiBold);
    title->setFont(large);
    row->addWidget(title);
    row->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), header);
    cancel->setObjectName(QStringLiteral("grouping.cancel"));
    cancel->setAutoDefault(false);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    return header;
}

QWidget* StructureGroupingView::makePicker() {
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("grouping.kind"));
    picker->setAccessibleName(tr("Structure"));
    readAsSegmentedPicker(*picker);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* caption = new QLabel(tr("Structure"), picker);
    row->addWidget(caption);
    row->addSpacing(groupingSpacing);
    kinds_ = new QButtonGroup(picker);
    kinds_->setExclusive(true);
    int id = 0;
    for (const char* kind : {GroupingSheetModel::tableKind, GroupingSheetModel::listKind}) {
        auto* segment = new QToolButton(picker);
        segment->setObjectName(QStringLiteral("grouping.kind.%1").arg(QLatin1String(kind)));
        segment->setText(tr(kind));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::StrongFocus);
        segment->setMinimumWidth(96);
        AccentStyle::apply(*segment);
        kinds_->addButton(segment, id++);
        row->addWidget(segment);
    }
    caption->setBuddy(kinds_->button(0));
    row->addStretch(1);
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int chosen) {
        model_->setKind(chosen == 0 ? GroupingSheetModel::tableKind : GroupingSheetModel::listKind);
    });
    return picker;
}

QWidget* StructureGroupingView::makeTablePage() {
    auto* page = new QWidget(this);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(groupingSpacing);
    rows_ = groupingStepper("grouping.rows", "Rows: ", page);
    columns_ = groupingStepper("grouping.columns", "Columns: ", page);
    headerRows_ = groupingStepper("grouping.headerRows", "Header rows: ", page);
    headerColumns_ = groupingStepper("grouping.headerColumns", "Header columns: ", page);
    const std::pair<QSpinBox*, QSpinBox*> pairs[] = {{rows_, columns_},
                                                     {headerRows_, headerColumns_}};
    for (const auto& [first, second] : pairs) {
        auto* row = new QHBoxLayout;
        row->addWidget(first);
        row->addWidget(second);
        row->addStretch(1);
        stack->addLayout(row);
    }
    connect(rows_, &QSpinBox::valueChanged, this, [this](int value) { model_->setRows(value); });
    connect(columns_, &QSpinBox::valueChanged, this,
            [this](int value) { model_->setColumns(value); });
    connect(headerRows_, &QSpinBox::valueChanged, this,
            [this](int value) { model_->setHeaderRows(value); });
    connect(headerColumns_, &QSpinBox::valueChanged, this,
            [this](int value) { model_->setHeaderColumns(value); });
    stack->addWidget(groupingCaption(GroupingSheetModel::tableCaption, page));

    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("grouping.preview"));
    scroll->setAccessibleName(tr("Preview of the table"));
    scroll->setFixedHeight(groupingPreviewHeight);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* grid = new QWidget(scroll);
    preview_ = new QGridLayout(grid);
    preview_->setContentsMargins(0, 0, 0, 0);
    preview_->setSpacing(groupingCellGap);
    // The grid takes the size its cells need; the scroll area scrolls what does not fit.
    preview_->setSizeConstraint(QLayout::SetFixedSize);
    scroll->setWidget(grid);
    stack->addWidget(scroll);

    previewNote_ = groupingCaption(GroupingSheetModel::previewNote, page);
    previewNote_->setObjectName(QStringLiteral("grouping.previewNote"));
    stack->addWidget(previewNote_);
    return page;
}

QWidget* StructureGroupingView::makeListPage() {
    auto* page = new QWidget(this);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(groupingSpacing);
    count_ = groupingStepper("grouping.count", "List items: ", page);
    connect(count_, &QSpinBox::valueChanged, this, [this](int value) { model_->setCount(value); });
    stack->addWidget(count_, 0, Qt::AlignLeft);
    listRows_ = new QStringListModel(page);
    list_ = new QListView(page);
    list_->setObjectName(QStringLiteral("grouping.list"));
    list_->setAccessibleName(tr("Items of the list"));
    list_->setModel(listRows_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setWordWrap(true);
    list_->setFixedHeight(groupingListHeight);
    stack->addWidget(list_);
    stack->addWidget(groupingCaption(GroupingSheetModel::listCaption, page));
    stack->addStretch(1);
    return page;
}

QWidget* StructureGroupingView::makeFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    available_ = new QLabel(footer);
    available_->setObjectName(QStringLiteral("grouping.available"));
    TextStyle::secondaryCaption(*available_);
    row->addWidget(available_);
    row->addStretch(1);
    apply_ = new QPushButton(tr("Apply grouping"), footer);
    apply_->setObjectName(QStringLiteral("grouping.apply"));
    apply_->setAutoDefault(false);
    AccentStyle::apply(*apply_);
    connect(apply_, &QPushButton::clicked, this, &StructureGroupingView::applyGrouping);
    row->addWidget(apply_);
    return footer;
}

void StructureGroupingView::tintError() {
    tintDanger(*error_, palette());
}

void StructureGroupingView::refresh() {
    const GroupingSheetModel& model = *model_;
    {
        const QSignalBlocker quiet(kinds_);
        kinds_->button(model.buildsTable() ? 0 : 1)->setChecked(true);
    }
    pages_->setCurrentIndex(model.buildsTable() ? groupingTablePage : groupingListPage);
    showGroupingStepper(*rows_, 1, GroupingSheetModel::maximumSide, model.rows());
    showGroupingStepper(*columns_, 1, GroupingSheetModel::maximumSide, model.columns());
    // A header value above a lowered row or column count stays as it is, shown as it is.
    showGroupingStepper(*headerRows_, 0, std::max(model.rows(), model.headerRows()),
                        model.headerRows());
    showGroupingStepper(*headerColumns_, 0, std::max(model.columns(), model.headerColumns()),
                        model.headerColumns());
    showGroupingStepper(*count_, 1, GroupingSheetModel::maximumCount, model.count());
    if (model.buildsTable())
        refreshPreview();
    else {
        QStringList rows;
        for (const std::string& row : model.listRows())
            rows.append(groupingText(row));
        listRows_->setStringList(rows);
    }
    previewNote_->setVisible(model.previewCut());
    const QString message = model.error() ? groupingText(*model.error()) : QString();
    // The text comes first, so that showing the line announces the message once.
    error_->setMessage(message);
    error_->setVisible(model.error().has_value());
    available_->setText(groupingText(model.availableText()));
    apply_->setEnabled(model.canApply());
}

void StructureGroupingView::refreshPreview() {
    QWidget* grid = preview_->parentWidget();
    while (QLayoutItem* item = preview_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<std::vector<GroupingPreviewCell>> cells = model_->previewCells();
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column)
            preview_->addWidget(new GroupingCellLabel(cells[row][column], grid),
                                static_cast<int>(row), static_cast<int>(column));
    }
}

void StructureGroupingView::applyGrouping() {
    if (model_->apply())
        accept();
}

} // namespace pelorin
