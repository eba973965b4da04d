#pragma once

#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace pelorin {

class EmptyStateView;
class SemanticDraft;

// "Custom tag roles": one card per entry of the role map draft, each with the standard role it
// stands for, and the removal of the PDF's overrides of standard roles. Reads and forwards to the
// draft only; nothing here depends on whether editing is open.
class SemanticRolesMode final : public QWidget {
    Q_OBJECT

public:
    explicit SemanticRolesMode(SemanticDraft& draft, QWidget* parent = nullptr);

    QWidget* overrideRow() const { return overrideRow_; }
    QPushButton* overrideButton() const { return override_; }
    bool showsCards() const;
    EmptyStateView* emptyState() const { return empty_; }
    // The picker and the "Remove unused" button (none when the card has none) of each card.
    const std::vector<QComboBox*>& pickers() const { return pickers_; }
    const std::vector<QPushButton*>& removeButtons() const { return removes_; }

    // Shows the draft as it is now.
    void refresh();

private:
    void rebuildCards();
    QWidget* makeCard(std::size_t index);

    SemanticDraft& draft_;
    QWidget* overrideRow_ = nullptr;
    QPushButton* override_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* cardsPane_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    std::vector<QComboBox*> pickers_;
    std::vector<QPushButton*> removes_;
    // The custom names the cards were built for, in order.
    std::vector<std::string> cardNames_;
};

} // namespace pelorin
