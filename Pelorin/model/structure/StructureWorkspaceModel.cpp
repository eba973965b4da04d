#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include "core/base/LocalError.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace pelorin {

namespace {

constexpr const char* preparationFailed = "The structure couldn't be prepared: ";

} // namespace

StructureWorkspaceModel::StructureWorkspaceModel(StructureWorkspaceHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    host_.watchEditing(*this, [this] { emit editingChanged(); });
}

void StructureWorkspaceModel::start() {
    if (!host_.project())
        return;
    // Values typed in the inspector enter the draft first: once the plan is taken, element edits
    // made later in the inspector no longer reach it.
    host_.saveTypedEdits();
    if (!host_.project())
        return;
    const LocalProject& project = *host_.project();
    // Every showing starts afresh.
    setError(std::nullopt);
    setConfirmLeaving(false);
    setAfterLeaving(nullptr);
    restoringSelection_ = false;
    if (!showing_.empty()) {
        showing_.clear();
        emit sheetsChanged();
    }
    plan_ = std::make_shared<std::vector<StructureItem>>();
    baseline_.clear();
    structureText_.reset();
    overlayModel_.reset();
    planReplaced();
    rebuildRows();
    selected_.reset();
    notes_ = project.taggingNotes.value_or(std::map<std::string, TaggingNote>{});
    preparingPlan_ = true;
    prepared_ = false;
    preparingPreview_ = false;
    // Taken now, so that a sheet closed while it prepares does not leave the request for the
    // next one; it is applied once the plan has arrived.
    if (std::optional<std::string> artifact = host_.takePendingArtifact())
        pendingArtifact_ = std::move(artifact);
    emit planChanged();
    emit selectionChanged();
    emit editingChanged();
    // The plan, its comparable copies and its preview are worked out on the executor, from a
    // copy of the draft's edits and the shared inspection.
    const std::uint64_t request = ++request_;
    host_.preparation().post([inspection = project.inspection, edits = project.edits,
                              post = calls_.directPoster(), self = this, request] {
        std::shared_ptr<PlanStart> prepared;
        std::string failure;
        // Nothing may escape the worker: a failure (new element ids need the system's random
        // bytes) reaches the error line instead.
        try {
            prepared = std::make_shared<PlanStart>(PlanStart::of(*inspection, edits));
        } catch (const std::exception& refused) {
            failure = refused.what();
        }
        post([self, request, inspection, prepared, failure] {
            if (!self->current(request, inspection)) {
                if (request == self->request_)
                    self->start(); // the document changed meanwhile: start over with it
            } else if (prepared) {
                self->started(std::move(*prepared));
            } else {
                self->preparingPlan_ = false;
                self->setError(preparationFailed + failure);
                emit self->planChanged();
                emit self->editingChanged();
            }
        });
    });
}

bool StructureWorkspaceModel::current(std::uint64_t request,
                                      const Shared<PDFInspection>& inspection) const {
    const auto& project = host_.project();
    return request == request_ && project && project->inspection.sharesWith(inspection);
}

void StructureWorkspaceModel::started(PlanStart start) {
    preparingPlan_ = false;
    prepared_ = true;
    plan_ = std::make_shared<std::vector<StructureItem>>(std::move(start.plan));
    baseline_ = std::move(start.baseline);
    planReplaced();
    rebuildRows();
    const auto& chosen = host_.selectedNode();
    if (find(chosen))
        selected_ = chosen;
    else if (!plan_->empty())
        selected_ = plan_->front().id;
    else
        selected_.reset();
    emit selectionChanged();
    load();
    previewed(host_.project()->inspection, std::move(start.preview));
    emit editingChanged();
    markPendingArtifact(*host_.project()->inspection);
}

const StructureItem* StructureWorkspaceModel::find(const std::optional<std::string>& id) const {
    if (!id)
        return nullptr;
    const auto found =
        std::find_if(plan_->begin(), plan_->end(),
                     [&](const StructureItem& element) { return element.id == *id; });
    return found == plan_->end() ? nullptr : &*found;
}

const PDFInspection* StructureWorkspaceModel::inspection() const {
    const auto& project = host_.project();
    return project ? &*project->inspection : nullptr;
}

bool StructureWorkspaceModel::reporting(const std::function<void()>& step) {
    try {
        step();
    } catch (const LocalError& refused) {
        setError(refused.what());
        return false;
    }
    return true;
}

std::optional<StructureItem> StructureWorkspaceModel::item() const {
    const StructureItem* found = find(selected_);
    return found ? std::optional(*found) : std::nullopt;
}

bool StructureWorkspaceModel::editsCell() const {
    return role_ == "TH" || role_ == "TD";
}

bool StructureWorkspaceModel::editsHeaderScope() const {
    return role_ == "TH";
}

template <class T> void StructureWorkspaceModel::setField(T& field, T value) {
    if (field == value)
        return;
    field = std::move(value);
    emit fieldsChanged();
}

void StructureWorkspaceModel::setRole(std::string value) {
    setField(role_, std::move(value));
}
void StructureWorkspaceModel::setParentID(std::string value) {
    setField(parentID_, std::move(value));
}
void StructureWorkspaceModel::setAlt(std::string value) {
    setField(alt_, std::move(value));
}
void StructureWorkspaceModel::setLanguage(std::string value) {
    setField(language_, std::move(value));
}
void StructureWorkspaceModel::setActualText(std::string value) {
    setField(actualText_, std::move(value));
}
void StructureWorkspaceModel::setScope(std::string value) {
    setField(scope_, std::move(value));
}
void StructureWorkspaceModel::setRowSpan(std::int64_t value) {
    setField(rowSpan_, value);
}
void StructureWorkspaceModel::setColSpan(std::int64_t value) {
    setField(colSpan_, value);
}
void StructureWorkspaceModel::setHeaders(std::set<std::string> value) {
    setField(headers_, std::move(value));
}

void StructureWorkspaceModel::setHeader(const std::string& id, bool on) {
    std::set<std::string> next = headers_;
    if (on)
        next.insert(id);
    else
        next.erase(id);
    setHeaders(std::move(next));
}

void StructureWorkspaceModel::setSemanticPreview(bool value) {
    if (semanticPreview_ == value)
        return;
    semanticPreview_ = value;
    emit semanticPreviewChanged();
}

void StructureWorkspaceModel::setError(std::optional<std::string> value) {
    if (error_ == value)
        return;
    error_ = std::move(value);
    emit errorChanged();
}

void StructureWorkspaceModel::setPlan(std::vector<StructureItem> next) {
    if (next == *plan_)
        return;
    plan_ = std::make_shared<std::vector<StructureItem>>(std::move(next));
    refreshOverlay();
}

std::shared_ptr<const std::vector<StructureItem>> StructureWorkspaceModel::sharedPlan() const {
    // A sheet may pass its share to a worker and close before the worker has finished, so the
    // share's last holder may be that worker. The share handed out holds one of the model's and
    // sends it back to be let go here, after the worker's reading, for `writablePlan`.
    return {plan_.get(), [held = plan_,
                          post = calls_.directPoster()](const std::vector<StructureItem>*) mutable {
                post([held = std::move(held)]() mutable { held.reset(); });
            }};
}

std::vector<StructureItem>& StructureWorkspaceModel::writablePlan() {
    // Only this model hands the plan out, so a count of one cannot grow meanwhile. Workers
    // hand their shares back to be let go on this thread, so a count of one also means that
    // their reading is over.
    if (plan_.use_count() > 1)
        plan_ = std::make_shared<std::vector<StructureItem>>(*plan_);
    return *plan_;
}

void StructureWorkspaceModel::planReplaced() {
    parentCandidates_.reset();
    headerCells_.reset();
    validatedAgainst_.reset();
}

void StructureWorkspaceModel::setNotes(std::map<std::string, TaggingNote> value) {
    if (notes_ == value)
        return;
    notes_ = std::move(value);
    rebuildRows();
    emit planChanged();
}

void StructureWorkspaceModel::load() {
    const StructureItem* element = find(selected_);
    if (!element)
        return;
    role_ = element->role;
    parentID_ = element->parent.value_or("");
    alt_ = element->alt.value_or("");
    language_ = element->language.value_or("");
    actualText_ = element->actualText.value_or("");
    scope_ = element->scope.value_or("");
    rowSpan_ = element->rowSpan.value_or(1);
    colSpan_ = element->colSpan.value_or(1);
    headers_.clear();
    if (element->headers)
        headers_.insert(element->headers->begin(), element->headers->end());
    emit fieldsChanged();
}

bool StructureWorkspaceModel::apply(const std::optional<std::string>& target) {
    const std::optional<std::string> id = target ? target : selected_;
    if (!id)
        return true;
    const PDFInspection* checked = inspection();
    const std::vector<StructureItem>& before = *plan_;
    const auto found =
        std::find_if(before.begin(), before.end(),
                     [&](const StructureItem& element) { return element.id == *id; });
    if (found == before.end() || !checked)
        return false;
    StructureItem element = *found;
    element.role = role_;
    element.parent = parentID_.empty() ? std::nullopt : std::optional(parentID_);
    // A text left empty on an element that has none keeps it absent (absent leaves the file as
    // it is, empty removes the entry): passing over an element then changes nothing, and a
    // change of selection costs nothing however large the plan.
    const auto typed = [](std::optional<std::string>& field, const std::string& value) {
        if (field || !value.empty())
            field = value;
    };
    typed(element.alt, alt_);
    typed(element.language, language_);
    typed(element.actualText, actualText_);
    if (editsCell()) {
        element.scope = role_ == "TH" ? scope_ : std::string();
        element.rowSpan = rowSpan_;
        element.colSpan = colSpan_;
        element.headers = std::vector<std::string>(headers_.begin(), headers_.end());
    } else {
        element.scope.reset();
        element.rowSpan.reset();
        element.colSpan.reset();
        element.headers.reset();
    }
    // Fields that change nothing leave a plan that has passed validation as it is.
    const auto& project = host_.project();
    if (element == *found) {
        if (!(validatedAgainst_ && project && validatedAgainst_->sharesWith(project->inspection))) {
            if (!reporting([&] { StructurePlan::validate(*plan_, *checked); }))
                return false;
            if (project)
                validatedAgainst_ = project->inspection;
        }
        setError(std::nullopt);
        return true;
    }
    // A plan that passed validation with only the element's texts changed is checked on those
    // texts alone.
    StructureItem texts = *found;
    texts.alt = element.alt;
    texts.actualText = element.actualText;
    texts.language = element.language;
    const bool textsOnly = texts == element && validatedAgainst_ && project &&
                           validatedAgainst_->sharesWith(project->inspection);
    // The element is changed in place and put back when the plan no longer validates, so a long
    // plan is not copied for one element.
    const auto position = static_cast<std::size_t>(found - before.begin());
    std::vector<StructureItem>& plan = writablePlan();
    std::swap(plan[position], element);
    if (!reporting([&] {
            if (textsOnly)
                StructurePlan::validateTexts(plan[position]);
            else
                StructurePlan::validate(plan, *checked);
        })) {
        std::swap(plan[position], element);
        return false;
    }
    // The list order follows the parents alone.
    if (plan[position].parent == element.parent) {
        planReplaced();
        announcePlan();
    } else {
        refreshOverlay();
    }
    if (project)
        validatedAgainst_ = project->inspection;
    setError(std::nullopt);
    return true;
}

void StructureWorkspaceModel::setSelected(std::optional<std::string> value) {
    if (value == selected_)
        return;
    std::optional<std::string> from = std::move(selected_);
    selected_ = std::move(value);
    emit selectionChanged();
    selectionMoved(from);
}

void StructureWorkspaceModel::restoreSelection(std::optional<std::string> value) {
    if (value == selected_)
        return;
    restoringSelection_ = true;
    setSelected(std::move(value));
}

void StructureWorkspaceModel::selectionMoved(const std::optional<std::string>& from) {
    if (restoringSelection_) {
        restoringSelection_ = false;
        return;
    }
    if (!find(from)) {
        load();
        return;
    }
    if (apply(from)) {
        load();
        return;
    }
    // The user stays on the element whose fields failed. The list is still handling the change
    // it reported, so the selection goes back on the next turn.
    restoringSelection_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, from] {
            if (selected_ == from) {
                restoringSelection_ = false;
                return;
            }
            restoringSelection_ = true;
            setSelected(from);
        },
        Qt::QueuedConnection);
}

} // namespace pelorin
