#pragma once

#include "core/model/NewFieldEdit.h"
#include "core/project/LocalProject.h"

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace pelorin {

// What the form-control builder needs of the open document: the project whose new controls it
// drafts, whether editing is open, and the one operation that stores the whole list. The document
// model is the host of the running application (through `DocumentFormBuilderHost`); tests use a
// plain double.
class FormBuilderHost {
public:
    virtual ~FormBuilderHost() = default;

    virtual const std::optional<LocalProject>& project() const = 0;
    virtual bool canEdit() const = 0;
    // Validates the whole list against the PDF and the structure plan and stores it as the
    // draft's new controls (an empty list removes them) in one undo step. Throws LocalError with
    // the sentence to show, changing nothing.
    virtual void applyNewFields(std::vector<NewFieldEdit> fields) = 0;
    // Calls `changed` whenever the project or an input of `canEdit` may have changed, until
    // `receiver` is destroyed.
    virtual void watch(QObject& receiver, std::function<void()> changed) = 0;

protected:
    FormBuilderHost() = default;
    FormBuilderHost(const FormBuilderHost&) = default;
    FormBuilderHost& operator=(const FormBuilderHost&) = default;
};

} // namespace pelorin
