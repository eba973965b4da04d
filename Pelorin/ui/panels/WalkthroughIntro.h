#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace pelorin {

class DocumentModel;

// The offer of the guided first document: the five steps it takes, "Skip", and "Open the
// sample", which closes the sheet and starts the walkthrough. Starting needs a free model that
// no agent controls.
class WalkthroughIntro final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 560;

    WalkthroughIntro(DocumentModel& editor, std::function<void()> close, QWidget* parent = nullptr);

    // The walkthrough can start now.
    static bool available(const DocumentModel& editor);

    QPushButton* skipButton() const { return skip_; }
    QPushButton* startButton() const { return start_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* stepList();
    QWidget* buttonRow();
    void refresh();
    void start();

    DocumentModel& editor_;
    std::function<void()> close_;
    QPushButton* skip_ = nullptr;
    QPushButton* start_ = nullptr;
};

} // namespace pelorin
