#include "Pelorin/ui/agent/AgentControls.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/agent/AgentControlsPresentation.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/widgets/AccentStyle.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/ControlsArea.h"
#include "Pelorin/ui/widgets/DangerText.h"
#include "Pelorin/ui/widgets/Divider.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/pickers/SegmentedAccessible.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "core/agent/AgentPrompts.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A titled group of a section's form.
QGroupBox* agentGroup(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    new QVBoxLayout(group);
    return group;
}

QLabel* agentCaption(const QString& text, QWidget* parent, bool secondary = true) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(TextStyle::caption(label->font()));
    if (secondary)
        TextStyle::secondary(*label);
    return label;
}

// A section's page: its groups one under another, scrolled when the sheet is short.
QWidget* agentPage(std::initializer_list<QWidget*> parts, const QString& name) {
    auto* scroll = new QScrollArea;
    holdsControls(*scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAccessibleName(name);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 0, 24, 16);
    for (QWidget* part : parts) {
        part->setParent(page);
        layout->addWidget(part);
    }
    layout->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// A label with a symbol before it.
QWidget* agentLabelWithSymbol(const QString& iconName, QStyle::StandardPixmap fallback,
                              QLabel* text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(symbol(iconName, fallback).pixmap(16, 16));
    icon->setAccessibleName(QString());
    layout->addWidget(icon, 0, Qt::AlignTop);
    text->setParent(row);
    layout->addWidget(text, 1);
    return row;
}

} // namespace

AgentControls::AgentControls(AgentController& agents, DocumentModel& editor, Announcer& announcer,
                             std::function<void()> close, QWidget* parent)
    : QWidget(parent), agents_(agents), editor_(editor), announcer_(announcer) {
    setObjectName(QStringLiteral("agent-controls"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new SheetHeader(tr("Agent controls"), tr("Connect Claude, Codex or another MCP client."),
                        QStringLiteral("utilities-terminal"), std::move(close), this));
    column->addWidget(divider(this));

    // The section picker: three segments, the chosen one in the tint of prominent controls.
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("agent.section"));
    picker->setAccessibleName(tr("Agent controls section"));
    readAsSegmentedPicker(*picker);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(24, 12, 24, 16);
    segments->setSpacing(0);
    const QString titles[] = {tr("Access"), tr("Connection"), tr("Activity")};
    const char* names[] = {"agent.section.access", "agent.section.connection",
                           "agent.section.activity"};
    for (int index = 0; index < 3; ++index) {
        auto* button = new QPushButton(titles[index], picker);
        button->setObjectName(QString::fromLatin1(names[index]));
        button->setCheckable(true);
        AccentStyle::apply(*button);
        // One of three is kept checked by showSection, not by a button group, so that Tab
        // reaches every segment.
        connect(button, &QPushButton::clicked, this,
                [this, index] { showSection(static_cast<Section>(index)); });
        sections_.push_back(button);
        segments->addWidget(button);
    }
    column->addWidget(picker);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(accessPage());
    pages_->addWidget(connectionPage());
    pages_->addWidget(activityPage());
    column->addWidget(pages_, 1);
    showSection(Section::access);

    for (auto changed :
         {&AgentController::enabledChanged, &AgentController::allowContentChanged,
          &AgentController::messageChanged, &AgentController::inputFolderChanged,
          &AgentController::outputFolderChanged, &AgentController::lastClientChanged,
          &AgentController::lastActionChanged, &AgentController::listenerFailureChanged})
        connect(&agents_, changed, this, &AgentControls::refresh);
    connect(&editor_, &DocumentModel::busyChanged, this, &AgentControls::refresh);
    connect(&editor_, &DocumentModel::projectChanged, this, &AgentControls::refreshActivity);
    refresh();
    refreshActivity();
}

void AgentControls::showSection(Section section) {
    const int index = static_cast<int>(section);
    for (std::size_t at = 0; at < sections_.size(); ++at)
        sections_[at]->setChecked(static_cast<int>(at) == index);
    pages_->setCurrentIndex(index);
}

QLabel* AgentControls::accessMessage() const {
    return accessMessage_;
}

QLabel* AgentControls::accessUnreachable() const {
    return accessUnreachable_;
}

void AgentControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && accessUnreachable_) {
        tintDanger(*accessUnreachable_, palette());
        tintDanger(*connectionUnreachable_, palette());
    }
}

QWidget* AgentControls::accessPage() {
    auto* control = agentGroup(tr("Control"), nullptr);
    enable_ = new QCheckBox(tr("Allow agent control"), control);
    enable_->setObjectName(QStringLiteral("agent.enable"));
    enable_->setAccessibleName(tr("Allow agent control"));
    enable_->setAccessibleDescription(tr("Enable for this app session. Pause to edit manually."));
    control->layout()->addWidget(enable_);
    control->layout()->addWidget(
        agentCaption(tr("For this app session. Pause to edit manually."), control));
    // Why the switch stays off when agents cannot reach this copy.
    accessUnreachable_ =
        AnnouncingLabel::sentence(announcer_, control, QStringLiteral("agent.unreachable"));
    accessUnreachable_->setFont(TextStyle::caption(accessUnreachable_->font()));
    accessUnreachable_->setVisible(false);
    tintDanger(*accessUnreachable_, palette());
    control->layout()->addWidget(accessUnreachable_);
    // The switch only asks; what it shows is read back, so a refusal springs it back to off.
    connect(enable_, &QCheckBox::toggled, this, [this](bool on) {
        agents_.setEnabled(on);
        refresh();
    });

    auto* privacy = agentGroup(tr("Document privacy"), nullptr);
    share_ = new QCheckBox(tr("Share document content in tool replies"), privacy);
    share_->setObjectName(QStringLiteral("agent.share-content"));
    privacy->layout()->addWidget(share_);
    privacy->layout()->addWidget(agentCaption(
        tr("Off by default. When enabled, requested PDF text, names, descriptions and page images "
           "go to your connected client. Claude or Codex may send them to its model provider. "
           "Use a local model to keep all content on this computer."),
        privacy));
    connect(share_, &QCheckBox::toggled, this, [this](bool on) {
        agents_.setAllowContent(on);
        refresh();
    });

    auto* folders = agentGroup(tr("Allowed folders"), nullptr);
    auto* rows = new QFormLayout;
    input_ = new QPushButton(folders);
    input_->setObjectName(QStringLiteral("agent.input-folder"));
    input_->setToolTip(tr("Choose input folder"));
    input_->setAccessibleDescription(tr("Choose input folder"));
    output_ = new QPushButton(folders);
    output_->setObjectName(QStringLiteral("agent.output-folder"));
    output_->setToolTip(tr("Choose output folder"));
    output_->setAccessibleDescription(tr("Choose output folder"));
    rows->addRow(tr("Additional PDFs"), input_);
    rows->addRow(tr("Export destination"), output_);
    static_cast<QVBoxLayout*>(folders->layout())->addLayout(rows);
    remove_ = new QPushButton(tr("Remove folder access"), folders);
    remove_->setObjectName(QStringLiteral("agent.remove-folders"));
    folders->layout()->addWidget(remove_);
    folders->layout()->addWidget(agentCaption(
        tr("The open PDF is available when control is on. Folder permissions end when the app "
           "quits."),
        folders, false));
    connect(input_, &QPushButton::clicked, this, [this] { agents_.chooseFolder(false); });
    connect(output_, &QPushButton::clicked, this, [this] { agents_.chooseFolder(true); });
    connect(remove_, &QPushButton::clicked, this, [this] { agents_.clearFolders(); });

    accessMessage_ = new AnnouncingLabel(announcer_);
    accessMessage_->setObjectName(QStringLiteral("agent.message"));
    accessMessage_->setWordWrap(true);
    accessMessage_->setFont(TextStyle::caption(accessMessage_->font()));
    accessMessageRow_ = agentLabelWithSymbol(QStringLiteral("dialog-information"),
                                             QStyle::SP_MessageBoxInformation, accessMessage_);
    return agentPage({control, privacy, folders, accessMessageRow_}, tr("Access"));
}

QWidget* AgentControls::connectionPage() {
    auto* client = agentGroup(tr("Connect a client"), nullptr);
    auto* buttons = new QHBoxLayout;
    claude_ = new QPushButton(tr("Export Claude / MCP settings…"), client);
    claude_->setObjectName(QStringLiteral("agent.config-claude"));
    codex_ = new QPushButton(tr("Export Codex settings…"), client);
    codex_->setObjectName(QStringLiteral("agent.config-codex"));
    buttons->addWidget(claude_);
    buttons->addWidget(codex_);
    buttons->addStretch(1);
    static_cast<QVBoxLayout*>(client->layout())->addLayout(buttons);
    // Why there is nothing to export when agents cannot reach this copy; announced in Access.
    connectionUnreachable_ = agentCaption(QString(), client, false);
    connectionUnreachable_->setObjectName(QStringLiteral("agent.unreachable"));
    connectionUnreachable_->setVisible(false);
    tintDanger(*connectionUnreachable_, palette());
    client->layout()->addWidget(connectionUnreachable_);
    client->layout()->addWidget(agentCaption(
        tr("Merge the exported entry into your client's private configuration. Keep the file "
           "private: it contains the local connection key."),
        client));
    connect(claude_, &QPushButton::clicked, this, [this] { agents_.exportConfiguration(false); });
    connect(codex_, &QPushButton::clicked, this, [this] { agents_.exportConfiguration(true); });

    auto* first = agentGroup(tr("A useful first request"), nullptr);
    auto* request = new QLabel(
        tr("Inspect the open PDF, explain unresolved issues, apply the repairs I approve, then "
           "validate and export it with its report. Leave human checks unresolved unless I "
           "complete them."),
        first);
    request->setWordWrap(true);
    request->setFont(TextStyle::callout(request->font()));
    request->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    request->setFocusPolicy(Qt::StrongFocus);
    first->layout()->addWidget(request);

    auto* recipes = agentGroup(tr("Ready-made recipes"), nullptr);
    for (const AgentPrompt& prompt : AgentPrompts::all()) {
        auto* row = new QWidget(recipes);
        row->setObjectName(QStringLiteral("agent.recipe.") + qtext(prompt.name));
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* title = new QLabel(qtext(prompt.title), row);
        title->setFont(TextStyle::callout(title->font()));
        lines->addWidget(title);
        lines->addWidget(agentCaption(qtext(prompt.description), row));
        recipes->layout()->addWidget(row);
    }
    recipes->layout()->addWidget(agentCaption(
        tr("Choose these in your client's prompt menu. They add no permissions and always stop "
           "for your review."),
        recipes, false));

    auto* key = agentGroup(tr("Connection key"), nullptr);
    auto* revoke = new QPushButton(tr("Revoke previous connection settings"), key);
    revoke->setObjectName(QStringLiteral("agent.revoke"));
    key->layout()->addWidget(revoke);
    key->layout()->addWidget(agentCaption(
        tr("Pauses control and invalidates old connection keys. Export new settings to "
           "reconnect."),
        key));
    connect(revoke, &QPushButton::clicked, this, [this] { agents_.revokeConnection(); });

    auto* local = new QWidget;
    auto* localLines = new QVBoxLayout(local);
    localLines->setContentsMargins(0, 8, 0, 0);
    auto* process = new QLabel(tr("Local process · No remote MCP endpoint"));
    process->setFont(TextStyle::callout(process->font()));
    localLines->addWidget(
        agentLabelWithSymbol(QStringLiteral("drive-harddisk"), QStyle::SP_DriveHDIcon, process));
    localLines->addWidget(agentCaption(
        tr("The document app has no network access. Agent observations never complete human or "
           "assistive-technology review."),
        local));

    connectionMessage_ = new QLabel;
    connectionMessage_->setObjectName(QStringLiteral("agent.message"));
    connectionMessage_->setWordWrap(true);
    connectionMessage_->setFont(TextStyle::caption(connectionMessage_->font()));
    return agentPage({client, first, recipes, key, local, connectionMessage_}, tr("Connection"));
}

QWidget* AgentControls::activityPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(24, 0, 24, 16);
    session_ = agentGroup(tr("Current session"), content);
    auto* values = new QFormLayout;
    lastClient_ = new QLabel(session_);
    lastAction_ = new QLabel(session_);
    values->addRow(tr("Client-reported name"), lastClient_);
    values->addRow(tr("Last operation"), lastAction_);
    static_cast<QVBoxLayout*>(session_->layout())->addLayout(values);
    list->addWidget(session_);
    auto* recent = agentGroup(tr("Recent document changes"), content);
    cards_ = static_cast<QVBoxLayout*>(recent->layout());
    list->addWidget(recent);
    list->addStretch(1);
    auto* scroll = new QScrollArea(page);
    holdsControls(*scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAccessibleName(tr("Activity"));
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    changes_ = scroll;

    empty_ = new QWidget(page);
    empty_->setObjectName(QStringLiteral("agent.no-changes"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    auto* clock = new QLabel(empty_);
    clock->setPixmap(
        symbol(QStringLiteral("appointment-soon"), QStyle::SP_BrowserReload).pixmap(32, 32));
    clock->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(clock);
    auto* title = new QLabel(tr("No agent changes"), empty_);
    title->setFont(TextStyle::headline(TextStyle::title3(title->font())));
    title->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(title);
    auto* description = agentCaption(tr("Changes will appear here and stay in the encrypted "
                                        "project. Client names are self-reported."),
                                     empty_);
    description->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(description);
    emptyColumn->addStretch(2);
    column->addWidget(empty_, 1);
    return page;
}

void AgentControls::refresh() {
    const QSignalBlocker enableBlock(enable_);
    const QSignalBlocker shareBlock(share_);
    enable_->setChecked(agents_.enabled());
    // Agents cannot reach this copy: nothing to switch on, no settings to hand out.
    const std::optional<std::string>& failure = agents_.listenerFailure();
    const QString unreachable = failure ? qtext(*failure) : QString();
    enable_->setEnabled(!failure);
    claude_->setEnabled(!failure);
    codex_->setEnabled(!failure);
    accessUnreachable_->setMessage(unreachable);
    accessUnreachable_->setVisible(failure.has_value());
    connectionUnreachable_->setText(unreachable);
    connectionUnreachable_->setVisible(failure.has_value());
    share_->setChecked(agents_.enabled() && agents_.allowContent());
    share_->setEnabled(agents_.enabled());
    const auto folderPath = [](const std::optional<AgentFolder>& folder) {
        return folder ? std::optional(folder->path) : std::nullopt;
    };
    input_->setText(
        qtext(AgentControlsPresentation::folderTitle(folderPath(agents_.inputFolder()))));
    output_->setText(
        qtext(AgentControlsPresentation::folderTitle(folderPath(agents_.outputFolder()))));
    remove_->setEnabled(AgentControlsPresentation::canRemoveFolders(
        editor_.busy(), agents_.inputFolder().has_value(), agents_.outputFolder().has_value()));
    const QString message = agents_.message() ? qtext(*agents_.message()) : QString();
    if (accessMessage_->text() != message)
        accessMessage_->setMessage(message);
    accessMessageRow_->setVisible(!message.isEmpty());
    connectionMessage_->setText(message);
    connectionMessage_->setVisible(!message.isEmpty());
    session_->setVisible(!agents_.lastClient().empty());
    lastClient_->setText(qtext(agents_.lastClient()));
    lastAction_->setText(qtext(agents_.lastAction()));
}

void AgentControls::refreshActivity() {
    while (QLayoutItem* item = cards_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& project = editor_.project();
    const bool any = project && project->agentActivity && !project->agentActivity->empty();
    changes_->setVisible(any);
    empty_->setVisible(!any);
    if (!any)
        return;
    const bool dark = Brand::isDark(palette());
    for (const AgentActivityCard& entry :
         AgentControlsPresentation::recentChanges(*project->agentActivity)) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("agent.change"));
        card->setFrameShape(QFrame::StyledPanel);
        card->setBackgroundRole(QPalette::Base);
        card->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        auto* tile = new QLabel(card);
        tile->setFixedSize(30, 30);
        tile->setAlignment(Qt::AlignCenter);
        tile->setPixmap(
            symbol(QStringLiteral("view-history"), QStyle::SP_BrowserReload, Brand::accent)
                .pixmap(18, 18));
        tile->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 6px;").arg(Brand::soft.in(dark).name()));
        row->addWidget(tile, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(4);
        auto* title = new QLabel(qtext(entry.title), card);
        QFont titleFont = TextStyle::callout(title->font());
        titleFont.setWeight(QFont::Medium);
        title->setFont(titleFont);
        lines->addWidget(title);
        lines->addWidget(agentCaption(qtext(entry.subtitle), card));
        row->addLayout(lines, 1);
        const QDateTime when =
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(entry.date.unixSeconds()));
        auto* time = agentCaption(QLocale().toString(when.time(), QLocale::ShortFormat), card);
        time->setWordWrap(false);
        row->addWidget(time, 0, Qt::AlignTop);
        card->setAccessibleName(qtext(entry.title));
        cards_->addWidget(card);
    }
}

QList<QWidget*> AgentControls::changeCards() const {
    QList<QWidget*> cards;
    if (changes_->isHidden())
        return cards;
    for (int index = 0; index < cards_->count(); ++index)
        cards.append(cards_->itemAt(index)->widget());
    return cards;
}

} // namespace pelorin
