#pragma once

#include "Pelorin/model/tools/DocumentToolsModel.h"
#include "Pelorin/ui/tools/ToolsPane.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace pelorin {

class Announcer;
class SheetHeader;

// The builders of the sheets the document tools present over themselves, each given the action
// that closes it. One left empty has nothing to show.
struct DocumentToolsSheets {
    using Build = std::function<QWidget*(std::function<void()> close)>;
    Build recognisedText;
    Build colors;
    // The form-control builder is a dialog of its own, opened over `over`'s window.
    std::function<QDialog*(QWidget& over)> formBuilder;
};

// The "Document tools" sheet: a header whose Done (and Escape) keeps the typed values and
// closes, the "Tool" picker of six tabs, the current tab while a project is open, and the busy
// and notice lines of the document model. Closing its window any other way discards what was
// typed. The document model's errors show in the main window's alert over this sheet.
class DocumentTools final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize wanted{800, 640};
    static constexpr int tabCount = 6;

    DocumentTools(std::unique_ptr<ToolsHost> host, DocumentToolsSheets sheets, Announcer& announcer,
                  std::function<void()> close, QWidget* parent = nullptr);
    ~DocumentTools() override;

    DocumentToolsModel& model() const { return *model_; }
    SheetHeader* header() const { return header_; }
    QAbstractButton* tabButton(DocumentToolsModel::Tab tab) const;
    ToolsPane* pane(DocumentToolsModel::Tab tab) const;
    QScrollArea* content() const { return scroll_; }
    QWidget* busyRow() const { return busyRow_; }
    QLabel* noticeLine() const { return notice_; }
    // The sheet presented over this one, while it is open.
    QDialog* presented(ToolsNestedSheet sheet) const;

protected:
    // Escape that a focused control passes on (a text editor takes no shortcut for it) is Done
    // too, before the dialog would take it as a discarding close.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makePicker();
    QWidget* makeBusyRow();
    void refresh();
    void present(ToolsNestedSheet sheet);
    // Builds and opens `sheet` over this one; none when it has no builder.
    QDialog* nestedDialog(ToolsNestedSheet sheet);
    void finish();

    std::unique_ptr<ToolsHost> host_;
    std::unique_ptr<DocumentToolsModel> model_;
    DocumentToolsSheets sheets_;
    std::function<void()> close_;
    SheetHeader* header_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::array<ToolsPane*, tabCount> panes_{};
    QWidget* busyRow_ = nullptr;
    QLabel* stage_ = nullptr;
    QLabel* notice_ = nullptr;
    std::map<ToolsNestedSheet, QPointer<QDialog>> open_;
};

} // namespace pelorin
