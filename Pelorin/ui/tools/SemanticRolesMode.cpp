/*
 * Shows a card for each custom role in the draft, with a picker for its standard role, under a row
 * that warns of overridden standard roles. Controls change the draft and then call refresh(),
 * which rebuilds the cards only if the custom names changed and otherwise just sets the pickers.
 * cardNames_, pickers_ and removes_ run parallel to the draft's roles. The handlers keep a card's
 * index, so a card is good only while the names keep their order.
 */
#include "Pelorin/ui/tools/SemanticRolesMode.h"

#include "Pelorin/model/tools/SemanticDraft.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/EmptyStateView.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"
#include "core/model/RoleMappingEdit.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// Indexes into pages_, in the order in which the constructor adds the empty state and the scroll
// area.
constexpr int rolesEmptyPage = 0;
constexpr int rolesCardsPage = 1;

QString roleCardText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

SemanticRolesMode::SemanticRolesMode(SemanticDraft& draft, QWidget* parent)
    : QWidget(parent), draft_(draft) {
    setObjectName(QStringLiteral("semantics.roles"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel* note = wrappingLabel(tr("Give each custom tag a standard meaning. The original tag "
                                    "names, content associations and reading order are preserved. "
                                    "Review each role against its actual content."),
                                 this);
    note->setFont(TextStyle::callout(note->font()));
    TextStyle::secondary(*note);
    column->addWidget(note);

    overrideRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(overrideRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolLabel(
        symbol(QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning, Brand::warning), 16,
        overrideRow_));
    row->addWidget(new QLabel(tr("This PDF overrides a standard role."), overrideRow_));
    row->addStretch(1);
    // Has no text yet: refresh() sets it along with the enabled state.
    override_ = new QPushButton(overrideRow_);
    override_->setObjectName(QStringLiteral("roles.overrides"));
    override_->setAutoDefault(false);
    connect(override_, &QPushButton::clicked, this, [this] {
        draft_.removeInvalidOverrides();
        refresh();
    });
    row->addWidget(override_);
    column->addWidget(overrideRow_);

    pages_ = new QStackedWidget(this);
    empty_ =
        new EmptyStateView(QStringLiteral("format-list-unordered"), tr("No custom roles to map"),
                           tr("Standard tags can be edited in Structure workspace."), pages_);
    pages_->addWidget(empty_);
    scroll_ = new QScrollArea(pages_);
    holdsControls(*scroll_);
    scroll_->setObjectName(QStringLiteral("roles.cards"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    cardsPane_ = new QWidget(scroll_);
    cards_ = new QVBoxLayout(cardsPane_);
    cards_->setContentsMargins(0, 0, 0, 0);
    cards_->setSpacing(12);
    // The stretch keeps a few cards at the top instead of spreading them over the height. It stays
    // the last item of the layout for good, and rebuildCards() counts on it.
    cards_->addStretch(1);
    scroll_->setWidget(cardsPane_);
    pages_->addWidget(scroll_);
    column->addWidget(pages_, 1);
}

bool SemanticRolesMode::showsCards() const {
    return pages_->currentIndex() == rolesCardsPage;
}

// Also appends to pickers_ and removes_, so it has to be called for the indexes in order from 0,
// after both were cleared. The handlers capture the index and not `entry`, since that reference
// may not outlive a change of the roles.
QWidget* SemanticRolesMode::makeCard(std::size_t index) {
    const RoleMappingEdit& entry = draft_.roles()[index];
    const QString custom = roleCardText(entry.custom);
    auto* card = new QFrame(cardsPane_);
    card->setFrameShape(QFrame::StyledPanel);
    card->setBackgroundRole(QPalette::Window);
    card->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);

    auto* names = new QWidget(card);
    names->setFixedWidth(230);
    auto* stack = new QVBoxLayout(names);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* name = new QLabel(custom, names);
    // The name comes from the document. Without this QLabel would guess the format, and a name
    // that looks like markup would be drawn as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setFont(TextStyle::headline(name->font()));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    name->setWordWrap(true);
    stack->addWidget(name);
    auto* uses = new QLabel(roleCardText(draft_.usesLine(entry.custom)), names);
    TextStyle::secondaryCaption(*uses);
    stack->addWidget(uses);
    row->addWidget(names);
    row->addWidget(new SymbolLabel(
        symbol(QStringLiteral("go-next"), QStyle::SP_ArrowRight, Brand::muted), 16, card));

    auto* picker = new QComboBox(card);
    picker->setObjectName(QStringLiteral("role.") + custom);
    picker->setAccessibleName(tr("Standard role for %1").arg(custom));
    picker->setFixedWidth(220);
    // The prompt takes index 0, so the standard roles start at 1, and refresh() can fall back to 0
    // when it finds no match.
    picker->addItem(tr("Choose a role"), QString());
    for (const std::string_view role : RoleMappingEdit::standardRoles()) {
        // A string_view need not end in a null character, so its length is passed along.
        const QString value = QString::fromUtf8(role.data(), static_cast<qsizetype>(role.size()));
        picker->addItem(value, value);
    }
    // activated is emitted for the person's choice only, not when refresh() sets the index. The
    // refresh afterwards also updates the override button, which depends on whether the roles
    // changed.
    connect(picker, &QComboBox::activated, this, [this, index, picker](int chosen) {
        draft_.setStandard(index, picker->itemData(chosen).toString().toStdString());
        refresh();
    });
    pickers_.push_back(picker);
    row->addWidget(picker);
    row->addStretch(1);

    QPushButton* remove = nullptr;
    const PDFRoleMapping* inspected = draft_.inspected(entry.custom);
    // Offered only for a role that was inspected and has 0 uses. A role with 3 uses, or one that
    // draft_.inspected() does not find, gets no button.
    if (inspected && inspected->uses == 0) {
        remove = new QPushButton(tr("Remove unused"), card);
        remove->setObjectName(QStringLiteral("role.remove.") + custom);
        remove->setAccessibleName(tr("Remove unused role %1").arg(custom));
        remove->setAutoDefault(false);
        connect(remove, &QPushButton::clicked, this, [this, index] {
            draft_.removeRole(index);
            // The cards after it move up one place: they are built again.
            refresh();
        });
        row->addWidget(remove);
    }
    // A card without the button adds a null pointer, so that removes_[i] still belongs to card i.
    // Whoever reads the list has to expect null.
    removes_.push_back(remove);
    return card;
}

void SemanticRolesMode::rebuildCards() {
    // The pointers are dropped first, as the widgets behind them are about to go.
    pickers_.clear();
    removes_.clear();
    // Stops at the stretch: 3 cards make 4 items, and 3 are taken. takeAt() hands over the layout
    // item but does not delete its widget, so each is disposed of separately. Hiding the card at
    // once keeps it from showing beside the new ones until it is deleted.
    while (cards_->count() > 1) {
        QLayoutItem* item = cards_->takeAt(0);
        // A card may be the sender of the signal that asked for this; it goes once that returns.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    cardNames_.clear();
    for (std::size_t index = 0; index < draft_.roles().size(); ++index) {
        // Inserting at `index` puts each card after the earlier ones and before the stretch, which
        // moves down one place.
        cards_->insertWidget(static_cast<int>(index), makeCard(index));
        cardNames_.push_back(draft_.roles()[index].custom);
    }
}

void SemanticRolesMode::refresh() {
    overrideRow_->setVisible(draft_.hasInvalidOverride());
    // The button's text and enabled state hang on the same flag: once the roles have changed, it
    // only reports that the removal is included.
    override_->setText(draft_.rolesChanged() ? tr("Override removal included")
                                             : tr("Remove invalid overrides"));
    override_->setEnabled(!draft_.rolesChanged());

    const std::vector<RoleMappingEdit>& roles = draft_.roles();
    pages_->setCurrentIndex(roles.empty() ? rolesEmptyPage : rolesCardsPage);
    std::vector<std::string> names;
    for (const RoleMappingEdit& entry : roles)
        names.push_back(entry.custom);
    // Names are compared in order, so removing or moving one rebuilds the cards. A new standard
    // role alone leaves them, and the picker just used stays in place. This has to come before the
    // loop, which needs one picker for each role.
    if (names != cardNames_)
        rebuildCards();
    for (std::size_t index = 0; index < roles.size(); ++index) {
        QComboBox* picker = pickers_[index];
        const QSignalBlocker quiet(picker);
        const int chosen = picker->findData(roleCardText(roles[index].standard));
        // A standard name the draft holds that is not offered shows as not chosen yet.
        picker->setCurrentIndex(chosen < 0 ? 0 : chosen);
    }
}

} // namespace pelorin
