#include "Pelorin/ui/structure/RegionWorkspace.h"

#include "Pelorin/model/shell/CoordinateText.h"
#include "Pelorin/ui/structure/RegionItemDelegate.h"
#include "Pelorin/ui/structure/RegionItemListModel.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/RegionPage.h"
#include "Pelorin/ui/widgets/rows/WrappedRowList.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "core/pdf/PageTextSource.h"
#include "core/structure/StructureRow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <array>

namespace pelorin {

namespace {

constexpr QSize wantedSize(990, 700);
constexpr int sheetPadding = 22;
constexpr int itemSpacing = 14;
constexpr int pagePaneWidth = 450;
constexpr int controlPaneWidth = 370;
constexpr int controlPadding = 14;
constexpr int itemListHeight = 180;

QString qText(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// The four coordinate fields, in the order of the grid, with their labels.
constexpr std::array<const char*, 4> coordinateLabels{"Left", "Bottom", "Width", "Height"};

double coordinate(const RegionWorkspaceModel& model, std::size_t index) {
    switch (index) {
    case 0:
        return model.x();
    case 1:
        return model.y();
    case 2:
        return model.width();
    default:
        return model.height();
    }
}

void setCoordinate(RegionWorkspaceModel& model, std::size_t index, double value) {
    switch (index) {
    case 0:
        model.setX(value);
        break;
    case 1:
        model.setY(value);
        break;
    case 2:
        model.setWidth(value);
        break;
    default:
        model.setHeight(value);
        break;
    }
}

QLabel* secondaryText(const QString& text, QFont (*font)(QFont), QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font(label->font()));
    TextStyle::secondary(*label);
    return label;
}

RegionWorkspaceModel::CurrentPlan planSource(std::vector<StructureItem> plan,
                                             RegionWorkspaceModel::CurrentPlan currentPlan) {
    if (currentPlan)
        return currentPlan;
    return [plan = std::move(plan)] { return plan; };
}

} // namespace

RegionWorkspace::RegionWorkspace(SharedBytes data, Shared<PDFInspection> inspection,
                                 std::vector<StructureItem> plan, int startPage, CanEdit canEdit,
                                 Apply apply, CurrentPlan currentPlan, QWidget* parent,
                                 CanvasOpener opener)
    : QDialog(parent),
      model_(std::move(inspection), planSource(std::move(plan), std::move(currentPlan)), startPage,
             std::move(canEdit), std::move(apply)),
      data_(std::move(data)), opener_(std::move(opener)) {
    setObjectName(QStringLiteral("sheet.regions"));
    setWindowTitle(tr("Page regions"));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    column->setSpacing(itemSpacing);
    column->addWidget(buildHeader());
    column->addWidget(secondaryText(
        tr("Drag a rectangle or enter page coordinates, then review the selected content. Region "
           "edits act on whole known content items. Split multi-run text in Structure workspace "
           "for finer selection."),
        &TextStyle::callout, content));

    error_ = new QLabel(content);
    announcer_ = std::make_unique<AccessibleAnnouncer>(*error_);
    error_->setObjectName(QStringLiteral("region.error"));
    error_->setWordWrap(true);
    tintDanger(*error_, palette());
    error_->hide();
    column->addWidget(error_);

    auto* split = new QSplitter(Qt::Horizontal, content);
    split->setChildrenCollapsible(false);
    page_ = new RegionPage(data_, split, opener_);
    page_->setObjectName(QStringLiteral("region.page"));
    page_->setMinimumWidth(pagePaneWidth);
    page_->setAccessibleName(tr("Page"));
    page_->setAccessibleDescription(tr("Drag a rectangle to select the content inside it."));
    split->addWidget(page_);
    split->addWidget(buildControls());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    column->addWidget(split, 1);

    page_->setChoose([this](const QRectF& region) { model_.choose(region); });
    connect(page_, &RegionPage::pageTextRead, this,
            [this](int page, const std::shared_ptr<const PageTextSource>& text) {
                model_.pageTextRead(page, text.get());
            });
    connect(&model_, &RegionWorkspaceModel::changed, this, &RegionWorkspace::showModel);
    new FittedSheet(*this, content, wantedSize);
    showModel();
}

RegionWorkspace::~RegionWorkspace() {
    // The list and its rows read the model while they go: they go first.
    delete items_;
    delete rows_;
}

QWidget* RegionWorkspace::buildHeader() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new HeadingLabel(tr("Page regions"), row);
    title->setFont(TextStyle::headline(TextStyle::title3(title->font())));
    layout->addWidget(title);
    layout->addStretch(1);
    auto* done = new QPushButton(tr("Done"), row);
    done->setObjectName(QStringLiteral("region.done"));
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(done);
    return row;
}

QWidget* RegionWorkspace::buildControls() {
    auto* pane = new QWidget(this);
    pane->setFixedWidth(controlPaneWidth);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(controlPadding, controlPadding, controlPadding, controlPadding);
    column->setSpacing(itemSpacing);

    stepper_ = new QSpinBox(pane);
    stepper_->setObjectName(QStringLiteral("region.pageStepper"));
    stepper_->setPrefix(tr("Page "));
    stepper_->setAccessibleName(tr("Page"));
    stepper_->setRange(1, std::max(1, model_.pageCount()));
    connect(stepper_, &QSpinBox::valueChanged, this, [this](int page) { model_.setPage(page); });
    column->addWidget(stepper_, 0, Qt::AlignLeft);

    column->addWidget(buildCoordinates());

    select_ = new QPushButton(tr("Select intersecting content"), pane);
    select_->setObjectName(QStringLiteral("region.select"));
    select_->setAutoDefault(false);
    connect(select_, &QPushButton::clicked, this, [this] { model_.select(); });
    column->addWidget(select_, 0, Qt::AlignLeft);

    status_ = new QLabel(pane);
    status_->setObjectName(QStringLiteral("region.status"));
    TextStyle::secondaryCaption(*status_);
    column->addWidget(status_);

    // A dense page holds tens of thousands of items: only the rows in view are laid out.
    rows_ = new RegionItemListModel(model_, this);
    items_ = new WrappedRowList(pane);
    items_->setObjectName(QStringLiteral("region.items"));
    items_->setAccessibleName(tr("Content on this page"));
    items_->setMinimumHeight(itemListHeight);
    items_->setModel(rows_);
    items_->setItemDelegate(new RegionItemDelegate(items_));
    items_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(items_, 1);

    auto* roleLabel = new QLabel(tr("Role for selection"), pane);
    role_ = new QComboBox(pane);
    role_->setObjectName(QStringLiteral("region.role"));
    role_->setAccessibleName(tr("Role for selection"));
    roleLabel->setBuddy(role_);
    for (const std::string& role : RegionWorkspaceModel::roles())
        role_->addItem(QString::fromStdString(StructureRow::name(role)),
                       QString::fromStdString(role));
    connect(role_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            model_.setRole(role_->itemData(index).toString().toStdString());
    });
    auto* roleRow = new QHBoxLayout;
    roleRow->addWidget(roleLabel);
    roleRow->addWidget(role_, 1);
    column->addLayout(roleRow);

    auto* actions = new QHBoxLayout;
    assign_ = new QPushButton(tr("Assign role"), pane);
    assign_->setObjectName(QStringLiteral("region.assign"));
    group_ = new QPushButton(tr("Group into section"), pane);
    group_->setObjectName(QStringLiteral("region.group"));
    for (QPushButton* button : {assign_, group_}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    connect(assign_, &QPushButton::clicked, this, [this] { model_.commit(false); });
    connect(group_, &QPushButton::clicked, this, [this] { model_.commit(true); });
    column->addLayout(actions);

    column->addWidget(secondaryText(
        tr("Text positions are used only when the page has one exact match. Ambiguous text and "
           "unsupported graphics stay available for manual selection. No content is clipped or "
           "removed."),
        &TextStyle::caption, pane));
    return pane;
}

QWidget* RegionWorkspace::buildCoordinates() {
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(itemSpacing);
    layout->setVerticalSpacing(8);
    for (std::size_t index = 0; index < coordinateLabels.size(); ++index) {
        const QString name = tr(coordinateLabels[index]);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(3);
        auto* label = new QLabel(name, grid);
        label->setFont(TextStyle::caption(label->font()));
        auto* field = new QLineEdit(grid);
        field->setObjectName(QStringLiteral("region.") + name.toLower());
        field->setAccessibleName(tr("Region %1 in PDF points").arg(name.toLower()));
        label->setBuddy(field);
        cell->addWidget(label);
        cell->addWidget(field);
        layout->addLayout(cell, static_cast<int>(index / 2), static_cast<int>(index % 2));
        fields_.push_back(field);
        // Each keystroke that leaves a number sets it; what is shown is put right once the
        // person leaves the field.
        connect(field, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            if (const std::optional<double> value = CoordinateText::parse(text, locale()))
                setCoordinate(model_, index, *value);
        });
        connect(field, &QLineEdit::editingFinished, this, [this, index, field] {
            field->setText(CoordinateText::format(coordinate(model_, index), locale()));
        });
    }
    return grid;
}

void RegionWorkspace::refresh() {
    model_.rereadPlan();
    showModel();
}

void RegionWorkspace::showModel() {
    const bool pages = model_.hasPages();
    {
        const QSignalBlocker quiet(stepper_);
        stepper_->setValue(model_.page());
    }
    stepper_->setEnabled(pages);
    select_->setEnabled(pages);
    for (QLineEdit* field : fields_)
        field->setEnabled(pages);
    page_->setPage(model_.page());
    page_->setRectangle(model_.rectangle());
    page_->setSelected(model_.selectedBounds());
    refreshFields();
    status_->setText(qText(model_.status()));
    rows_->follow();
    {
        const QSignalBlocker quiet(role_);
        role_->setCurrentIndex(role_->findData(QString::fromStdString(model_.role())));
    }
    const bool acts = model_.canCommit();
    assign_->setEnabled(acts);
    group_->setEnabled(acts);
    const std::optional<std::string>& error = model_.error();
    const QString message = error ? qText(*error) : QString();
    error_->setVisible(error.has_value());
    // Spoken when it appears or changes; the announcement also sets the shown text.
    if (message != error_->text()) {
        if (error)
            announcer_->announce(message);
        else
            error_->clear();
    }
}

void RegionWorkspace::refreshFields() {
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        QLineEdit* field = fields_[index];
        const double value = coordinate(model_, index);
        // A field still being typed in keeps its text while it states the model's value.
        if (field->hasFocus() && CoordinateText::parse(field->text(), locale()) == value)
            continue;
        const QString shown = CoordinateText::format(value, locale());
        if (field->text() != shown)
            field->setText(shown);
    }
}

} // namespace pelorin
