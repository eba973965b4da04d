#pragma once

// The strict JSON kit every record of the system reads and writes itself with.
//
// Reading is strict: a missing or null required key, or a value of the wrong JSON kind, fails the
// whole record with the path of the offending value. Integers accept integral numbers that fit
// (3.0 is 3; 3.5, "3", true and 2^63 are refused). Booleans are only true and false. Optional keys
// that are missing or null read as absent, and unknown keys are ignored.
//
// Writing leaves absent optionals out (never null) and refuses non-finite numbers, naming the path
// of the offending value as reading does. Reading refuses them too. Record writers
// build an OrderedValue so each record's keys come out in the order it adds them.

#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/base/Shared.h"
#include "core/base/SharedList.h"
#include "core/base/Uuid.h"
#include "core/json/JsonError.h"
#include "core/json/JsonPath.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::json {

using Value = nlohmann::json;                // a parsed document (object keys sorted)
using OrderedValue = nlohmann::ordered_json; // a written record (keys in insertion order)

// How a C++ type is read from and written to JSON. Specialised below for scalars and containers;
// records opt in with `static T fromJson(const ObjectReader&)` and `OrderedValue toJson() const`.
template <class T> struct Codec;

class ObjectReader;

template <class T>
concept JsonRecord = requires(const T& record, const ObjectReader& reader) {
    { T::fromJson(reader) } -> std::same_as<T>;
    { record.toJson() } -> std::convertible_to<OrderedValue>;
};

// Names the JSON kind of a value for error sentences ("a text", "a number", ...).
std::string kindName(const Value& value);
[[noreturn]] void fail(const Path& path, const std::string& problem);
[[noreturn]] void failKind(const Path& path, const Value& value, const char* expected);
// Rethrows an error met while writing a member with that member's key (or "[index]") in front of
// its path, so a writing error names its place as a reading error does.
[[noreturn]] void failWithin(const JsonError& error, const std::string& step);

template <class T> T read(const Value& value, const Path& path) {
    return Codec<T>::read(value, path);
}

template <class T> OrderedValue write(const T& value) {
    return Codec<T>::write(value);
}

// Reads the members of one JSON object.
class ObjectReader {
public:
    ObjectReader(const Value& value, const Path& path) : value_(value), path_(path) {
        if (!value.is_object())
            failKind(path, value, "an object");
    }
    // The reader refers to the document, so the document must outlive it.
    ObjectReader(Value&&, const Path&) = delete;

    // The member, or nothing when it is missing or null.
    const Value* find(std::string_view key) const {
        const auto it = value_.find(key);
        return it == value_.end() || it->is_null() ? nullptr : &*it;
    }

    bool has(std::string_view key) const { return find(key) != nullptr; }

    template <class T> T required(std::string_view key) const {
        const Path at = path_.key(key);
        const auto it = value_.find(key);
        if (it == value_.end())
            fail(at, "this required key is missing");
        if (it->is_null())
            fail(at, "this required key is null");
        return Codec<T>::read(*it, at);
    }

    template <class T> std::optional<T> optional(std::string_view key) const {
        const Value* member = find(key);
        if (member == nullptr)
            return std::nullopt;
        return Codec<T>::read(*member, path_.key(key));
    }

    const Value& value() const { return value_; }
    const Path& path() const { return path_; }

private:
    const Value& value_;
    Path path_;
};

// Builds one JSON object, keeping the order in which members are added. A member added again under
// the same key replaces the earlier one in its place. The members wait in a list of movable pairs
// until `take`: the ordered object's own list holds each key as a constant beside its value, so
// growing that list copies every value added so far, subtrees included, and a record holding a
// large list would be copied whole for each member added after it.
class ObjectWriter {
public:
    template <class T> ObjectWriter& add(std::string_view key, const T& value) {
        OrderedValue written;
        try {
            written = Codec<T>::write(value);
        } catch (const JsonError& error) {
            failWithin(error, std::string(key));
        }
        return addValue(key, std::move(written));
    }

    template <class T> ObjectWriter& add(std::string_view key, const std::optional<T>& value) {
        if (value)
            add(key, *value);
        return *this;
    }

    ObjectWriter& addValue(std::string_view key, OrderedValue value);

    OrderedValue take();

private:
    std::vector<std::pair<std::string, OrderedValue>> members_;
};

template <> struct Codec<std::string> {
    static std::string read(const Value& value, const Path& path);
    static OrderedValue write(const std::string& value) { return value; }
};

template <> struct Codec<bool> {
    static bool read(const Value& value, const Path& path);
    static OrderedValue write(bool value) { return value; }
};

template <> struct Codec<std::int64_t> {
    static std::int64_t read(const Value& value, const Path& path);
    static OrderedValue write(std::int64_t value) { return value; }
};

template <> struct Codec<std::uint64_t> {
    static std::uint64_t read(const Value& value, const Path& path);
    static OrderedValue write(std::uint64_t value) { return value; }
};

template <> struct Codec<double> {
    static double read(const Value& value, const Path& path);
    static OrderedValue write(double value);
};

// A 32-bit float is written in its own shortest form (0.8f as 0.8, not 0.800000011920929).
template <> struct Codec<float> {
    static float read(const Value& value, const Path& path);
    static OrderedValue write(float value);
};

// While an instance lives, dates written on this thread are ISO 8601 text in UTC to the second
// ("2025-01-31T09:30:00Z"), the form of evidence reports and agent output, instead of seconds
// since the reference date. Instances nest; reading is unaffected.
class ReportDates {
public:
    ReportDates();
    ~ReportDates();
    ReportDates(const ReportDates&) = delete;
    ReportDates& operator=(const ReportDates&) = delete;

private:
    bool previous_;
};

// Dates as seconds since 2001-01-01T00:00:00Z (as ISO 8601 text under ReportDates).
template <> struct Codec<Date> {
    static Date read(const Value& value, const Path& path);
    static OrderedValue write(Date value);
};

// UUIDs as their upper-case text; either case is read.
template <> struct Codec<Uuid> {
    static Uuid read(const Value& value, const Path& path);
    static OrderedValue write(const Uuid& value) { return value.text(); }
};

// Byte strings as padded standard base64.
template <> struct Codec<SharedBytes> {
    static SharedBytes read(const Value& value, const Path& path);
    static OrderedValue write(const SharedBytes& value);
};

// A shared value is written and read as the value itself.
template <class T> struct Codec<Shared<T>> {
    static Shared<T> read(const Value& value, const Path& path) {
        return Shared<T>(Codec<T>::read(value, path));
    }
    static OrderedValue write(const Shared<T>& value) { return Codec<T>::write(*value); }
};

template <class T> struct Codec<std::vector<T>> {
    static std::vector<T> read(const Value& value, const Path& path) {
        if (!value.is_array())
            failKind(path, value, "a list");
        std::vector<T> result;
        result.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            result.push_back(Codec<T>::read(value[i], path.index(i)));
        }
        return result;
    }
    static OrderedValue write(const std::vector<T>& values) { return writeList(values); }

    // The elements of any list of T in order, as a JSON list.
    template <class List> static OrderedValue writeList(const List& values) {
        OrderedValue result = OrderedValue::array();
        std::size_t i = 0;
        for (const T& element : values) {
            try {
                result.push_back(Codec<T>::write(element));
            } catch (const JsonError& error) {
                failWithin(error, "[" + std::to_string(i) + "]");
            }
            ++i;
        }
        return result;
    }
};

// A shared list is written and read as a list.
template <class T> struct Codec<SharedList<T>> {
    static SharedList<T> read(const Value& value, const Path& path) {
        return Codec<std::vector<T>>::read(value, path);
    }
    static OrderedValue write(const SharedList<T>& values) {
        return Codec<std::vector<T>>::writeList(values);
    }
};

template <class T> struct Codec<std::map<std::string, T>> {
    static std::map<std::string, T> read(const Value& value, const Path& path) {
        if (!value.is_object())
            failKind(path, value, "an object");
        std::map<std::string, T> result;
        for (const auto& [key, member] : value.items()) {
            result.emplace(key, Codec<T>::read(member, path.key(key)));
        }
        return result;
    }
    // The keys of a map are unique and sorted, so each entry is appended: the ordered object's
    // own insertion looks for the key first, which makes a large map quadratic to write.
    static OrderedValue write(const std::map<std::string, T>& values) {
        OrderedValue result = OrderedValue::object();
        auto& entries = static_cast<OrderedValue::object_t::Container&>(
            result.get_ref<OrderedValue::object_t&>());
        entries.reserve(values.size());
        for (const auto& [key, element] : values) {
            try {
                entries.emplace_back(key, Codec<T>::write(element));
            } catch (const JsonError& error) {
                failWithin(error, key);
            }
        }
        return result;
    }
};

template <JsonRecord T> struct Codec<T> {
    static T read(const Value& value, const Path& path) {
        return T::fromJson(ObjectReader(value, path));
    }
    static OrderedValue write(const T& record) { return record.toJson(); }
};

// Reads a whole record from a parsed document.
template <class T> T decode(const Value& value) {
    return Codec<T>::read(value, Path());
}

} // namespace pelorin::json
