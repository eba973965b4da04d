#pragma once

#include "Pelorin/model/advisories/AdvisorySheetModel.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class DocumentModel;

// The sheet "Advisory checks": a picker of the six checks, the status line of the one shown,
// the error line, the set-aside summary and the chosen section's items in a scroll area. A thin
// view over AdvisorySheetModel: it draws what the model gives and forwards presses and typing;
// every change of the model redraws it. A redraw keeps the blocks that stay as they were and
// only brings their buttons and fields up to date, and a long section is drawn some blocks at a
// time over turns of the event loop, so a section of thousands of items keeps the sheet
// responsive.
class AdvisoryWorkspace final : public QWidget {
    Q_OBJECT

public:
    AdvisoryWorkspace(DocumentModel& editor, Announcer& announcer, std::function<void()> close,
                      QWidget* parent = nullptr);

    AdvisorySheetModel& model() { return model_; }
    // The six segments of the picker, in order, with the check each shows.
    const std::vector<std::pair<QPushButton*, std::string>>& segments() const { return segments_; }
    QLabel* status() const { return status_; }
    // The widget holding the drawn section.
    QWidget* section() const { return section_; }
    // Whether blocks of the section still wait to be drawn on a later turn of the event loop.
    bool drawing() const { return drawPending_; }

private:
    // One block as drawn: what it shows (its key, without what may change in place) and its
    // controls in the order the block lists them, so that a redraw of the same block only
    // brings their state and actions up to date.
    struct DrawnBlock {
        std::string key;
        QWidget* widget = nullptr;
        std::vector<QPushButton*> buttons;
        std::vector<QLineEdit*> fields;
        QCheckBox* toggle = nullptr;
    };

    void later(std::function<void()> action);
    void showCheck();
    void showStatus();
    void refresh();
    void drawSection();
    void drawMore();
    // Brings the drawn block's controls up to `block`, whose actions they take over.
    void bind(AdvisoryBlock& block, DrawnBlock& drawn);
    static std::string key(const AdvisoryBlock& block);
    QWidget* blockWidget(const AdvisoryBlock& block, const QString& name, QWidget* parent,
                         DrawnBlock& drawn);
    QWidget* rowWidget(const AdvisoryRow& row, const QString& name, QWidget* parent,
                       DrawnBlock& drawn);
    QWidget* controlsWidget(const AdvisoryControls& controls, const QString& name, QWidget* parent,
                            DrawnBlock& drawn);
    QLabel* textLabel(const AdvisoryText& text, QWidget* parent) const;
    QPushButton* button(const QString& label, const QString& name, QWidget* parent,
                        DrawnBlock& drawn);

    AdvisorySheetModel model_;
    std::vector<std::pair<QPushButton*, std::string>> segments_;
    QWidget* statusRow_ = nullptr;
    QLabel* status_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QWidget* asideRow_ = nullptr;
    QLabel* aside_ = nullptr;
    QPushButton* showAgain_ = nullptr;
    QVBoxLayout* sectionLayout_ = nullptr;
    QWidget* section_ = nullptr;
    QVBoxLayout* blocks_ = nullptr;
    std::vector<DrawnBlock> drawn_;
    // The section as the model last gave it: the blocks past those drawn wait for a later turn
    // (the drawn ones have handed their actions to their controls).
    std::vector<AdvisoryBlock> pending_;
    // What each control does now: a redraw rebinds them, since the model's actions capture the
    // state they were made in.
    std::map<QObject*, std::function<void()>> presses_;
    std::map<QObject*, std::function<void(const std::string&)>> edits_;
    std::map<QObject*, std::function<void(bool)>> toggles_;
    // More blocks wait to be drawn on the next turn of the event loop.
    bool drawPending_ = false;
};

} // namespace pelorin
