#include "Pelorin/ui/structure/StructureElementColumn.h"

#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "Pelorin/ui/structure/StructureElementDelegate.h"
#include "Pelorin/ui/structure/StructureElementListModel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin {

namespace {

using Sheet = StructureWorkspaceModel::HostedSheet;

// A list whose drops always reach its model: the plain list view would move rows itself and
// swallow a drop next to the dragged row, which the workspace answers with a message.
class ElementListView final : public QListView {
public:
    using QListView::QListView;

protected:
    void dropEvent(QDropEvent* event) override { QAbstractItemView::dropEvent(event); }
};

} // namespace

StructureElementColumn::StructureElementColumn(StructureWorkspaceModel& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("structure.elements"));
    setMaximumWidth(maximumWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 8, 12);
    column->setSpacing(8);

    auto* heading = new HeadingLabel(tr("Reading order"), this);
    heading->setFont(TextStyle::headline(heading->font()));
    column->addWidget(heading);

    rows_ = new StructureElementListModel(workspace_, this);
    list_ = new ElementListView(this);
    list_->setObjectName(QStringLiteral("structure.list"));
    list_->setAccessibleName(tr("Reading order"));
    list_->setModel(rows_);
    list_->setItemDelegate(new StructureElementDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setResizeMode(QListView::Adjust);
    // Every row is measured for its height; a long document is laid out a batch at a time.
    list_->setLayoutMode(QListView::Batched);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->setDropIndicatorShown(true);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    column->addWidget(list_, 1);

    auto* moves = new QHBoxLayout;
    moves->setSpacing(6);
    earlier_ = addButton(tr("Earlier"), "structure.earlier", [this] { workspace_.move(-1); });
    earlier_->setIcon(symbol(QStringLiteral("go-up"), QStyle::SP_ArrowUp));
    later_ = addButton(tr("Later"), "structure.later", [this] { workspace_.move(1); });
    later_->setIcon(symbol(QStringLiteral("go-down"), QStyle::SP_ArrowDown));
    moves->addWidget(earlier_);
    moves->addWidget(later_);
    column->addLayout(moves);

    auto* caption = wrappingLabel(tr("Drag a row to reorder it. Dropping it next to another row "
                                     "also moves it to that row's level."),
                                  this);
    TextStyle::secondaryCaption(*caption);
    column->addWidget(caption);

    auto* joins = new QHBoxLayout;
    joins->setSpacing(6);
    combine_ =
        addButton(tr("Combine with next"), "structure.combine", [this] { workspace_.combine(); });
    combine_->setToolTip(tr("Joins this element and the one after it into a single tag."));
    combine_->setAccessibleDescription(combine_->toolTip());
    separate_ = addButton(tr("Separate"), "structure.separate", [this] { workspace_.split(); });
    separate_->setToolTip(tr("Undoes a combine."));
    separate_->setAccessibleDescription(separate_->toolTip());
    joins->addWidget(combine_);
    joins->addWidget(separate_);
    column->addLayout(joins);

    const auto opening = [this](Sheet sheet) { return [this, sheet] { workspace_.open(sheet); }; };
    addContainer_ =
        addButton(tr("Add container"), "structure.add", [this] { workspace_.addContainer(); });
    group_ = addButton(tr("Build table or list…"), "structure.group", opening(Sheet::grouping));
    tableGrid_ =
        addButton(tr("Edit table grid…"), "structure.table", opening(Sheet::tableWorkspace));
    suggestions_ =
        addButton(tr("Local suggestions…"), "structure.suggestions", opening(Sheet::suggestions));
    remove_ =
        addButton(tr("Remove empty element"), "structure.remove", [this] { workspace_.remove(); });
    images_ = addButton(tr("Images, text and formulas…"), "structure.images",
                        opening(Sheet::imageReview));
    propose_ = addButton(tr("Propose tags…"), "structure.propose", opening(Sheet::proposing));
    region_ = addButton(tr("Select page region…"), "structure.region", opening(Sheet::regions));
    splitRuns_ = addButton(tr("Split text into runs"), "structure.split-runs",
                           [this] { workspace_.splitRuns(); });
    for (QPushButton* tool : {addContainer_, group_, tableGrid_, suggestions_, remove_, images_,
                              propose_, region_, splitRuns_})
        column->addWidget(tool);

    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StructureElementColumn::listSelectionChanged);
    connect(&workspace_, &StructureWorkspaceModel::planChanged, this, [this] {
        followSelection();
        refresh();
    });
    connect(&workspace_, &StructureWorkspaceModel::selectionChanged, this, [this] {
        followSelection();
        refresh();
        // The row is laid out by then, also when it was added in the same turn.
        QTimer::singleShot(0, this, &StructureElementColumn::scrollToSelection);
    });
    connect(&workspace_, &StructureWorkspaceModel::editingChanged, this,
            &StructureElementColumn::refresh);
    followSelection();
    refresh();
    // Never narrower than its buttons need, so no label is cut off.
    setMinimumWidth(std::max(minimumWidth, column->minimumSize().width()));
}

QPushButton* StructureElementColumn::addButton(const QString& text, const char* identifier,
                                               const std::function<void()>& action) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(identifier));
    // Return belongs to the sheet's default action, whichever button has the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QPushButton* StructureElementColumn::button(const QString& text) const {
    for (QPushButton* candidate : findChildren<QPushButton*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

void StructureElementColumn::refresh() {
    earlier_->setEnabled(workspace_.canMove(-1));
    later_->setEnabled(workspace_.canMove(1));
    combine_->setEnabled(workspace_.canCombine());
    separate_->setEnabled(workspace_.canSeparate());
    group_->setEnabled(workspace_.canBuildGroup());
    tableGrid_->setEnabled(workspace_.canEditTableGrid());
    suggestions_->setEnabled(workspace_.canSuggest());
    remove_->setEnabled(workspace_.canRemove());
    images_->setEnabled(workspace_.canReviewImages());
    propose_->setEnabled(workspace_.canPropose());
    region_->setEnabled(workspace_.canSelectRegion());
    splitRuns_->setEnabled(workspace_.canSplitRuns());
    // The last three tools serve untagged documents only.
    const bool untagged = workspace_.showsUntaggedTools();
    for (QPushButton* tool : {propose_, region_, splitRuns_})
        tool->setVisible(untagged);
}

void StructureElementColumn::followSelection() {
    const std::optional<std::size_t> row = workspace_.selectedRow();
    following_ = true;
    if (!row) {
        list_->selectionModel()->clearSelection();
    } else {
        list_->selectionModel()->setCurrentIndex(rows_->index(static_cast<int>(*row)),
                                                 QItemSelectionModel::ClearAndSelect);
    }
    following_ = false;
}

void StructureElementColumn::scrollToSelection() {
    if (const std::optional<std::size_t> row = workspace_.selectedRow())
        list_->scrollTo(rows_->index(static_cast<int>(*row)));
}

void StructureElementColumn::listSelectionChanged() {
    if (following_)
        return;
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    workspace_.setSelected(
        chosen.first().data(StructureElementListModel::idRole).toString().toStdString());
}

} // namespace pelorin
