#include "Pelorin/ui/panels/DocumentSidebar.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/panels/StructureRowDelegate.h"
#include "Pelorin/ui/panels/StructureRowFilter.h"
#include "Pelorin/ui/panels/StructureRowModel.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DisclosureGroup.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/symbols/NamedSymbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/guidance/FixQueue.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {
namespace {

constexpr const char* structureSection = "Structure";
constexpr const char* checksSection = "Checks";
// The lines of a failed rule's places shown before its box scrolls.
constexpr int maximumPlaceLines = 8;
constexpr int sidebarMargin = 8;

QString sidebarText(const std::string& value) {
    return QString::fromStdString(value);
}

QLabel* secondaryLine(const QString& value, QWidget* parent) {
    QLabel* label = wrappingLabel(value, parent);
    TextStyle::secondaryCaption(*label);
    return label;
}

std::optional<BrandColor> brandOf(SidebarPresentation::Tone tone) {
    switch (tone) {
    case SidebarPresentation::Tone::success:
        return Brand::success;
    case SidebarPresentation::Tone::warning:
        return Brand::warning;
    case SidebarPresentation::Tone::secondary:
        return Brand::muted;
    case SidebarPresentation::Tone::primary:
        break;
    }
    return std::nullopt;
}

// The parts of the presentation the Checks section draws, without what only enables buttons.
bool sameChecks(const SidebarPresentation& a, const SidebarPresentation& b) {
    return a.summary == b.summary && a.documentChecks == b.documentChecks &&
           a.advisories == b.advisories && a.independentFindings == b.independentFindings;
}

} // namespace

DocumentSidebar::DocumentSidebar(DocumentModel& editor, std::optional<LocalProject> project,
                                 QWidget* parent)
    : QWidget(parent), editor_(editor), project_(std::move(project)) {
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(tr("Document sidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, sidebarMargin, 0, 0);
    layout->setSpacing(sidebarMargin);
    layout->addWidget(makeSwitch());
    pages_ = new QStackedWidget(this);
    pages_->addWidget(makeStructure());
    pages_->addWidget(makeChecks());
    layout->addWidget(pages_, 1);

    connect(&editor_, &DocumentModel::sidebarSectionChanged, this,
            &DocumentSidebar::refreshSection);
    connect(&editor_, &DocumentModel::selectedNodeChanged, this,
            &DocumentSidebar::selectedNodeChanged);
    for (auto changed : {&DocumentModel::busyChanged, &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, changed, this, &DocumentSidebar::refresh);
    connect(&editor_, &DocumentModel::advisoryReportChanged, this, &DocumentSidebar::refresh);
    connect(&editor_, &DocumentModel::advisoryStatusChanged, this, &DocumentSidebar::refresh);
    // The advisory findings depend on the plain-language setting; the sidebar never reads it.
    connect(&editor_, &DocumentModel::advisorySettingChanged, this, &DocumentSidebar::refresh);
    refreshSection();
    refresh();
}

DocumentSidebar::~DocumentSidebar() = default;

void DocumentSidebar::setProject(std::optional<LocalProject> project) {
    project_ = std::move(project);
    refresh();
}

QString DocumentSidebar::search() const {
    return search_->text();
}

void DocumentSidebar::focusFirstControl() {
    QAbstractButton* chosen = sections_->checkedButton();
    (chosen ? chosen : sections_->button(0))->setFocus(Qt::OtherFocusReason);
}

QSize DocumentSidebar::sizeHint() const {
    return {idealWidth, QWidget::sizeHint().height()};
}

QWidget* DocumentSidebar::makeSwitch() {
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("sidebar.section"));
    picker->setAccessibleName(tr("Sidebar"));
    readAsSegmentedPicker(*picker);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(sidebarMargin, 0, sidebarMargin, 0);
    row->setSpacing(0);
    sections_ = new QButtonGroup(picker);
    sections_->setExclusive(true);
    const std::pair<const char*, QString> segments[] = {{structureSection, tr("Structure")},
                                                        {checksSection, tr("Checks")}};
    int id = 0;
    for (const auto& [value, title] : segments) {
        auto* segment = new QToolButton(picker);
        segment->setObjectName(QStringLiteral("sidebar.section.%1").arg(QLatin1String(value)));
        segment->setText(title);
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::StrongFocus);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AccentStyle::apply(*segment);
        sections_->addButton(segment, id++);
        row->addWidget(segment);
    }
    // Toggled, not clicked: assistive technology toggles a segment without clicking it.
    connect(sections_, &QButtonGroup::idToggled, this, [this](int chosen, bool checked) {
        if (checked)
            editor_.setSidebarSection(chosen == 0 ? structureSection : checksSection);
    });
    return picker;
}

QWidget* DocumentSidebar::makeStructure() {
    auto* page = new QWidget(this);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, sidebarMargin);
    stack->setSpacing(sidebarMargin);

    search_ = new QLineEdit(page);
    search_->setObjectName(QStringLiteral("structure.search"));
    search_->setPlaceholderText(tr("Find a tag"));
    search_->setAccessibleName(tr("Find a tag"));
    search_->addAction(namedSymbol("magnifyingglass", Brand::muted), QLineEdit::LeadingPosition);
    clear_ = search_->addAction(namedSymbol("xmark.circle.fill", Brand::muted),
                                QLineEdit::TrailingPosition);
    clear_->setText(tr("Clear tag search"));
    clear_->setToolTip(tr("Clear tag search"));
    clear_->setObjectName(QStringLiteral("structure.search.clear"));
    clear_->setVisible(false);
    // The line edit draws its actions as buttons that Tab skips; this one must be reachable.
    for (auto* button : search_->findChildren<QToolButton*>())
        if (button->defaultAction() == clear_) {
            button->setFocusPolicy(Qt::TabFocus);
            button->setAccessibleName(clear_->text());
        }
    connect(clear_, &QAction::triggered, search_, &QLineEdit::clear);
    connect(search_, &QLineEdit::textChanged, this, &DocumentSidebar::searchEdited);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(sidebarMargin, 0, sidebarMargin, 0);
    searchRow->addWidget(search_);
    stack->addLayout(searchRow);

    tags_ = new QStackedWidget(page);
    tags_->addWidget(makeEmptyState());
    auto* listPart = new QWidget(tags_);
    auto* listStack = new QVBoxLayout(listPart);
    listStack->setContentsMargins(0, 0, 0, 0);
    listStack->setSpacing(4);
    header_ = new QLabel(listPart);
    header_->setObjectName(QStringLiteral("structure.header"));
    header_->setContentsMargins(sidebarMargin, 0, sidebarMargin, 0);
    // "2775 draft elements, not yet in the PDF" is wider than the narrowest sidebar.
    header_->setWordWrap(true);
    TextStyle::secondaryCaption(*header_);
    listStack->addWidget(header_);
    rows_ = new StructureRowModel(this);
    filter_ = new StructureRowFilter(*rows_, this);
    list_ = new QListView(listPart);
    list_->setObjectName(QStringLiteral("structure.list"));
    list_->setAccessibleName(tr("Tags"));
    list_->setModel(filter_);
    list_->setItemDelegate(new StructureRowDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listStack->addWidget(list_, 1);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DocumentSidebar::listSelectionChanged);
    tags_->addWidget(listPart);
    stack->addWidget(tags_, 1);

    structureButton_ = new QPushButton(page);
    structureButton_->setObjectName(QStringLiteral("structure.open"));
    connect(structureButton_, &QPushButton::clicked, this,
            [this] { editor_.setShowStructure(true); });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(sidebarMargin, 0, sidebarMargin, 0);
    buttonRow->addWidget(structureButton_);
    stack->addLayout(buttonRow);
    return page;
}

QWidget* DocumentSidebar::makeEmptyState() {
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("structure.empty"));
    auto* stack = new QVBoxLayout(empty);
    stack->setContentsMargins(2 * sidebarMargin, 2 * sidebarMargin, 2 * sidebarMargin,
                              2 * sidebarMargin);
    stack->addStretch(1);
    stack->addWidget(new SymbolLabel(namedSymbol("list.bullet.rectangle", Brand::muted), 32, empty),
                     0, Qt::AlignHCenter);
    auto* title = new QLabel(sidebarText(std::string(SidebarPresentation::emptyTitle)), empty);
    title->setFont(TextStyle::headline(title->font()));
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    emptyDescription_ = secondaryLine(QString(), empty);
    emptyDescription_->setObjectName(QStringLiteral("structure.empty.description"));
    emptyDescription_->setAlignment(Qt::AlignHCenter);
    stack->addWidget(emptyDescription_);
    stack->addStretch(1);
    return empty;
}

QWidget* DocumentSidebar::makeChecks() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("checks"));
    holdsControls(*scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checks_ = new QWidget;
    new QVBoxLayout(checks_);
    scroll->setWidget(checks_);
    return scroll;
}

void DocumentSidebar::refresh() {
    if (!project_) {
        shown_.reset();
        rows_->setRows({}, PDFEdits());
        refreshChecks(true);
        return;
    }
    const SidebarPresentation next = SidebarPresentation::of(
        *project_, editor_.structureRows(), editor_.advisoryFindings(), editor_.failedRulePages(),
        editor_.busy(), editor_.agentControlEnabled());
    const bool checksChanged = !shown_ || !sameChecks(*shown_, next);
    shown_ = next;
    refreshStructure();
    refreshChecks(checksChanged);
    refreshEnabled();
}

void DocumentSidebar::refreshSection() {
    const bool structure = editor_.sidebarSection() == structureSection;
    sections_->button(structure ? 0 : 1)->setChecked(true);
    pages_->setCurrentIndex(structure ? 0 : 1);
}

void DocumentSidebar::refreshStructure() {
    {
        const QSignalBlocker quiet(list_->selectionModel());
        following_ = true;
        rows_->setRows(editor_.structureRows(), project_->edits);
        following_ = false;
    }
    tags_->setCurrentIndex(shown_->emptyState ? 0 : 1);
    emptyDescription_->setText(sidebarText(shown_->emptyState.value_or(std::string())));
    header_->setText(sidebarText(shown_->header));
    structureButton_->setText(sidebarText(shown_->structureButton));
    showSelectionInList();
}

void DocumentSidebar::refreshEnabled() {
    const bool enabled = shown_ && shown_->actionsEnabled;
    structureButton_->setEnabled(enabled);
    for (QPushButton* button : toolsButtons_)
        button->setEnabled(enabled);
}

void DocumentSidebar::refreshChecks(bool force) {
    if (!force)
        return;
    toolsButtons_.clear();
    auto* layout = static_cast<QVBoxLayout*>(checks_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (shown_)
        fillChecks(*layout);
    layout->addStretch(1);
}

void DocumentSidebar::addSectionTitle(QVBoxLayout& into, const QString& title) {
    auto* label = new QLabel(title, checks_);
    label->setFont(TextStyle::headline(label->font()));
    label->setContentsMargins(0, sidebarMargin, 0, 0);
    into.addWidget(label);
}

QPushButton* DocumentSidebar::toolsButton(const std::string& id, FixTool tool, QWidget* parent) {
    auto* button =
        new QPushButton(sidebarText(std::string(SidebarPresentation::openToolsTitle)), parent);
    button->setObjectName(QStringLiteral("checks.tools.%1").arg(sidebarText(id)));
    button->setEnabled(shown_->actionsEnabled);
    connect(button, &QPushButton::clicked, this,
            [this, tool = std::move(tool)] { editor_.open(tool); });
    toolsButtons_.push_back(button);
    return button;
}

void DocumentSidebar::fillChecks(QVBoxLayout& into) {
    into.setContentsMargins(sidebarMargin + 4, 0, sidebarMargin + 4, sidebarMargin);
    into.setSpacing(6);
    const bool dark = Brand::isDark(palette());

    const SidebarPresentation::Summary& summary = shown_->summary;
    auto* summaryBox = new QWidget(checks_);
    summaryBox->setObjectName(QStringLiteral("checks.summary"));
    auto* summaryStack = new QVBoxLayout(summaryBox);
    summaryStack->setContentsMargins(0, 0, 0, 0);
    summaryStack->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(
        new SymbolLabel(namedSymbol(summary.symbol, brandOf(summary.tone)), 16, summaryBox), 0,
        Qt::AlignTop);
    QLabel* title = wrappingLabel(sidebarText(summary.title), summaryBox);
    title->setObjectName(QStringLiteral("checks.summary.title"));
    title->setFont(TextStyle::headline(title->font()));
    if (const std::optional<BrandColor> tone = brandOf(summary.tone)) {
        QPalette tinted = title->palette();
        tinted.setColor(QPalette::WindowText, tone->in(dark));
        title->setPalette(tinted);
    }
    titleRow->addWidget(title, 1);
    summaryStack->addLayout(titleRow);
    for (const std::string& line : summary.lines)
        summaryStack->addWidget(secondaryLine(sidebarText(line), summaryBox));
    into.addWidget(summaryBox);

    const auto remember = [this](DisclosureGroup* group, const std::string& key) {
        group->setExpanded(expanded_.contains(key));
        connect(group, &DisclosureGroup::expandedChanged, this, [this, key](bool open) {
            if (open)
                expanded_.insert(key);
            else
                expanded_.erase(key);
        });
    };

    addSectionTitle(into, tr("Document checks"));
    for (const SidebarPresentation::CheckRow& row : shown_->documentChecks) {
        auto* group = new DisclosureGroup(sidebarText(row.title), sidebarText(row.status),
                                          namedSymbol(row.symbol, brandOf(row.tone)), checks_);
        group->setObjectName(QStringLiteral("checks.document.%1").arg(sidebarText(row.id)));
        group->content().addWidget(secondaryLine(sidebarText(row.detail), group));
        if (row.offersTools)
            group->content().addWidget(toolsButton(row.id, FixQueue::toolForCheck(row.id), group),
                                       0, Qt::AlignLeft);
        remember(group, "document:" + row.id);
        into.addWidget(group);
    }

    addSectionTitle(into, tr("Advisory checks"));
    for (const SidebarPresentation::AdvisoryRow& row : shown_->advisories) {
        auto* group = new DisclosureGroup(sidebarText(row.title), sidebarText(row.state),
                                          std::nullopt, checks_);
        group->setObjectName(QStringLiteral("checks.advisory.%1").arg(sidebarText(row.id)));
        group->content().addWidget(secondaryLine(sidebarText(row.detail), group));
        if (row.offersTools)
            group->content().addWidget(toolsButton(row.id, FixQueue::toolForCheck(row.id), group),
                                       0, Qt::AlignLeft);
        remember(group, "advisory:" + row.id);
        into.addWidget(group);
    }

    if (shown_->independentFindings.empty())
        return;
    addSectionTitle(into, tr("Independent findings"));
    const QFont fixed = TextStyle::caption(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const SidebarPresentation::RuleRow& row : shown_->independentFindings) {
        auto* group = new DisclosureGroup(sidebarText(row.label), QString(), std::nullopt, checks_);
        group->setObjectName(QStringLiteral("checks.rule.%1").arg(sidebarText(row.id)));
        // The clause alone says nothing by ear: a screen reader hears the rule's description with
        // it while the row is collapsed, as a sighted person reads it once it is expanded.
        group->toggle().setAccessibleDescription(sidebarText(row.description));
        // A rule may be found at hundreds of places: its lines are made once it is expanded.
        group->setContentMaker([this, group, row, fixed](QVBoxLayout& content) {
            content.addWidget(secondaryLine(sidebarText(row.description), group));
            if (row.tool)
                content.addWidget(toolsButton(row.id, *row.tool, group), 0, Qt::AlignLeft);
            // The places in one read-only text box, a line each, that lays out only the lines
            // in view: a label per place, each wrapped apart, would take the GUI thread a
            // tenth of a second or more to lay out for a few hundred places.
            if (!row.contexts.empty()) {
                QStringList lines;
                lines.reserve(static_cast<qsizetype>(row.contexts.size()));
                for (const std::string& context : row.contexts)
                    lines << sidebarText(context);
                auto* places = new QPlainTextEdit(group);
                places->setObjectName(QStringLiteral("checks.rule.places"));
                places->setAccessibleName(tr("Places where this rule failed"));
                places->setReadOnly(true);
                places->setTabChangesFocus(true);
                places->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                Qt::TextSelectableByKeyboard);
                places->setFont(fixed);
                places->setPlainText(lines.join(QLatin1Char('\n')));
                const int shown = std::min(static_cast<int>(lines.size()), maximumPlaceLines);
                places->setFixedHeight(QFontMetrics(fixed).lineSpacing() * (shown + 1) +
                                       2 * places->frameWidth());
                content.addWidget(places);
            }
            for (const std::int64_t page : row.pages) {
                auto* button =
                    new QPushButton(sidebarText(SidebarPresentation::pageButton(page)), group);
                connect(button, &QPushButton::clicked, this,
                        [this, page] { showCheckedPage(page); });
                content.addWidget(button, 0, Qt::AlignLeft);
            }
        });
        remember(group, "rule:" + row.id);
        into.addWidget(group);
    }
}

void DocumentSidebar::showCheckedPage(std::int64_t page) {
    editor_.setShowCandidate(true);
    editor_.setSelectedNode(std::nullopt);
    editor_.setSelectedPage(page);
}

void DocumentSidebar::searchEdited(const QString& value) {
    clear_->setVisible(!value.isEmpty());
    {
        const QSignalBlocker quiet(list_->selectionModel());
        following_ = true;
        filter_->setSearch(value);
        following_ = false;
    }
    showSelectionInList();
}

void DocumentSidebar::selectedNodeChanged() {
    showSelectionInList();
    const std::optional<std::string>& selected = editor_.selectedNode();
    if (!selected || pages_->currentIndex() != 0 || tags_->currentIndex() != 1)
        return;
    if (!SidebarPresentation::keepsSearch(search_->text(), editor_.selectedRow()))
        search_->clear();
    // The list lays out the change first; then the smallest scroll brings the row into view.
    QTimer::singleShot(0, this, [this, id = *selected] {
        const int row = rows_->rowOf(id);
        if (row < 0)
            return;
        const QModelIndex shown = filter_->mapFromSource(rows_->index(row));
        if (shown.isValid())
            list_->scrollTo(shown, QAbstractItemView::EnsureVisible);
    });
}

void DocumentSidebar::showSelectionInList() {
    const std::optional<std::string>& selected = editor_.selectedNode();
    const int row = selected ? rows_->rowOf(*selected) : -1;
    const QModelIndex shown = row < 0 ? QModelIndex() : filter_->mapFromSource(rows_->index(row));
    QItemSelectionModel* selection = list_->selectionModel();
    if (shown.isValid() ? selection->isSelected(shown) && selection->selectedIndexes().size() == 1
                        : !selection->hasSelection())
        return;
    following_ = true;
    if (shown.isValid())
        selection->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
    following_ = false;
}

void DocumentSidebar::listSelectionChanged() {
    if (following_)
        return;
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    editor_.setSelectedNode(
        chosen.first().data(StructureRowModel::idRole).toString().toStdString());
}

void DocumentSidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (!checks_)
        return;
    // The brand colours of the Checks section follow the appearance.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        refreshChecks(true);
}

} // namespace pelorin
