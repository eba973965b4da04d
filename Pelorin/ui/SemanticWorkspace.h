#pragma once

#include "Pelorin/model/SemanticDraft.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QPushButton;
class QStackedWidget;

namespace pelorin {

class AnnouncingLabel;
class Announcer;
class DocumentModel;
class PDFCanvasState;
class SemanticFontsMode;
class SemanticRolesMode;
class SheetWindowGuard;

// The "Fonts & tag roles" sheet: a header with Cancel (Escape), which drops every draft, and "Save
// draft"; the "Repair area" picker; the error line of a refused save; and the fonts or the roles
// mode. Both modes share one draft, saved in one step; the sheet closes through `close` once the
// document took it. Closing its window is Cancel.
class SemanticWorkspace final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize wanted{1060, 690};

    SemanticWorkspace(std::unique_ptr<SemanticHost> host, Announcer& announcer,
                      std::function<void()> close, QWidget* parent = nullptr);
    // The sheet of the running application, over the open document.
    static SemanticWorkspace* make(DocumentModel& editor, Announcer& announcer,
                                   std::function<void()> close);
    ~SemanticWorkspace() override;

    SemanticDraft& draft() const { return *draft_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }
    AnnouncingLabel* errorLine() const { return error_; }
    QAbstractButton* modeButton(SemanticDraft::Mode mode) const;
    SemanticFontsMode* fontsMode() const { return fonts_; }
    SemanticRolesMode* rolesMode() const { return roles_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePicker();
    void refresh();
    void save();
    void leave();

    std::unique_ptr<SemanticHost> host_;
    std::unique_ptr<SemanticDraft> draft_;
    std::unique_ptr<PDFCanvasState> canvas_;
    std::function<void()> close_;
    Announcer& announcer_;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    std::vector<QPushButton*> modes_;
    QStackedWidget* content_ = nullptr;
    SemanticFontsMode* fonts_ = nullptr;
    SemanticRolesMode* roles_ = nullptr;
    SheetWindowGuard* windowGuard_ = nullptr;
};

} // namespace pelorin
