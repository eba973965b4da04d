#pragma once

#include "Pelorin/model/panels/InspectorFields.h"
#include "Pelorin/model/panels/InspectorHost.h"
#include "core/base/Uuid.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFNode.h"
#include "core/model/TypedEditRecovery.h"
#include "core/project/LocalProject.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

// The values typed in the inspector for the open document (title, language) and for the selected
// structure element (role, descriptions, language, table-cell attributes, MathML) before they are
// applied to the project's edit draft. It derives what to show from the inspection with the
// draft's element edits, carries typed values over a change of the draft underneath them (a
// field-wise three-way merge), applies them as the difference from the inspection (at most one
// element edit per element), applies them by itself when the selection leaves an element, and
// keeps unapplied values in the project as a recovery record so an interrupted run can offer
// them back. No operation fails or reports an error. GUI thread only.
class InspectorDraft final : public QObject {
    Q_OBJECT

public:
    using Fields = InspectorFields;

    explicit InspectorDraft(QObject* parent = nullptr);

    // The typed values, one by one and as a whole.
    const Fields& current() const { return current_; }
    const std::string& title() const { return current_.title; }
    const std::string& language() const { return current_.language; }
    const std::string& role() const { return current_.role; }
    const std::string& alt() const { return current_.alt; }
    const std::string& nodeLanguage() const { return current_.nodeLanguage; }
    const std::string& actualText() const { return current_.actualText; }
    const std::string& scope() const { return current_.scope; }
    const std::string& mathml() const { return current_.mathml; }
    std::int64_t rowSpan() const { return current_.rowSpan; }
    std::int64_t colSpan() const { return current_.colSpan; }
    const std::set<std::string>& headers() const { return current_.headers; }

    void setCurrent(Fields fields);
    void setTitle(std::string value);
    void setLanguage(std::string value);
    void setRole(std::string value);
    void setAlt(std::string value);
    void setNodeLanguage(std::string value);
    void setActualText(std::string value);
    void setScope(std::string value);
    void setMathml(std::string value);
    void setRowSpan(std::int64_t value);
    void setColSpan(std::int64_t value);
    void setHeaders(std::set<std::string> value);

    // The values derived from the project at the last refresh, and what the draft is bound to.
    const Fields& original() const { return original_; }
    const std::optional<Uuid>& projectID() const { return projectID_; }
    const std::optional<std::string>& nodeID() const { return nodeID_; }
    const std::optional<Fields>& lastAutosaved() const { return lastAutosaved_; }
    // Typed values differ from the derived ones.
    bool pending() const { return !(current_ == original_); }

    // Binds the draft to the open project, the selected element and the edit draft: nothing
    // without a project, and nothing unforced while all three are those of the last refresh.
    // Another project replaces the typed values; another element replaces them after applying
    // what was typed for the element being left (or, while editing is closed or a structure plan
    // owns the element properties, keeping it as a recovery record and applying it once it can
    // be, the document's title and language staying typed while editing is closed); the same
    // element merges them with the project's new values.
    void refresh(InspectorHost& editor, bool force);
    // Applies the typed values: the document's title and language, and one element edit for
    // `nodeID` holding what differs from the inspection. While a structure plan exists only
    // title and language are applied, and the element's typed values stay typed with their
    // recovery record. Ends with a quiet save on every path.
    void commit(InspectorHost& editor, const std::optional<std::string>& nodeID);
    // Applies pending values of the bound element before the model opens, validates or quits.
    void savePending(InspectorHost& editor);
    // Keeps pending values in the project as a recovery record, or discards the draft's own
    // record once nothing is pending.
    void autosave(InspectorHost& editor);
    // What restoring a kept record would change against what the inspector shows now, as
    // (name, value) pairs.
    std::vector<std::pair<std::string, std::string>>
    recoveryChanges(const TypedEditRecovery& record, const InspectorHost& editor) const;
    // Selects the record's element when it still exists and puts its values back as pending
    // typed values; the project is changed only by a later commit.
    void restore(const TypedEditRecovery& record, InspectorHost& editor);

    // The values the inspector shows for a project and an optional inspected element.
    static Fields fields(const LocalProject& project, const std::optional<PDFNode>& node);
    // Field by field: an untouched value (equal to `base`) takes `latest`, a typed one stays.
    static Fields merged(const Fields& current, const Fields& base, const Fields& latest);
    // The recovery record of `fields` for an element, kept at `savedAt`.
    static TypedEditRecovery recovery(const Fields& fields,
                                      const std::optional<std::string>& nodeID, Date savedAt);

signals:
    // The typed values or the derived ones changed.
    void changed();

private:
    // How an apply ended, so the automatic commit says "saved" only for what it wrote.
    enum class Applied { nothing, metadataOnly, all };

    Applied apply(InspectorHost& editor, const std::optional<std::string>& nodeID);
    // Keeps the typed values of the element being left when they cannot be applied now.
    void keepUnapplied(InspectorHost& editor);
    // Applies the values kept for left elements once editing is open again, as leaving them
    // would have, and lets their recovery record go; while the draft holds a structure plan
    // they stay kept, with their record.
    void applyLeft(InspectorHost& editor);
    // Puts the values kept for left elements into `edits`, each merged over what the draft
    // holds for its element now.
    void draftLeft(PDFEdits& edits, const LocalProject& project) const;
    // Values of the element `nodeID` differ from the derived ones; only for the bound element.
    bool elementTyped(const std::optional<std::string>& nodeID) const;
    // Whether autosave may write a record into the open project now.
    bool mayKeep(const InspectorHost& editor) const;
    // The record kept for a left element has gone, or everything it holds is in the draft now.
    bool leftRecordSettled(const InspectorHost& editor) const;
    void setBoth(Fields current, Fields original);
    template <class T> void set(T Fields::*field, T value);

    Fields current_;
    Fields original_;
    std::optional<Uuid> projectID_;
    std::optional<std::string> nodeID_;
    std::optional<PDFEdits> edits_;
    std::optional<Fields> lastAutosaved_;
    // Values typed for an element the selection left while editing was closed, with the values
    // they were typed over, waiting until editing is open to be applied.
    struct Left {
        std::string nodeID;
        Fields typed;
        Fields base;
    };
    std::vector<Left> left_;
    // The project's record is this draft's own, kept for an element it left while editing was
    // closed: no later cycle discards it while its values are still unapplied, and it goes once
    // they are applied or the draft holds everything it kept.
    bool keptLeft_ = false;
    // Set while a refresh runs: the project it publishes when it applies the typed values asks
    // for a refresh again, which this one already does once it has applied them.
    bool refreshing_ = false;
};

} // namespace pelorin
