#include "Pelorin/model/tools/FormBuilderModel.h"

#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <utility>

namespace pelorin {

FormBuilderModel::FormBuilderModel(FormBuilderHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    host_.watch(*this, [this] { emit changedState(); });
}

void FormBuilderModel::load() {
    const std::optional<LocalProject>& open = project();
    fields_ = open ? open->edits.newFields.value_or(std::vector<NewFieldEdit>())
                   : std::vector<NewFieldEdit>();
    loaded_ = fields_;
    selected_ = fields_.empty() ? std::nullopt : std::optional(fields_.front().id);
    emit changedState();
}

std::int64_t FormBuilderModel::pageCount() const {
    const std::optional<LocalProject>& open = project();
    if (!open)
        return 1;
    return std::max<std::int64_t>(1, open->inspection->pageCount);
}

std::vector<StructureItem> FormBuilderModel::parents() const {
    const std::optional<LocalProject>& open = project();
    if (!open)
        return {};
    return NewFieldEdit::parents(*open->inspection, open->edits.structure);
}

void FormBuilderModel::setSelected(std::optional<std::string> id) {
    if (selected_ == id)
        return;
    selected_ = std::move(id);
    emit changedState();
}

const NewFieldEdit* FormBuilderModel::selectedControl() const {
    if (!selected_)
        return nullptr;
    const auto found = std::ranges::find(fields_, *selected_, &NewFieldEdit::id);
    return found == fields_.end() ? nullptr : &*found;
}

NewFieldEdit* FormBuilderModel::selectedMutable() {
    return const_cast<NewFieldEdit*>(std::as_const(*this).selectedControl());
}

std::string FormBuilderModel::freeName() const {
    const std::optional<LocalProject>& open = project();
    const auto taken = [&](const std::string& name) {
        if (std::ranges::find(fields_, name, &NewFieldEdit::name) != fields_.end())
            return true;
        // Existing fields are compared by their whole name here; saving compares the first part
        // of each, so a proposed name can still be refused then.
        return open && std::ranges::find(open->inspection->forms, name, &PDFField::name) !=
                           open->inspection->forms.end();
    };
    for (std::size_t number = fields_.size() + 1;; ++number) {
        std::string name = "field_" + std::to_string(number);
        if (!taken(name))
            return name;
    }
}

void FormBuilderModel::add() {
    const std::vector<StructureItem> containers = parents();
    if (containers.empty())
        return;
    NewFieldEdit control = NewFieldEdit::create(
        freeName(), "", "text", 1, std::vector<double>(newBounds.begin(), newBounds.end()),
        containers.front().id, false, false);
    selected_ = control.id;
    fields_.push_back(std::move(control));
    emit changedState();
}

void FormBuilderModel::remove() {
    if (!selected_)
        return;
    std::erase_if(fields_,
                  [this](const NewFieldEdit& control) { return control.id == *selected_; });
    selected_ = fields_.empty() ? std::nullopt : std::optional(fields_.front().id);
    emit changedState();
}

void FormBuilderModel::move(int offset) {
    if (!selected_)
        return;
    const auto found = std::ranges::find(fields_, *selected_, &NewFieldEdit::id);
    if (found == fields_.end())
        return;
    const auto index = static_cast<std::ptrdiff_t>(found - fields_.begin());
    const std::ptrdiff_t target = index + offset;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(fields_.size()))
        return;
    std::iter_swap(found, fields_.begin() + target);
    emit changedState();
}

void FormBuilderModel::edit(const std::function<void(NewFieldEdit&)>& change) {
    NewFieldEdit* control = selectedMutable();
    if (!control)
        return;
    change(*control);
    emit changedState();
}

void FormBuilderModel::choose(const QRectF& rectangle) {
    const QRectF region = rectangle.normalized();
    // Page space grows upward, so the rectangle's numerically smallest y is its bottom.
    edit([&region](NewFieldEdit& control) {
        control.bounds = {region.left(), region.top(), region.right(), region.bottom()};
    });
}

QRectF FormBuilderModel::rectangle() const {
    const NewFieldEdit* control = selectedControl();
    if (!control || control->bounds.size() != 4)
        return {};
    const std::vector<double>& b = control->bounds;
    return QRectF(b[0], b[1], b[2] - b[0], b[3] - b[1]);
}

void FormBuilderModel::save() {
    if (!changed()) {
        emit closeRequested();
        return;
    }
    try {
        host_.applyNewFields(fields_);
    } catch (const LocalError& failure) {
        setError(failure.sentence());
        return;
    }
    loaded_ = fields_;
    setError(std::nullopt);
    emit closeRequested();
}

void FormBuilderModel::cancel() {
    if (changed())
        setConfirmCancel(true);
    else
        emit closeRequested();
}

void FormBuilderModel::discard() {
    setConfirmCancel(false);
    emit closeRequested();
}

void FormBuilderModel::keepEditing() {
    setConfirmCancel(false);
}

void FormBuilderModel::setError(std::optional<std::string> value) {
    if (error_ == value)
        return;
    error_ = std::move(value);
    emit errorChanged();
}

void FormBuilderModel::setConfirmCancel(bool value) {
    if (confirmCancel_ == value)
        return;
    confirmCancel_ = value;
    emit confirmCancelChanged();
}

} // namespace pelorin
