#include "core/storage/ProjectMigration.h"

#include "core/base/Hashing.h"
#include "core/json/JsonText.h"
#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"
#include "core/storage/ProjectFailure.h"

#include <limits>

namespace pelorin::ProjectMigration {

namespace {

using Kind = ProjectFailure::Kind;
using json::Value;

const Value* member(const Value& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const std::string* text(const Value& object, const char* key) {
    const Value* value = member(object, key);
    return value != nullptr && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

// An integral number that fits a signed 64-bit integer, as the strict reader takes one.
std::optional<std::int64_t> integer(const Value* value) {
    if (value == nullptr)
        return std::nullopt;
    try {
        return json::read<std::int64_t>(*value, json::Path());
    } catch (const json::JsonError&) {
        return std::nullopt;
    }
}

// A stored revision as an unsigned 64-bit number: a negative one wraps (a stored -1 is the
// largest value), a fraction is cut off; anything else is 0.
std::uint64_t revision(const Value* value) {
    if (value == nullptr || !value->is_number())
        return 0;
    if (value->is_number_unsigned())
        return value->get<std::uint64_t>();
    if (value->is_number_integer())
        return static_cast<std::uint64_t>(value->get<std::int64_t>());
    const double number = value->get<double>();
    return number >= 0 && number < 1.8e19 ? static_cast<std::uint64_t>(number) : 0;
}

std::optional<Date> date(const Value& object, const char* key) {
    const Value* value = member(object, key);
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return Date(value->get<double>());
}

SharedBytes originalBytes(const Value& description, std::optional<SharedBytes> given) {
    if (given) {
        if (given->empty())
            throw ProjectFailure(Kind::unreadableContent);
        return *given;
    }
    const std::string* encoded = text(description, "original");
    auto decoded = encoded == nullptr ? std::nullopt : base64Decode(*encoded);
    if (!decoded || decoded->empty())
        throw ProjectFailure(Kind::unreadableContent);
    return SharedBytes(std::move(*decoded));
}

PDFInspection placeholderInspection(const Value* older, const SharedBytes& original) {
    const auto olderText = [&](const char* key) {
        const std::string* value =
            older != nullptr && older->is_object() ? text(*older, key) : nullptr;
        return value == nullptr ? std::string() : *value;
    };
    const Value placeholder = {
        {"engine_version", "migrated"},
        {"sha256", sha256(original.view())},
        {"page_count", 1},
        {"title", olderText("title")},
        {"language", olderText("language")},
        {"nodes", Value::array()},
        {"checks", Value::array()},
        {"repair_barriers", Value::array()},
        {"forms", Value::array()},
        {"links", Value::array()},
        {"size_bytes", original.size()},
        {"pdf_version", "1.7"},
        {"has_bookmarks", false},
    };
    return json::decode<PDFInspection>(placeholder);
}

// Older drafts predate some of the edit lists; each missing one is taken as empty.
Value editsWithDefaults(Value edits) {
    if (!edits.is_object())
        return edits;
    for (const char* key : {"nodes", "orders", "forms", "links", "bookmarks"}) {
        if (!edits.contains(key))
            edits[key] = Value::array();
    }
    return edits;
}

// Carries one part over, or notes that it could not be read.
class Parts {
public:
    explicit Parts(const Value& description) : description_(description) {}

    template <class T> std::optional<T> part(const char* key, const char* name) {
        const Value* value = member(description_, key);
        if (value == nullptr)
            return std::nullopt;
        try {
            return json::decode<T>(std::string(key) == "edits" ? editsWithDefaults(*value)
                                                               : *value);
        } catch (const std::exception&) {
            notes_.push_back(std::string(name) + " could not be read and were not carried over.");
            return std::nullopt;
        }
    }

    std::vector<std::string> takeNotes() { return std::move(notes_); }

private:
    const Value& description_;
    std::vector<std::string> notes_;
};

ProjectMigrationRecord migrationRecord(const Value& description, std::int64_t fromSchema,
                                       std::vector<std::string> notes, Date now) {
    ProjectMigrationRecord record;
    record.fromSchema = fromSchema;
    record.migratedAt = now;
    record.notes = std::move(notes);
    record.needsInspection = true;
    const Value* evidence = member(description, "evidence");
    if (evidence != nullptr && evidence->is_object()) {
        if (const std::string* output = text(*evidence, "outputSHA256")) {
            record.previousOutputSHA256 = *output;
        }
        const Value* reviews = member(*evidence, "reviews");
        if (reviews != nullptr && reviews->is_array()) {
            record.previousReviewCount = static_cast<std::int64_t>(reviews->size());
        }
    }
    return record;
}

Value parsed(ByteView bytes) {
    try {
        Value value = json::parse(textView(bytes));
        if (value.is_object())
            return value;
    } catch (const json::JsonError&) {
    }
    throw ProjectFailure(Kind::notAProject);
}

} // namespace

LocalProject migrate(ByteView bytes, std::optional<Uuid> fileID,
                     std::optional<SharedBytes> original, const Clock& clock) {
    const Value description = parsed(bytes);
    const std::int64_t schema = integer(member(description, "schemaVersion")).value_or(1);
    if (schema > LocalProject::currentSchema)
        throw ProjectFailure::newerVersion(schema);
    if (schema == LocalProject::currentSchema)
        throw ProjectFailure(Kind::notAProject);

    const SharedBytes pdf = originalBytes(description, std::move(original));
    const std::string* filename = text(description, "filename");
    LocalProject project = LocalProject::make(
        filename != nullptr && !filename->empty() ? *filename : "Recovered project.pdf", pdf,
        placeholderInspection(member(description, "inspection"), pdf), clock);

    const std::string* id = text(description, "id");
    const std::optional<Uuid> storedID = id == nullptr ? std::nullopt : Uuid::parse(*id);
    if (!storedID && !fileID)
        throw ProjectFailure(Kind::identityMismatch);
    project.id = storedID ? *storedID : *fileID;
    project.modifiedAt = date(description, "modifiedAt").value_or(project.modifiedAt);
    const std::uint64_t stored = revision(member(description, "revision"));
    project.revision = LocalProject::nextRevision(stored);

    Parts parts(description);
    if (auto edits = parts.part<PDFEdits>("edits", "Repair drafts"))
        project.edits = *edits;
    project.transcript = parts.part<LocalTranscript>("transcript", "Text recognition results");
    project.checkpoints = parts.part<std::vector<ProjectCheckpoint>>("checkpoints", "Checkpoints");
    project.handoff = parts.part<ProjectHandoff>("handoff", "Backup history");
    project.derivedFrom = parts.part<DerivedProject>("derivedFrom", "Source links");
    project.archivedAt = date(description, "archivedAt");
    project.migration = migrationRecord(description, schema, parts.takeNotes(), clock.now());
    return project;
}

} // namespace pelorin::ProjectMigration
