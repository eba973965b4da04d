#pragma once

#include <QWidget>

class QLabel;

namespace pelorin {

class AgentController;

// The strip over the document while an agent has editing control: it says so, tells whether
// the agent's replies may carry document content, and gives the document back to the user.
class AgentBanner final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 38;

    explicit AgentBanner(AgentController& agents, QWidget* parent = nullptr);

    QString sharing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AgentController& agents_;
    QLabel* sharing_;
};

} // namespace pelorin
