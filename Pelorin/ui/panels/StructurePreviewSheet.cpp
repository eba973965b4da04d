#include "Pelorin/ui/panels/StructurePreviewSheet.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/panels/StructurePreviewLoader.h"
#include "Pelorin/model/panels/StructurePreviewPresentation.h"
#include "Pelorin/ui/panels/StructurePreviewDelegate.h"
#include "Pelorin/ui/panels/StructurePreviewRowModel.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/NamedSymbol.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/structure/StructurePreview.h"

#include <QHBoxLayout>
#include <QListView>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

namespace Texts = StructurePreviewPresentation;

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QLabel* wrapping(const QString& value, QWidget* parent) {
    QLabel* label = wrappingLabel(value, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

StructurePreviewSheet::StructurePreviewSheet(DocumentModel& editor, std::function<void()> close,
                                             QWidget* parent)
    : QWidget(parent), editor_(editor), loader_(std::make_unique<StructurePreviewLoader>()) {
    setObjectName(QStringLiteral("structure-preview"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SheetHeader(tr(Texts::title), tr(Texts::subtitle),
                                      QStringLiteral("format-list-ordered"), std::move(close),
                                      this));
    column->addWidget(makeInformation());
    column->addWidget(divider(this));

    content_ = new QStackedWidget(this);
    content_->addWidget(makeEmptyState());
    rows_ = new StructurePreviewRowModel(this);
    list_ = new QListView(content_);
    list_->setObjectName(QStringLiteral("structure-preview.list"));
    list_->setModel(rows_);
    list_->setItemDelegate(new StructurePreviewDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setResizeMode(QListView::Adjust);
    // Every row is measured for its height; a long document is laid out a batch at a time.
    list_->setLayoutMode(QListView::Batched);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    content_->addWidget(list_);
    column->addWidget(content_, 1);

    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StructurePreviewSheet::listSelectionChanged);
    connect(&editor_, &DocumentModel::projectChanged, this, &StructurePreviewSheet::projectChanged);
    connect(&editor_, &DocumentModel::selectedNodeChanged, this,
            &StructurePreviewSheet::showSelection);
    projectChanged();
}

StructurePreviewSheet::~StructurePreviewSheet() = default;

QWidget* StructurePreviewSheet::makeInformation() {
    auto* block = new QWidget(this);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(22, 12, 22, 12);
    stack->setSpacing(6);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(8);
    caption->addWidget(new SymbolLabel(symbol(QStringLiteral("dialog-information"),
                                              QStyle::SP_MessageBoxInformation),
                                       16, block),
                       0, Qt::AlignTop);
    auto* label = wrapping(text(StructurePreview::label), block);
    label->setObjectName(QStringLiteral("structure-preview.label"));
    caption->addWidget(label, 1);
    stack->addLayout(caption);
    summary_ = wrapping(QString(), block);
    summary_->setObjectName(QStringLiteral("structure-preview.summary"));
    TextStyle::secondaryCaption(*summary_);
    stack->addWidget(summary_);
    return block;
}

QWidget* StructurePreviewSheet::makeEmptyState() {
    auto* empty = new QWidget(content_);
    empty->setObjectName(QStringLiteral("structure-preview.empty"));
    auto* stack = new QVBoxLayout(empty);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->addStretch(1);
    stack->addWidget(new SymbolLabel(namedSymbol("list.bullet.rectangle", Brand::muted), 32, empty),
                     0, Qt::AlignHCenter);
    auto* title = new QLabel(tr(Texts::emptyTitle), empty);
    title->setFont(TextStyle::headline(title->font()));
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    auto* description = wrapping(tr(Texts::emptyDescription), empty);
    description->setAlignment(Qt::AlignHCenter);
    TextStyle::secondary(*description);
    stack->addWidget(description);
    stack->addStretch(1);
    return empty;
}

bool StructurePreviewSheet::showsEmptyState() const {
    return content_->currentIndex() == 0;
}

void StructurePreviewSheet::projectChanged() {
    const std::optional<LocalProject>& project = editor_.project();
    if (loader_->follow(project)) {
        {
            // New rows carry no choice of the person's; the selection follows the model below.
            const QSignalBlocker quiet(list_->selectionModel());
            rows_->setRows(loader_->rows());
        }
        list_->setAccessibleName(text(Texts::listName(loader_->rows().size())));
        content_->setCurrentIndex(loader_->rows().empty() ? 0 : 1);
        showSelection();
    }
    // The title and language are read from the project as it stands now.
    summary_->setText(text(Texts::summary(project, loader_->rows())));
}

void StructurePreviewSheet::showSelection() {
    const std::optional<std::string>& selected = editor_.selectedNode();
    const int row = selected ? rows_->rowOf(*selected) : -1;
    following_ = true;
    if (row < 0) {
        list_->selectionModel()->clearSelection();
    } else {
        const QModelIndex shown = rows_->index(row);
        list_->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(shown);
    }
    following_ = false;
}

void StructurePreviewSheet::listSelectionChanged() {
    if (following_)
        return;
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    editor_.setSelectedNode(
        chosen.first().data(StructurePreviewRowModel::idRole).toString().toStdString());
}

} // namespace pelorin
