#pragma once

#include "Pelorin/model/tools/FormBuilderHost.h"
#include "core/model/NewFieldEdit.h"
#include "core/model/StructureItem.h"

#include <QObject>
#include <QRectF>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The form-control builder "Build form controls": a working copy of the draft's new form
// controls, edited one selected control at a time and stored whole through the host. Nothing
// reaches the project before `save()`; leaving with unsaved changes asks first, so one Escape
// never drops a list of drafted controls.
//
// GUI thread only.
class FormBuilderModel final : public QObject {
    Q_OBJECT

public:
    // The sheet adds no control once the list holds this many.
    static constexpr std::size_t maximumControls = 100;
    // Where a new control is placed on page 1: left, bottom, right, top in PDF points.
    static constexpr std::array<double, 4> newBounds{60, 140, 270, 164};

    // Starts with an empty list; `load` fills it. The host must outlive the model.
    explicit FormBuilderModel(FormBuilderHost& host, QObject* parent = nullptr);

    // Takes the open project's new controls (none without a project or draft list), remembers
    // them as loaded and selects the first.
    void load();

    const std::optional<LocalProject>& project() const { return host_.project(); }
    bool canEdit() const { return host_.canEdit(); }
    // The inspection's page count, at least 1; 1 without a project.
    std::int64_t pageCount() const;
    // The containers that may receive new controls, in the plan's reading order: those of the
    // draft's structure plan when it has one, else of the PDF's tags. Empty without a project.
    std::vector<StructureItem> parents() const;

    const std::vector<NewFieldEdit>& fields() const { return fields_; }
    const std::optional<std::string>& selected() const { return selected_; }
    const std::optional<std::string>& error() const { return error_; }
    bool confirmCancel() const { return confirmCancel_; }
    // The list differs from the one loaded, control by control, order included.
    bool changed() const { return fields_ != loaded_; }

    void setSelected(std::optional<std::string> id);
    // The first control with the selected id; none when nothing is selected or no control has it.
    const NewFieldEdit* selectedControl() const;
    bool canAdd() const { return fields_.size() < maximumControls; }
    // Whether Remove, Earlier and Later apply: something is selected.
    bool hasSelection() const { return selected_.has_value(); }

    // Appends a text field named "field_" and the first free number from the list's size plus
    // one, at `newBounds` on page 1 in the first container, and selects it. Nothing without a
    // container.
    void add();
    // Removes the selected control and selects the first one left.
    void remove();
    // Swaps the selected control with its neighbour: -1 earlier, +1 later; nothing at the edges.
    void move(int offset);
    // Applies one edit of the control editor to the selected control.
    void edit(const std::function<void(NewFieldEdit&)>& change);
    // A rectangle dragged on the page, in page points: it becomes the selected control's bounds
    // (minimum x, minimum y, maximum x, maximum y), all digits kept.
    void choose(const QRectF& rectangle);
    // The selected control's bounds as a page rectangle; empty when they are not four numbers.
    QRectF rectangle() const;

    // Leaving. `save` closes when nothing changed, else stores the list through the host and
    // closes, or stays with the refusal in `error`. `cancel` asks first when something changed;
    // `discard` closes without saving; `keepEditing` only closes the question.
    void save();
    void cancel();
    void discard();
    void keepEditing();

signals:
    // The list, the selection or the host's state changed: the views redraw.
    void changedState();
    void errorChanged();
    void confirmCancelChanged();
    // The builder is done; the sheet closes.
    void closeRequested();

private:
    void setError(std::optional<std::string> value);
    void setConfirmCancel(bool value);
    NewFieldEdit* selectedMutable();
    std::string freeName() const;

    FormBuilderHost& host_;
    std::vector<NewFieldEdit> fields_;
    std::vector<NewFieldEdit> loaded_;
    std::optional<std::string> selected_;
    std::optional<std::string> error_;
    bool confirmCancel_ = false;
};

} // namespace pelorin
