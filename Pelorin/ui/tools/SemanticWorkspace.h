#pragma once

#include "Pelorin/model/tools/SemanticDraft.h"
#include "Pelorin/ui/widgets/sheets/ModeSheet.h"

#include <QSize>

#include <functional>
#include <memory>

class QAbstractButton;

namespace pelorin {

class Announcer;
class DocumentModel;
class PDFCanvasState;
class SemanticFontsMode;
class SemanticRolesMode;

// The "Fonts & tag roles" sheet: a header with Cancel (Escape), which drops every draft, and "Save
// draft"; the "Repair area" picker; the error line of a refused save; and the fonts or the roles
// mode. Both modes share one draft, saved in one step; the sheet closes through `close` once the
// document took it. Closing its window is Cancel.
class SemanticWorkspace final : public ModeSheet {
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
    QAbstractButton* modeButton(SemanticDraft::Mode mode) const;
    SemanticFontsMode* fontsMode() const { return fonts_; }
    SemanticRolesMode* rolesMode() const { return roles_; }

private:
    void refresh();
    void save();

    std::unique_ptr<SemanticHost> host_;
    std::unique_ptr<SemanticDraft> draft_;
    std::unique_ptr<PDFCanvasState> canvas_;
    SemanticFontsMode* fonts_ = nullptr;
    SemanticRolesMode* roles_ = nullptr;
};

} // namespace pelorin
