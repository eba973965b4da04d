#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace pelorin {

class AgentController;
class Announcer;
class AnnouncingLabel;
class DocumentModel;

// The sheet in which the user governs the agent bridge: agent control and content sharing, the
// two folders, the client configuration, the connection key and the agent's recent changes to
// the open project. It holds only which section is shown; every switch and button is one call of
// the controller, and what it shows is read back from the controller, so a refused switch-on
// springs back.
class AgentControls final : public QWidget {
    Q_OBJECT

public:
    enum class Section { access, connection, activity };

    AgentControls(AgentController& agents, DocumentModel& editor, Announcer& announcer,
                  std::function<void()> close, QWidget* parent = nullptr);

    void showSection(Section section);

    QCheckBox* enableSwitch() const { return enable_; }
    QCheckBox* shareSwitch() const { return share_; }
    QPushButton* inputButton() const { return input_; }
    QPushButton* outputButton() const { return output_; }
    QPushButton* removeButton() const { return remove_; }
    QLabel* accessMessage() const;
    QLabel* connectionMessage() const { return connectionMessage_; }
    // Why agents cannot reach this copy, in the Access and the Connection section; hidden while
    // they can.
    QLabel* accessUnreachable() const;
    QLabel* connectionUnreachable() const { return connectionUnreachable_; }
    QPushButton* claudeButton() const { return claude_; }
    QPushButton* codexButton() const { return codex_; }
    // The cards of "Recent document changes", newest first (empty while the empty state shows).
    QList<QWidget*> changeCards() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* accessPage();
    QWidget* connectionPage();
    QWidget* activityPage();
    void refresh();
    void refreshActivity();

    AgentController& agents_;
    DocumentModel& editor_;
    Announcer& announcer_;
    std::vector<QPushButton*> sections_;
    QStackedWidget* pages_ = nullptr;
    QCheckBox* enable_ = nullptr;
    QCheckBox* share_ = nullptr;
    QPushButton* input_ = nullptr;
    QPushButton* output_ = nullptr;
    QPushButton* remove_ = nullptr;
    QWidget* accessMessageRow_ = nullptr;
    AnnouncingLabel* accessMessage_ = nullptr;
    QLabel* connectionMessage_ = nullptr;
    AnnouncingLabel* accessUnreachable_ = nullptr;
    QLabel* connectionUnreachable_ = nullptr;
    QPushButton* claude_ = nullptr;
    QPushButton* codex_ = nullptr;
    QWidget* session_ = nullptr;
    QLabel* lastClient_ = nullptr;
    QLabel* lastAction_ = nullptr;
    QWidget* changes_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    QWidget* empty_ = nullptr;
};

} // namespace pelorin
