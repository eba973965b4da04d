/*
 * Shows the PDF's colour instructions in three columns: a list, an editor for the selected one,
 * and the original page. Input handlers write straight to the workspace and change no other widget
 * themselves. The way back is refresh(), which derives a ColorsModeState from the workspace and
 * copies it into the widgets. Because some Qt setters fire the same signals as a person's input,
 * refresh() blocks those while it writes; otherwise showing a value would send it back as an edit.
 */
#include "Pelorin/ui/colour/ColorsMode.h"

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/model/colour/ColorsModeState.h"
#include "Pelorin/ui/colour/ColorRowModel.h"
#include "Pelorin/ui/colour/ColorSamples.h"
#include "Pelorin/ui/colour/ContrastCheckFrame.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/EmptyStateView.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "core/model/PDFInspection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin {

namespace {

// These indices match the order in which the constructor adds the two pages to the stack.
constexpr int emptyPage = 0;
constexpr int listPage = 1;

// The target picker's choices, in order.
constexpr double targets[] = {4.5, 3, 7};

// The buddy ties the caption to its field, so that a mnemonic in the text would move the focus
// there and accessibility tools can relate the two.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    TextStyle::secondaryCaption(*label);
    return label;
}

} // namespace

ColorsMode::ColorsMode(ColorWorkspaceModel& workspace, PDFCanvasState& canvas, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("colors.all"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    empty_ = new EmptyStateView(QStringLiteral("preferences-desktop-theme"), QString(), QString(),
                                pages_);
    pages_->addWidget(empty_);

    auto* split = new QSplitter(Qt::Horizontal, pages_);
    split->setChildrenCollapsible(false);
    rows_ = new ColorRowModel(this);
    list_ = new QListView(split);
    list_->setObjectName(QStringLiteral("colors.all.list"));
    list_->setAccessibleName(tr("Color instructions"));
    list_->setMinimumWidth(240);
    list_->setIconSize(QSize(24, 24));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is two lines beside a swatch: measured once, not once per instruction.
    list_->setUniformItemSizes(true);
    list_->setModel(rows_);
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // connection to the earlier one would hear nothing.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index has row -1, which becomes a huge number in this cast. The
                // validity test and the range test below both keep it from being used to read the
                // rows.
                const auto row = static_cast<std::size_t>(current.row());
                if (current.isValid() && row < rows_->rows().size())
                    workspace_.setSelected(rows_->rows()[row].id);
            });
    split->addWidget(list_);
    split->addWidget(makeEditor());
    preview_ = new PDFCanvas(canvas, split);
    preview_->setObjectName(QStringLiteral("colors.all.preview"));
    preview_->setAccessibleName(tr("Original page"));
    preview_->setMinimumWidth(290);
    split->addWidget(preview_);
    // Index 2 is the preview, so extra width goes to the page first and the list and editor stay
    // near their starting sizes.
    split->setStretchFactor(2, 1);
    split->setSizes({270, 290, 400});
    pages_->addWidget(split);
    column->addWidget(pages_);
}

// Called once, from the constructor, and creates all the editor fields that refresh() writes to
// without null checks. The handlers are lambdas on this object, so Qt drops them when it is
// destroyed.
QWidget* ColorsMode::makeEditor() {
    editor_ = new QScrollArea(this);
    holdsControls(*editor_);
    editor_->setObjectName(QStringLiteral("colors.all.editor"));
    editor_->setMinimumWidth(260);
    editor_->setWidgetResizable(true);
    // A permanently visible scroll bar keeps the pane's width steady, so wrapped labels do not
    // reflow when the content grows past the visible height.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pane = new QWidget(editor_);
    auto* stack = new QVBoxLayout(pane);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);

    headline_ = detailLabel(pane, false);
    headline_->setFont(TextStyle::headline(font()));
    stack->addWidget(headline_);
    approximation_ = detailLabel(pane, true);
    stack->addWidget(approximation_);
    affects_ = detailLabel(pane, true);
    stack->addWidget(affects_);

    replacement_ = new QLineEdit(pane);
    replacement_->setObjectName(QStringLiteral("color.replacement"));
    replacement_->setAccessibleName(tr("New RGB color"));
    replacement_->setPlaceholderText(tr("New RGB color"));
    // textEdited reports typing but not setText, so the text that refresh() writes does not come
    // back as a new replacement.
    connect(replacement_, &QLineEdit::textEdited, this,
            [this](const QString& text) { workspace_.setReplacement(text.toStdString()); });
    stack->addWidget(fieldLabel(tr("New RGB color"), replacement_, pane));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    swatch_ = new ColorSwatch(44, 8, pane);
    row->addWidget(swatch_);
    row->addWidget(replacement_, 1);
    stack->addLayout(row);

    background_ = new QLineEdit(pane);
    background_->setObjectName(QStringLiteral("color.background"));
    background_->setAccessibleName(tr("Background color for contrast comparison"));
    background_->setPlaceholderText(tr("Background for comparison"));
    connect(background_, &QLineEdit::textEdited, this,
            [this](const QString& text) { workspace_.setBackground(text.toStdString()); });
    stack->addWidget(fieldLabel(tr("Background for comparison"), background_, pane));
    stack->addWidget(background_);

    target_ = new QComboBox(pane);
    target_->setObjectName(QStringLiteral("color.target"));
    target_->setAccessibleName(tr("Target contrast"));
    // The texts must stay in the order of the targets array. They are added before the connection
    // below, because adding the first item selects it and would otherwise overwrite the
    // workspace's target with 4.5.
    target_->addItems(
        {tr("Normal text · 4.5:1"), tr("Large text / graphics · 3:1"), tr("Enhanced text · 7:1")});
    // A combo box reports -1 when nothing is chosen, and the range test drops that. Index 1 stores
    // 3 and index 2 stores 7; a longer targets array needs a wider test here.
    connect(target_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < 3)
            workspace_.setTarget(targets[index]);
    });
    stack->addWidget(fieldLabel(tr("Target contrast"), target_, pane));
    stack->addWidget(target_);

    ratio_ = new QLabel(pane);
    ratio_->setObjectName(QStringLiteral("color.ratio"));
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The ratio is drawn at 2.2 times the widget's point size, so 10 points become 22. The
    // fixed-width digits keep it from shifting sideways as the value changes.
    digits.setPointSizeF(font().pointSizeF() * 2.2);
    ratio_->setFont(digits);
    stack->addWidget(ratio_);
    verdict_ = detailLabel(pane, false);
    stack->addWidget(verdict_);

    matching_ = new QCheckBox(tr("Include matching original colors"), pane);
    matching_->setObjectName(QStringLiteral("color.matching"));
    matching_->setFont(TextStyle::caption(font()));
    // toggled fires for setChecked as well as for a click, which is why refresh() blocks this box
    // before setting it.
    connect(matching_, &QCheckBox::toggled, this,
            [this](bool on) { workspace_.setChangeMatching(on); });
    stack->addWidget(matching_);
    suggest_ = new QPushButton(tr("Suggest accessible color"), pane);
    suggest_->setObjectName(QStringLiteral("color.suggest"));
    suggest_->setAutoDefault(false);
    connect(suggest_, &QPushButton::clicked, this, [this] { workspace_.suggest(); });
    stack->addWidget(suggest_, 0, Qt::AlignLeft);
    count_ = detailLabel(pane, true);
    stack->addWidget(count_);
    QLabel* input = detailLabel(pane, true);
    input->setText(tr("The background here is your input, for graphics and manual checks. "
                      "Contrast issues measures the page itself. Neither resolves the review "
                      "checklist."));
    stack->addWidget(input);
    reset_ = new QPushButton(tr("Reset instruction"), pane);
    reset_->setObjectName(QStringLiteral("color.reset"));
    reset_->setAutoDefault(false);
    connect(reset_, &QPushButton::clicked, this, [this] { workspace_.resetInstruction(); });
    stack->addWidget(reset_, 0, Qt::AlignLeft);
    QLabel* original = detailLabel(pane, true);
    original->setText(tr("Preview shows the original. Save this draft and choose Validate to "
                         "inspect the changed output."));
    stack->addWidget(original);
    stack->addStretch(1);
    editor_->setWidget(pane);
    return editor_;
}

bool ColorsMode::showsList() const {
    return pages_->currentIndex() == listPage;
}

// Copies the workspace's state into the widgets, from the outside in: first which page to show,
// then the list, then whether an editor applies, and last the fields and preview. The early
// returns leave hidden widgets with their old content, which is replaced the next time they are
// shown.
void ColorsMode::refresh() {
    const ColorsModeState state = ColorsModeState::of(workspace_);
    if (state.view != ColorsModeState::View::instructions) {
        pages_->setCurrentIndex(emptyPage);
        empty_->setTexts(QString::fromStdString(state.title),
                         QString::fromStdString(state.description));
        return;
    }
    pages_->setCurrentIndex(listPage);
    {
        // Keeps the row handler from calling setSelected while the rows are replaced and the
        // current row is moved to match the workspace.
        const QSignalBlocker quiet(list_->selectionModel());
        // The instructions change only with the document's inspection.
        const Shared<PDFInspection>& inspection = workspace_.project()->inspection;
        // Rebuilding the rows is skipped while the list still shares its inspection with the
        // project, so edits to a replacement do not reload it. The kept copy in listed_ records
        // where the rows came from.
        if (!listed_ || !listed_->sharesWith(inspection)) {
            listed_ = inspection;
            rows_->setRows(ColorsModeState::rows(workspace_), palette().color(QPalette::Mid));
        }
        // With no selection the lookup is made for an empty id. A negative result goes on to
        // setCurrentIndex even when the list has no current row either.
        const int selected = rows_->rowOf(workspace_.selected().value_or(std::string()));
        if (list_->currentIndex().row() != selected || selected < 0)
            list_->selectionModel()->setCurrentIndex(rows_->index(selected),
                                                     QItemSelectionModel::ClearAndSelect);
    }
    editor_->setVisible(state.editor.has_value());
    preview_->setVisible(state.editor.has_value());
    if (!state.editor)
        return;
    const ColorsModeState::Editor& editor = *state.editor;
    headline_->setText(QString::fromStdString(editor.headline));
    approximation_->setVisible(editor.approximation.has_value());
    approximation_->setText(QString::fromStdString(editor.approximation.value_or(std::string())));
    affects_->setText(QString::fromStdString(editor.affects));
    swatch_->setColor(editor.current);
    const QString current = QString::fromStdString(editor.current);
    // Writing only on a difference matters because setText moves the cursor to the end. With the
    // cursor at 3 in a text of 7 it goes back to 3; if the new text has 2 characters, it is
    // limited to 2.
    if (replacement_->text() != current) {
        // Typing upper-cases the field; the cursor stays where the person left it.
        const int cursor = replacement_->cursorPosition();
        const QSignalBlocker quiet(replacement_);
        replacement_->setText(current);
        replacement_->setCursorPosition(std::min(cursor, static_cast<int>(current.size())));
    }
    // Compared first for the same reason as the replacement: rewriting an equal text would throw
    // the cursor to the end while someone types in the middle.
    if (background_->text().toStdString() != workspace_.background()) {
        const QSignalBlocker quiet(background_);
        background_->setText(QString::fromStdString(workspace_.background()));
    }
    {
        const QSignalBlocker quiet(target_);
        // Exact comparison of doubles works for values that came from this array: 7 is found at
        // index 2. A target that is not in it gives 3, past the last item, and the picker then
        // shows no choice.
        const auto chosen = std::find(std::begin(targets), std::end(targets), workspace_.target());
        target_->setCurrentIndex(static_cast<int>(chosen - std::begin(targets)));
    }
    // Each optional text hides its label when absent and also clears it, so no old ratio remains
    // behind for a later show.
    ratio_->setVisible(editor.ratio.has_value());
    ratio_->setText(QString::fromStdString(editor.ratio.value_or(std::string())));
    verdict_->setVisible(editor.verdict.has_value());
    verdict_->setText(QString::fromStdString(editor.verdict.value_or(std::string())));
    {
        const QSignalBlocker quiet(matching_);
        matching_->setChecked(workspace_.changeMatching());
    }
    suggest_->setEnabled(editor.suggestEnabled);
    count_->setText(QString::fromStdString(editor.count));
    reset_->setEnabled(editor.resetEnabled);

    // Read without a check, here and for the list above, so this relies on the instructions view
    // being reported only while a project is open.
    const std::optional<LocalProject>& project = workspace_.project();
    CanvasContent content;
    // The preview gets the original bytes and an identity from their inspection, not from the
    // draft, so editing a colour changes neither. The selected id and the markers are what vary as
    // the person moves through the list.
    content.data = project->original;
    content.identity = project->inspection->sha256;
    content.projectId = project->id;
    content.page = editor.page;
    content.selectionId = workspace_.selected();
    content.markers = pageMarkers(editor.markers);
    preview_->setContent(content);
}

} // namespace pelorin
