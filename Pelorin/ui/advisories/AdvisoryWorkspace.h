#pragma once

#include "Pelorin/model/advisories/AdvisorySheetModel.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
// every change of the model redraws it.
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

private:
    void later(std::function<void()> action);
    void showCheck();
    void refresh();
    void drawSection();
    QWidget* blockWidget(const AdvisoryBlock& block, const QString& name, QWidget* parent);
    QWidget* rowWidget(const AdvisoryRow& row, const QString& name, QWidget* parent);
    QWidget* controlsWidget(const AdvisoryControls& controls, const QString& name, QWidget* parent);
    QLineEdit* fieldWidget(const AdvisoryField& field, const QString& name, QWidget* parent);
    QLabel* textLabel(const AdvisoryText& text, QWidget* parent) const;
    QPushButton* button(const AdvisoryButton& button, const QString& name, QWidget* parent);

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
    // The typed fields of the drawn section by the passage each belongs to, and while a section
    // is drawn, those of the last drawing not yet placed again.
    std::map<std::string, QLineEdit*> fields_;
    std::map<std::string, QLineEdit*> carried_;
};

} // namespace pelorin
