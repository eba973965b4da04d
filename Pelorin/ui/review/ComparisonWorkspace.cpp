#include "Pelorin/ui/review/ComparisonWorkspace.h"

#include "Pelorin/model/review/ComparisonWorkspaceModel.h"
#include "Pelorin/model/shell/SharedPoolExecutor.h"
#include "Pelorin/ui/review/ComparisonPreviewImage.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/NamedSymbol.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/evidence/VisualComparison.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/AppearancePageSource.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin {

namespace {

using Model = ComparisonWorkspaceModel;

constexpr int comparisonMargin = 24;
constexpr int comparisonSpacing = 12;
constexpr int modePickerWidth = 320;
constexpr int pagePickerWidth = 150;

QString comparisonText(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QIcon verdictSymbol(Model::Verdict verdict) {
    if (verdict == Model::Verdict::identical)
        return namedSymbol("checkmark.circle", Brand::success);
    return namedSymbol("doc.text.magnifyingglass", Brand::accent);
}

QToolButton* pageStepButton(const QString& name, const QString& icon, QStyle::StandardPixmap other,
                            QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(name);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setIcon(symbol(icon, other));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

CanvasContent canvasContent(const LocalProject& project, std::optional<SharedBytes> data,
                            std::string identity, int page) {
    return {
        std::move(data), std::move(identity), project.id, page, std::to_string(page), nullptr, {}};
}

Executor& sharedPool() {
    static SharedPoolExecutor pool;
    return pool;
}

} // namespace

ComparisonWorkspace::ComparisonWorkspace(const LocalProject& project, std::function<void()> close,
                                         QWidget* parent)
    : ComparisonWorkspace(std::make_unique<ComparisonWorkspaceModel>(
                              project, std::make_shared<AppearancePageSource>(), sharedPool()),
                          std::move(close), parent) {}

ComparisonWorkspace::ComparisonWorkspace(std::unique_ptr<ComparisonWorkspaceModel> model,
                                         std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("comparison"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SheetHeader(tr("Compare checked output"), QString(),
                                      QStringLiteral("document-preview"), std::move(close), this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(comparisonMargin, 0, comparisonMargin, comparisonMargin);
    body->setSpacing(comparisonSpacing);
    body->addWidget(makeToolbar());
    body->addWidget(makeEvidence());
    content_ = new QStackedWidget(this);
    content_->addWidget(makePages());
    content_->addWidget(makeChanges());
    body->addWidget(content_, 1);
    auto* scope = wrappingLabel(comparisonText(VisualComparison::scope), this);
    scope->setObjectName(QStringLiteral("comparison.scope"));
    TextStyle::secondaryCaption(*scope);
    body->addWidget(scope);
    column->addLayout(body, 1);

    connect(model_.get(), &Model::pageChanged, this, &ComparisonWorkspace::refreshPage);
    connect(model_.get(), &Model::modeChanged, this, &ComparisonWorkspace::refreshMode);
    connect(model_.get(), &Model::previewChanged, this, &ComparisonWorkspace::refreshPreview);
    // Each canvas reports the page it shows; the other follows through the shared page.
    for (PDFCanvasState* state : {&original_, &output_})
        connect(state, &PDFCanvasState::currentPageChanged, this,
                [this, state] { model_->setPage(state->currentPage()); });
    refreshPage();
    refreshMode();
    refreshPreview();
}

ComparisonWorkspace::~ComparisonWorkspace() = default;

QWidget* ComparisonWorkspace::makeToolbar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(makeModePicker(), 0, Qt::AlignVCenter);
    row->addStretch(1);

    previous_ = pageStepButton(tr("Previous page"), QStringLiteral("go-previous"),
                               QStyle::SP_ArrowLeft, bar);
    previous_->setObjectName(QStringLiteral("comparison.previous"));
    connect(previous_, &QToolButton::clicked, model_.get(), &Model::goToPrevious);
    row->addWidget(previous_, 0, Qt::AlignVCenter);

    pagePicker_ = new QComboBox(bar);
    pagePicker_->setObjectName(QStringLiteral("comparison.page"));
    pagePicker_->setAccessibleName(tr("Page"));
    pagePicker_->setFixedWidth(pagePickerWidth);
    for (std::int64_t page = 1; page <= model_->pageCount(); ++page)
        pagePicker_->addItem(tr("Page %1").arg(page), static_cast<int>(page));
    connect(pagePicker_, &QComboBox::activated, this,
            [this](int index) { model_->setPage(pagePicker_->itemData(index).toInt()); });
    row->addWidget(pagePicker_, 0, Qt::AlignVCenter);

    next_ = pageStepButton(tr("Next page"), QStringLiteral("go-next"), QStyle::SP_ArrowRight, bar);
    next_->setObjectName(QStringLiteral("comparison.next"));
    connect(next_, &QToolButton::clicked, model_.get(), &Model::goToNext);
    row->addWidget(next_, 0, Qt::AlignVCenter);

    auto* fit = new QPushButton(tr("Fit pages"), bar);
    fit->setObjectName(QStringLiteral("comparison.fit"));
    fit->setAutoDefault(false);
    connect(fit, &QPushButton::clicked, this, &ComparisonWorkspace::fitPages);
    row->addWidget(fit, 0, Qt::AlignVCenter);
    return bar;
}

QWidget* ComparisonWorkspace::makeModePicker() {
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("comparison.view"));
    picker->setAccessibleName(tr("View"));
    readAsSegmentedPicker(*picker);
    picker->setFixedWidth(modePickerWidth);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The model keeps one segment checked. No button group joins them: a group lets Tab reach
    // only the segment focused last, and every segment must be reachable.
    const std::pair<Model::Mode, QString> choices[] = {
        {Model::Mode::pages, tr("Side by side")}, {Model::Mode::changes, tr("Highlight changes")}};
    for (const auto& [mode, title] : choices) {
        auto* segment = new QToolButton(picker);
        segment->setText(title);
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::StrongFocus);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AccentStyle::apply(*segment);
        connect(segment, &QToolButton::clicked, this, [this, chosen = mode] {
            model_->setMode(chosen);
            refreshMode();
        });
        modes_[static_cast<std::size_t>(mode)] = segment;
        row->addWidget(segment);
    }
    return picker;
}

QWidget* ComparisonWorkspace::makeEvidence() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("comparison.evidence"));
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    const std::optional<Model::EvidenceLabel> label = model_->evidenceLabel();
    if (!label) {
        auto* missing = wrappingLabel(comparisonText(Model::noComparison), panel);
        missing->setObjectName(QStringLiteral("comparison.noComparison"));
        TextStyle::secondary(*missing);
        stack->addWidget(missing);
        return panel;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new SymbolLabel(verdictSymbol(label->verdict), 18, panel));
    auto* verdict = new QLabel(comparisonText(label->text), panel);
    verdict->setObjectName(QStringLiteral("comparison.verdict"));
    verdict->setFont(TextStyle::headline(verdict->font()));
    row->addWidget(verdict, 1);
    stack->addLayout(row);

    pageLine_ = wrappingLabel(QString(), panel);
    pageLine_->setObjectName(QStringLiteral("comparison.pageLine"));
    pageLine_->setFont(TextStyle::callout(pageLine_->font()));
    TextStyle::secondary(*pageLine_);
    stack->addWidget(pageLine_);

    const std::vector<std::int64_t> changed = model_->changedPages();
    if (!changed.empty()) {
        changedPages_ = new QToolButton(panel);
        changedPages_->setObjectName(QStringLiteral("comparison.changedPages"));
        changedPages_->setText(tr("Go to changed page"));
        changedPages_->setAccessibleName(tr("Go to changed page"));
        changedPages_->setPopupMode(QToolButton::InstantPopup);
        changedPages_->setFocusPolicy(Qt::StrongFocus);
        auto* menu = new QMenu(changedPages_);
        for (const std::int64_t page : changed) {
            menu->addAction(tr("Page %1").arg(page), this,
                            [this, page] { model_->setPage(static_cast<int>(page)); });
        }
        changedPages_->setMenu(menu);
        // The style draws the menu arrow in the button's corner: room for it beside the text.
        changedPages_->setMinimumWidth(
            changedPages_->sizeHint().width() +
            2 * changedPages_->style()->pixelMetric(QStyle::PM_MenuButtonIndicator));
        stack->addWidget(changedPages_, 0, Qt::AlignLeft);
    }
    return panel;
}

QWidget* ComparisonWorkspace::makePages() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("comparison.pages"));
    split->setChildrenCollapsible(false);
    split->addWidget(makeCanvasColumn(tr("Original"), original_, originalCanvas_));
    split->addWidget(makeCanvasColumn(tr("Checked output"), output_, outputCanvas_));
    split->setSizes({1, 1});
    return split;
}

QWidget* ComparisonWorkspace::makeCanvasColumn(const QString& heading, PDFCanvasState& state,
                                               PDFCanvas*& canvas) {
    auto* column = new QWidget(this);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto* title = new HeadingLabel(heading, column);
    title->setFont(TextStyle::headline(title->font()));
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    canvas = new PDFCanvas(state, column);
    canvas->setMinimumSize(160, 160);
    stack->addWidget(canvas, 1);
    return column;
}

QWidget* ComparisonWorkspace::makeChanges() {
    auto* changes = new QWidget(this);
    auto* stack = new QVBoxLayout(changes);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    previewArea_ = new QStackedWidget(changes);
    previewArea_->setObjectName(QStringLiteral("comparison.preview"));
    previewArea_->addWidget(makeRendering());
    previewImage_ = new ComparisonPreviewImage(previewArea_);
    previewImage_->setObjectName(QStringLiteral("comparison.previewImage"));
    previewImage_->setAccessibleName(tr("Difference preview. Magenta marks changed pixels; "
                                        "remaining content is shown in gray."));
    previewArea_->addWidget(previewImage_);
    previewArea_->addWidget(makeUnavailable());
    stack->addWidget(previewArea_, 1);
    auto* caption = wrappingLabel(tr("Magenta marks changed pixels. Color and form edits can "
                                     "produce intentional changes."),
                                  changes);
    TextStyle::secondaryCaption(*caption);
    stack->addWidget(caption);
    return changes;
}

QWidget* ComparisonWorkspace::makeRendering() {
    auto* rendering = new QWidget(previewArea_);
    auto* stack = new QVBoxLayout(rendering);
    stack->addStretch(1);
    auto* progress = new QProgressBar(rendering);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(240);
    const QString title = tr("Rendering local comparison…");
    progress->setAccessibleName(title);
    stack->addWidget(progress, 0, Qt::AlignHCenter);
    auto* label = new QLabel(title, rendering);
    TextStyle::secondary(*label);
    stack->addWidget(label, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return rendering;
}

QWidget* ComparisonWorkspace::makeUnavailable() {
    auto* unavailable = new QWidget(previewArea_);
    auto* stack = new QVBoxLayout(unavailable);
    stack->addStretch(1);
    stack->addWidget(
        new SymbolLabel(namedSymbol("doc.text.magnifyingglass", Brand::muted), 32, unavailable), 0,
        Qt::AlignHCenter);
    auto* title = new QLabel(tr("Preview unavailable"), unavailable);
    title->setFont(TextStyle::headline(title->font()));
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    unavailableDescription_ = wrappingLabel(QString(), unavailable);
    unavailableDescription_->setObjectName(QStringLiteral("comparison.unavailable"));
    unavailableDescription_->setAlignment(Qt::AlignHCenter);
    TextStyle::secondary(*unavailableDescription_);
    stack->addWidget(unavailableDescription_);
    stack->addStretch(1);
    return unavailable;
}

int ComparisonWorkspace::previewPage() const {
    return previewArea_->currentIndex();
}

void ComparisonWorkspace::refreshPage() {
    const LocalProject& project = model_->project();
    const int page = model_->page();
    originalCanvas_->setContent(
        canvasContent(project, project.original, project.inspection->sha256, page));
    outputCanvas_->setContent(
        canvasContent(project, project.candidate,
                      project.evidence ? project.evidence->outputSHA256 : std::string(), page));
    originalCanvas_->setAccessibleName(tr("Original page %1").arg(page));
    outputCanvas_->setAccessibleName(tr("Checked output page %1").arg(page));
    {
        const QSignalBlocker quiet(pagePicker_);
        pagePicker_->setCurrentIndex(pagePicker_->findData(page));
    }
    previous_->setEnabled(model_->canGoToPrevious());
    next_->setEnabled(model_->canGoToNext());
    if (pageLine_) {
        const std::optional<std::string> line = model_->pageLine();
        pageLine_->setText(line ? comparisonText(*line) : QString());
        pageLine_->setVisible(line.has_value());
    }
}

void ComparisonWorkspace::refreshMode() {
    const Model::Mode mode = model_->mode();
    for (std::size_t index = 0; index < modes_.size(); ++index)
        modes_[index]->setChecked(index == static_cast<std::size_t>(mode));
    content_->setCurrentIndex(mode == Model::Mode::pages ? 0 : 1);
}

void ComparisonWorkspace::refreshPreview() {
    QImage picture;
    if (model_->previewState() == Model::PreviewState::picture) {
        const Bytes& bytes = *model_->preview();
        picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
    }
    previewImage_->setImage(picture);
    if (model_->rendering())
        previewArea_->setCurrentIndex(0);
    else if (!picture.isNull())
        previewArea_->setCurrentIndex(1);
    else
        previewArea_->setCurrentIndex(2);
    unavailableDescription_->setText(comparisonText(model_->unavailableDescription()));
}

void ComparisonWorkspace::fitPages() {
    for (PDFCanvasState* state : {&original_, &output_}) {
        if (CanvasView* view = state->view())
            view->setAutoScales(true);
    }
}

} // namespace pelorin
