#include "Pelorin/ui/advisories/AdvisoryWorkspace.h"

#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/LineLimitedLabel.h"
#include "Pelorin/ui/widgets/MeasuredColumn.h"
#include "Pelorin/ui/widgets/MeasuredLabel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QFont footnoteFont(const QFont& base) {
    QFont font = TextStyle::caption(base);
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

// New blocks drawn in one turn of the event loop: a section of thousands of items is drawn over
// several turns, the first screenfuls at once.
constexpr std::size_t blocksPerTurn = 20;

QString blockName(std::size_t index) {
    return QStringLiteral("advisories.item.%1").arg(index);
}

// Gives `widget` and each of its named controls the name starting with `to` instead of `from`: a
// block that moved up the section keeps names that say where it stands. Only the widgets the
// block named are visited, not every widget in it.
void renameBlock(QWidget& widget, const std::vector<QWidget*>& controls, const QString& from,
                 const QString& to) {
    if (from == to)
        return;
    const auto rename = [&](QWidget* each) {
        if (each && each->objectName().startsWith(from))
            each->setObjectName(to + each->objectName().mid(from.size()));
    };
    rename(&widget);
    for (QWidget* each : controls)
        rename(each);
}

// The start of one part of a block's key: a separator no text holds, then the part's kind.
std::string keyPart(char kind) {
    return {'\x1f', kind};
}

void appendKey(std::string& key, const AdvisoryText& text) {
    key += keyPart('t') + std::to_string(static_cast<int>(text.look)) +
           (text.selectable ? "s" : "") + std::to_string(text.maxLines) + ':' + text.text;
}

} // namespace

AdvisoryWorkspace::AdvisoryWorkspace(DocumentModel& editor, Announcer& announcer,
                                     std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(editor, close) {
    setObjectName(QStringLiteral("advisories"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(new SheetHeader(
        tr("Advisory checks"),
        tr("On-device prompts for a person. None of these records a review result."),
        QStringLiteral("dialog-information"), close, this));
    frame->addWidget(divider(this));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    frame->addLayout(column, 1);

    auto* pickerRow = new QWidget(this);
    pickerRow->setObjectName(QStringLiteral("advisories.check"));
    pickerRow->setAccessibleName(tr("Check"));
    readAsSegmentedPicker(*pickerRow);
    auto* segments = new QHBoxLayout(pickerRow);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    for (const AdvisorySheetModel::Segment& segment : AdvisorySheetModel::segments) {
        auto* choice = new QPushButton(tr(segment.title), pickerRow);
        const std::string id(segment.id);
        choice->setObjectName(QStringLiteral("advisories.check.") + QString::fromStdString(id));
        choice->setCheckable(true);
        AccentStyle::apply(*choice);
        // Segments in one button group would be one stop for Tab; each is a stop of its own. The
        // model's check alone decides which one shows chosen, also after a click on it.
        connect(choice, &QPushButton::clicked, this, [this, id] {
            model_.setCheck(id);
            showCheck();
        });
        segments->addWidget(choice);
        segments_.push_back({choice, id});
    }
    segments->addStretch(1);
    column->addWidget(pickerRow);

    statusRow_ = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(statusRow_);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addWidget(new SymbolLabel(symbol(QStringLiteral("dialog-information"),
                                                   QStyle::SP_MessageBoxInformation, Brand::muted),
                                            16, statusRow_),
                            0, Qt::AlignTop);
    status_ = new QLabel(statusRow_);
    status_->setObjectName(QStringLiteral("advisories.status"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setFont(TextStyle::callout(status_->font()));
    statusLayout->addWidget(status_, 1);
    column->addWidget(statusRow_);

    error_ = new AnnouncingLabel(announcer, this);
    error_->setObjectName(QStringLiteral("advisories.error"));
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    error_->setFont(TextStyle::callout(error_->font()));
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tintDanger(*error_, palette());
    column->addWidget(error_);

    asideRow_ = new QWidget(this);
    auto* asideLayout = new QHBoxLayout(asideRow_);
    asideLayout->setContentsMargins(0, 0, 0, 0);
    aside_ = new QLabel(asideRow_);
    aside_->setObjectName(QStringLiteral("advisories.aside"));
    aside_->setWordWrap(true);
    TextStyle::secondaryCaption(*aside_);
    asideLayout->addWidget(aside_, 1);
    showAgain_ = new QPushButton(tr("Show them again"), asideRow_);
    showAgain_->setObjectName(QStringLiteral("advisories.show-again"));
    showAgain_->setFont(TextStyle::caption(showAgain_->font()));
    showAgain_->setAutoDefault(false);
    asideLayout->addWidget(showAgain_);
    connect(showAgain_, &QPushButton::clicked, this, [this] { model_.showThemAgain(); });
    column->addWidget(asideRow_);

    auto* scroll = new QScrollArea(this);
    holdsControls(*scroll);
    scroll->setObjectName(QStringLiteral("advisories.items"));
    scroll->setAccessibleName(tr("Items"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // At the sheet's smallest size at least one item stays in view.
    scroll->setMinimumHeight(220);
    auto* content = new QWidget;
    sectionLayout_ = new QVBoxLayout(content);
    sectionLayout_->setContentsMargins(0, 0, 8, 0);
    sectionLayout_->setSpacing(0);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    connect(&model_, &AdvisorySheetModel::changed, this, &AdvisoryWorkspace::refresh);
    connect(&model_, &AdvisorySheetModel::statusChanged, this, &AdvisoryWorkspace::showStatus);
    refresh();
}

void AdvisoryWorkspace::later(std::function<void()> action) {
    // An action may close the sheet or redraw this section, which deletes the control that
    // started it: it runs once that control's signal has been handled, and not at all once the
    // sheet has gone.
    QMetaObject::invokeMethod(&model_, std::move(action), Qt::QueuedConnection);
}

void AdvisoryWorkspace::showCheck() {
    // A check that is none of the six leaves every segment unselected.
    for (const auto& [choice, id] : segments_)
        choice->setChecked(id == model_.check());
}

void AdvisoryWorkspace::showStatus() {
    const std::optional<std::string> status = model_.statusLine();
    statusRow_->setVisible(status.has_value());
    status_->setText(qText(status.value_or(std::string())));
}

void AdvisoryWorkspace::refresh() {
    showCheck();
    showStatus();
    const std::optional<std::string>& message = model_.message();
    error_->setVisible(message.has_value());
    error_->setMessage(qText(message.value_or(std::string())));
    const std::optional<std::string> aside = model_.setAsideSummary();
    asideRow_->setVisible(aside.has_value());
    aside_->setText(qText(aside.value_or(std::string())));
    showAgain_->setEnabled(model_.canEdit());
    drawSection();
}

void AdvisoryWorkspace::drawSection() {
    if (!section_) {
        section_ = new QWidget(sectionLayout_->parentWidget());
        section_->setObjectName(QStringLiteral("advisories.section"));
        blocks_ = new QVBoxLayout(section_);
        blocks_->setContentsMargins(0, 0, 0, 0);
        blocks_->setSpacing(12);
        blocks_->addStretch(1);
        sectionLayout_->addWidget(section_);
    }
    pending_ = model_.section();
    std::vector<AdvisoryBlock>& blocks = pending_;
    // Every control drawn is bound again below: the actions are the section's of now.
    presses_.clear();
    edits_.clear();
    toggles_.clear();
    // The blocks drawn before stay where the section shows them again in the same order: the
    // blocks left out are removed, and the first new one and everything after it is drawn anew,
    // so the controls keep the order of the section for Tab.
    std::vector<DrawnBlock> kept;
    kept.reserve(blocks.size());
    std::size_t next = 0;
    bool lostFocus = false;
    const auto drop = [&](DrawnBlock& old) {
        QWidget* focused = focusWidget();
        lostFocus = lostFocus || (focused && old.widget->isAncestorOf(focused));
        delete old.widget;
    };
    std::size_t index = 0;
    for (; index < blocks.size(); ++index) {
        const std::string wanted = key(blocks[index]);
        std::size_t found = next;
        while (found < drawn_.size() && drawn_[found].key != wanted)
            ++found;
        if (found == drawn_.size())
            break;
        for (; next < found; ++next)
            drop(drawn_[next]);
        DrawnBlock reused = std::move(drawn_[next++]);
        if (next - 1 != index) {
            std::vector<QWidget*> controls(reused.buttons.begin(), reused.buttons.end());
            controls.insert(controls.end(), reused.fields.begin(), reused.fields.end());
            controls.push_back(reused.toggle);
            renameBlock(*reused.widget, controls, blockName(next - 1), blockName(index));
        }
        bind(blocks[index], reused);
        kept.push_back(std::move(reused));
    }
    for (; next < drawn_.size(); ++next)
        drop(drawn_[next]);
    drawn_ = std::move(kept);
    // A holder whose blocks have all gone would leave a gap of its own.
    for (int item = blocks_->count() - 1; item >= 0; --item) {
        QWidget* holder = blocks_->itemAt(item)->widget();
        if (holder && holder->layout()->count() == 0)
            delete holder;
    }
    if (lostFocus)
        for (const auto& [choice, id] : segments_)
            if (choice->isChecked())
                choice->setFocus();
    drawMore();
}

void AdvisoryWorkspace::drawMore() {
    drawPending_ = false;
    const std::size_t first = drawn_.size();
    const std::size_t end = std::min(pending_.size(), first + blocksPerTurn);
    if (first == end)
        return;
    // The blocks new in this turn go into one holder that is filled while hidden and then shown
    // once: a block shown on its own lays out the whole section again, which for every block of
    // a long section would make each turn cost the square of the section.
    auto* page = new QWidget(section_);
    page->hide();
    // The holder keeps its heights until one of its blocks changes, so a pass over the whole
    // section asks each holder once instead of every block of it.
    auto* column = new MeasuredColumn(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(blocks_->spacing());
    for (std::size_t index = first; index < end; ++index) {
        DrawnBlock drawn;
        drawn.key = key(pending_[index]);
        drawn.widget = blockWidget(pending_[index], blockName(index), page, drawn);
        column->addWidget(drawn.widget);
        bind(pending_[index], drawn);
        drawn_.push_back(std::move(drawn));
    }
    blocks_->insertWidget(blocks_->count() - 1, page);
    page->show();
    if (end < pending_.size()) {
        // The rest on the next turn, unless a redraw comes first: the blocks still to draw are
        // the section's of now until the model changes, and a change draws the section again.
        drawPending_ = true;
        QTimer::singleShot(0, this, [this] {
            if (drawPending_)
                drawMore();
        });
    }
}

std::string AdvisoryWorkspace::key(const AdvisoryBlock& block) {
    std::string key;
    if (const auto* shown = std::get_if<AdvisoryText>(&block)) {
        appendKey(key, *shown);
    } else if (const auto* pressed = std::get_if<AdvisoryButton>(&block)) {
        key = keyPart('b') + pressed->label;
    } else if (const auto* toggle = std::get_if<AdvisoryToggle>(&block)) {
        key = keyPart('o') + toggle->label;
    } else {
        const auto& row = std::get<AdvisoryRow>(block);
        key = keyPart('r') + row.id + keyPart('p') +
              (row.page ? std::to_string(*row.page) : std::string());
        for (const auto& part : row.parts) {
            if (const auto* text = std::get_if<AdvisoryText>(&part)) {
                appendKey(key, *text);
                continue;
            }
            key += keyPart('c');
            for (const AdvisoryControl& control : std::get<AdvisoryControls>(part)) {
                if (const auto* text = std::get_if<AdvisoryText>(&control))
                    appendKey(key, *text);
                else if (const auto* field = std::get_if<AdvisoryField>(&control))
                    key += keyPart('f') + field->passage;
                else
                    key += keyPart('b') + std::get<AdvisoryButton>(control).label;
            }
        }
    }
    return key;
}

void AdvisoryWorkspace::bind(AdvisoryBlock& block, DrawnBlock& drawn) {
    std::vector<AdvisoryButton*> buttons;
    std::vector<AdvisoryField*> fields;
    if (auto* pressed = std::get_if<AdvisoryButton>(&block)) {
        buttons.push_back(pressed);
    } else if (auto* toggle = std::get_if<AdvisoryToggle>(&block)) {
        const QSignalBlocker quiet(drawn.toggle);
        drawn.toggle->setChecked(toggle->on);
        toggles_[drawn.toggle] = std::move(toggle->set);
    } else if (auto* row = std::get_if<AdvisoryRow>(&block)) {
        for (auto& part : row->parts)
            if (auto* controls = std::get_if<AdvisoryControls>(&part))
                for (AdvisoryControl& control : *controls) {
                    if (auto* field = std::get_if<AdvisoryField>(&control))
                        fields.push_back(field);
                    else if (auto* each = std::get_if<AdvisoryButton>(&control))
                        buttons.push_back(each);
                }
    }
    for (std::size_t index = 0; index < buttons.size() && index < drawn.buttons.size(); ++index) {
        drawn.buttons[index]->setEnabled(buttons[index]->enabled);
        presses_[drawn.buttons[index]] = std::move(buttons[index]->press);
    }
    for (std::size_t index = 0; index < fields.size() && index < drawn.fields.size(); ++index) {
        QLineEdit* field = drawn.fields[index];
        // What the person is typing stays as it is.
        const QString text = qText(fields[index]->text);
        if (!field->hasFocus() && field->text() != text)
            field->setText(text);
        edits_[field] = std::move(fields[index]->edit);
    }
}

QWidget* AdvisoryWorkspace::blockWidget(const AdvisoryBlock& block, const QString& name,
                                        QWidget* parent, DrawnBlock& drawn) {
    if (const auto* text = std::get_if<AdvisoryText>(&block))
        return textLabel(*text, parent);
    if (const auto* pressed = std::get_if<AdvisoryButton>(&block)) {
        auto* holder = new QWidget(parent);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(button(qText(pressed->label), name, holder, drawn));
        row->addStretch(1);
        return holder;
    }
    if (const auto* toggle = std::get_if<AdvisoryToggle>(&block)) {
        auto* box = new QCheckBox(qText(toggle->label), parent);
        box->setObjectName(name);
        drawn.toggle = box;
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            const auto set = toggles_.find(box);
            if (set != toggles_.end())
                later([action = set->second, on] { action(on); });
        });
        return box;
    }
    return rowWidget(std::get<AdvisoryRow>(block), name, parent, drawn);
}

QWidget* AdvisoryWorkspace::rowWidget(const AdvisoryRow& row, const QString& name, QWidget* parent,
                                      DrawnBlock& drawn) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    auto* parts = new QVBoxLayout(box);
    parts->setContentsMargins(6, 6, 6, 6);
    parts->setSpacing(6);
    QString spoken;
    if (row.page) {
        auto* page = new QLabel(tr("Page %1").arg(*row.page), box);
        QFont font = TextStyle::caption(page->font());
        font.setWeight(QFont::Medium);
        page->setFont(font);
        parts->addWidget(page);
    }
    int index = 0;
    for (const auto& part : row.parts) {
        if (const auto* text = std::get_if<AdvisoryText>(&part)) {
            parts->addWidget(textLabel(*text, box));
            if (spoken.isEmpty())
                spoken = qText(text->text);
        } else {
            parts->addWidget(controlsWidget(std::get<AdvisoryControls>(part),
                                            name + QStringLiteral(".%1").arg(index), box, drawn));
        }
        ++index;
    }
    box->setAccessibleName(row.page ? tr("Page %1: %2").arg(*row.page).arg(spoken) : spoken);
    return box;
}

QWidget* AdvisoryWorkspace::controlsWidget(const AdvisoryControls& controls, const QString& name,
                                           QWidget* parent, DrawnBlock& drawn) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const AdvisoryControl& control : controls) {
        const QString controlName = name + QStringLiteral(".%1").arg(index++);
        if (const auto* text = std::get_if<AdvisoryText>(&control)) {
            row->addWidget(textLabel(*text, holder), 1);
        } else if (std::holds_alternative<AdvisoryField>(control)) {
            auto* edit = new QLineEdit(holder);
            edit->setObjectName(controlName);
            edit->setPlaceholderText(tr("Language code"));
            edit->setAccessibleName(tr("Language code for this passage"));
            edit->setFixedWidth(90);
            connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& typed) {
                const auto typedCode = edits_.find(edit);
                if (typedCode != edits_.end())
                    typedCode->second(typed.toStdString());
            });
            drawn.fields.push_back(edit);
            row->addWidget(edit);
        } else {
            row->addWidget(
                button(qText(std::get<AdvisoryButton>(control).label), controlName, holder, drawn));
        }
    }
    row->addStretch(1);
    return holder;
}

QLabel* AdvisoryWorkspace::textLabel(const AdvisoryText& text, QWidget* parent) const {
    QLabel* label = text.maxLines > 0
                        ? static_cast<QLabel*>(new LineLimitedLabel(text.maxLines, parent))
                        : new MeasuredLabel(parent);
    label->setText(qText(text.text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (text.selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    using Look = AdvisoryText::Look;
    switch (text.look) {
    case Look::callout:
        label->setFont(TextStyle::callout(label->font()));
        break;
    case Look::calloutMedium: {
        QFont font = TextStyle::callout(label->font());
        font.setWeight(QFont::Medium);
        label->setFont(font);
        break;
    }
    case Look::caption:
        label->setFont(TextStyle::caption(label->font()));
        break;
    case Look::secondaryCaption:
        TextStyle::secondaryCaption(*label);
        break;
    case Look::footnote:
        label->setFont(footnoteFont(label->font()));
        TextStyle::secondary(*label);
        break;
    case Look::warning: {
        label->setFont(TextStyle::caption(label->font()));
        QPalette warning = label->palette();
        warning.setColor(QPalette::WindowText, Brand::warning.in(Brand::isDark(palette())));
        label->setPalette(warning);
        break;
    }
    }
    return label;
}

QPushButton* AdvisoryWorkspace::button(const QString& label, const QString& name, QWidget* parent,
                                       DrawnBlock& drawn) {
    auto* made = new QPushButton(label, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    connect(made, &QPushButton::clicked, this, [this, made] {
        const auto press = presses_.find(made);
        if (press != presses_.end())
            later(press->second);
    });
    drawn.buttons.push_back(made);
    return made;
}

} // namespace pelorin
