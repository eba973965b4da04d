#include "Pelorin/ui/tools/BookmarkEditor.h"

#include "Pelorin/model/tools/BookmarkDraft.h"
#include "Pelorin/model/tools/NavigationModel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/pickers/ChoiceListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace pelorin {

namespace {

// Draws each bookmark row moved in by its level's indentation.
class BookmarkIndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + index.data(BookmarkEditor::indentRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(BookmarkEditor::indentRole).toInt();
        return size;
    }
};

int bookmarkStepperValue(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

BookmarkEditor::BookmarkEditor(NavigationModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("navigation.bookmarks"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    QLabel* note = wrappingLabel(tr("Rename, nest and reorder bookmarks. Existing targets keep "
                                    "their exact destination unless you choose a replacement "
                                    "page."),
                                 this);
    note->setFont(TextStyle::callout(note->font()));
    TextStyle::secondary(*note);
    column->addWidget(note);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    list_ = new QListWidget(split);
    list_->setObjectName(QStringLiteral("navigation.bookmarks.list"));
    list_->setAccessibleName(tr("Bookmarks"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new BookmarkIndentDelegate(list_));
    // Every row is one line of one font: the list lays out thousands of rows from the size of
    // one instead of shaping every title.
    list_->setUniformItemSizes(true);
    list_->setMinimumSize(220, 260);
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            model_.setSelected(item->data(Qt::UserRole).toString().toStdString());
    });
    split->addWidget(list_);
    split->addWidget(makeForm());
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    column->addWidget(split, 1);
    column->addWidget(makeButtons());
}

QWidget* BookmarkEditor::makeForm() {
    form_ = new QWidget(this);
    form_->setObjectName(QStringLiteral("navigation.bookmarks.form"));
    form_->setMinimumWidth(290);
    auto* layout = new QFormLayout(form_);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    title_ = new QLineEdit(form_);
    title_->setObjectName(QStringLiteral("navigation.bookmarks.title"));
    title_->setAccessibleName(tr("Title"));
    connect(title_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setTitle(text.toStdString()); });
    layout->addRow(tr("Title"), title_);

    parentPicker_ = new QComboBox(form_);
    parentPicker_->setObjectName(QStringLiteral("navigation.bookmarks.parent"));
    parentPicker_->setAccessibleName(tr("Parent"));
    ChoiceListModel::install(*parentPicker_);
    parentPicker_->setMinimumContentsLength(12);
    connect(parentPicker_, &QComboBox::activated, this, [this](int index) {
        model_.chooseParent(parentPicker_->itemData(index).toString().toStdString());
    });
    layout->addRow(tr("Parent"), parentPicker_);

    destination_ = new QCheckBox(tr("Replace destination with page"), form_);
    destination_->setObjectName(QStringLiteral("navigation.bookmarks.destination"));
    connect(destination_, &QCheckBox::toggled, this,
            [this](bool on) { model_.replaceDestination(on); });
    layout->addRow(destination_);

    preserved_ = new QLabel(tr("Original destination preserved"), form_);
    preserved_->setObjectName(QStringLiteral("navigation.bookmarks.preserved"));
    preserved_->setFont(TextStyle::caption(preserved_->font()));
    TextStyle::secondary(*preserved_);
    layout->addRow(preserved_);

    page_ = new QSpinBox(form_);
    page_->setObjectName(QStringLiteral("navigation.bookmarks.page"));
    page_->setPrefix(tr("Physical page "));
    page_->setAccessibleName(tr("Physical page"));
    connect(page_, &QSpinBox::valueChanged, this, [this](int page) { model_.setPage(page); });
    layout->addRow(page_);

    tag_ = new QComboBox(form_);
    tag_->setObjectName(QStringLiteral("navigation.bookmarks.tag"));
    tag_->setAccessibleName(tr("Tag"));
    tag_->setAccessibleDescription(tr("The element on the destination page that the bookmark "
                                      "leads to, beside the page."));
    ChoiceListModel::install(*tag_);
    tag_->setMinimumContentsLength(12);
    tag_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(tag_, &QComboBox::activated, this, [this](int index) {
        model_.chooseTag(
            tag_->itemData(index, ChoiceListModel::valueRole).toString().toStdString());
    });
    layout->addRow(tr("Tag"), tag_);
    return form_;
}

QWidget* BookmarkEditor::makeButtons() {
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [this, buttons, row](const QString& text, const char* name,
                                             std::function<void()> action) {
        auto* made = new QPushButton(text, buttons);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, std::move(action));
        row->addWidget(made);
        return made;
    };
    propose_ = button(tr("Propose from headings…"), "navigation.bookmarks.propose",
                      [this] { model_.proposeFromHeadings(); });
    add_ = button(tr("Add bookmark"), "navigation.bookmarks.add", [this] {
        model_.addBookmark();
        title_->setFocus(Qt::OtherFocusReason);
        title_->selectAll();
    });
    earlier_ = button(tr("Earlier"), "navigation.bookmarks.earlier", [this] { model_.move(-1); });
    later_ = button(tr("Later"), "navigation.bookmarks.later", [this] { model_.move(+1); });
    row->addStretch(1);
    remove_ = button(tr("Remove"), "navigation.bookmarks.remove", [this] { model_.remove(); });
    return buttons;
}

void BookmarkEditor::refresh() {
    refreshList();
    refreshForm();
    propose_->setEnabled(model_.canEdit());
    const bool chosen = model_.selected().has_value();
    earlier_->setEnabled(chosen);
    later_->setEnabled(chosen);
    remove_->setEnabled(chosen);
}

void BookmarkEditor::refreshList() {
    const QSignalBlocker quiet(list_);
    const std::vector<OutlineEntry>& entries = model_.entries();
    const std::vector<BookmarkDraft::Row> rows = BookmarkDraft::rows(entries);
    const auto idOf = [&](std::size_t row) -> const std::string& {
        return entries[rows[row].index].id;
    };
    // The rows at the start and at the end that still list the same bookmarks keep their items;
    // only those between are replaced. Typing a title touches one row, moving a bookmark the
    // rows of the two siblings swapped, and a list of thousands is never built again whole.
    const std::size_t common = std::min(shown_.size(), rows.size());
    std::size_t head = 0;
    while (head < common && shown_[head].id == idOf(head))
        ++head;
    std::size_t tail = 0;
    while (tail < common - head &&
           shown_[shown_.size() - 1 - tail].id == idOf(rows.size() - 1 - tail))
        ++tail;
    const std::size_t removed = shown_.size() - head - tail;
    const std::size_t added = rows.size() - head - tail;
    if (removed == shown_.size()) {
        list_->clear();
    } else {
        for (std::size_t count = 0; count < removed; ++count)
            delete list_->takeItem(static_cast<int>(head));
    }
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                 shown_.begin() + static_cast<std::ptrdiff_t>(head + removed));
    // New rows are made whole before they join the list, so each joins with one insertion and
    // no further change; the rows after them stay as they are.
    std::vector<ShownRow> fresh;
    fresh.reserve(added);
    for (std::size_t index = head; index < head + added; ++index) {
        const OutlineEntry& entry = entries[rows[index].index];
        auto* item = new QListWidgetItem(QString::fromStdString(entry.title));
        item->setData(Qt::UserRole, QString::fromStdString(entry.id));
        showLevel(*item, rows[index].depth);
        list_->insertItem(static_cast<int>(index), item);
        fresh.push_back({entry.id, entry.title, rows[index].depth});
    }
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                  std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    int current = -1;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const OutlineEntry& entry = entries[rows[index].index];
        ShownRow& shown = shown_[index];
        if (shown.title != entry.title) {
            shown.title = entry.title;
            list_->item(static_cast<int>(index))->setText(QString::fromStdString(entry.title));
        }
        if (shown.level != rows[index].depth) {
            shown.level = rows[index].depth;
            showLevel(*list_->item(static_cast<int>(index)), shown.level);
        }
        if (current < 0 && model_.selected() == entry.id)
            current = static_cast<int>(index);
    }
    if (list_->currentRow() != current)
        list_->setCurrentRow(current);
}

void BookmarkEditor::showLevel(QListWidgetItem& item, std::int64_t depth) {
    const auto level = static_cast<int>(depth);
    item.setData(indentRole, level * indentPerLevel);
    item.setData(Qt::AccessibleDescriptionRole, tr("Level %1").arg(level + 1));
}

void BookmarkEditor::refreshForm() {
    const OutlineEntry* entry = model_.selectedEntry();
    form_->setVisible(entry != nullptr);
    if (!entry)
        return;
    const QString title = QString::fromStdString(entry->title);
    if (title_->text() != title)
        title_->setText(title);

    {
        std::vector<NavigationModel::ParentChoice> offered = model_.parentChoices();
        std::vector<ChoiceListModel::Choice> choices;
        choices.reserve(offered.size());
        for (NavigationModel::ParentChoice& choice : offered)
            choices.push_back({std::move(choice.title), std::move(choice.value)});
        // A parent that names no entry chooses nothing.
        ChoiceListModel::show(*parentPicker_, std::move(choices), model_.parentValue());
    }
    {
        const QSignalBlocker quiet(destination_);
        destination_->setChecked(entry->page.has_value());
        destination_->setEnabled(model_.canReplaceDestination());
    }
    preserved_->setVisible(!entry->page);
    page_->setVisible(entry->page.has_value());
    {
        std::optional<std::vector<NavigationModel::TagChoice>> offered = model_.tagChoices();
        static_cast<QFormLayout*>(form_->layout())->setRowVisible(tag_, offered.has_value());
        std::vector<ChoiceListModel::Choice> choices;
        if (offered) {
            choices.reserve(offered->size());
            for (NavigationModel::TagChoice& choice : *offered)
                choices.push_back({std::move(choice.title), std::move(choice.value)});
        }
        ChoiceListModel::show(*tag_, std::move(choices), model_.tagValue());
    }
    const QSignalBlocker quiet(page_);
    page_->setRange(1, bookmarkStepperValue(model_.pageCount()));
    page_->setValue(bookmarkStepperValue(entry->page.value_or(1)));
}

} // namespace pelorin
