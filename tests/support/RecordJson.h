#pragma once

// Reading and writing records in tests, and the check that a broken document fails at its path.

#include "core/json/Json.h"
#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pelorin::test {

template <class T> T readRecord(std::string_view text) {
    return json::decode<T>(json::parse(text));
}

template <class T> std::string writeRecord(const T& record) {
    return json::encode(json::write(record));
}

// A document that must fail to read, and the path its error must name.
struct BrokenDocument {
    const char* name;
    std::string document;
    std::string path;
};

template <class T> void expectFailsAtPath(const BrokenDocument& broken) {
    try {
        readRecord<T>(broken.document);
        ADD_FAILURE() << broken.name << " was accepted";
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.path(), broken.path) << broken.name << ": " << error.what();
    }
}

// Reads `text`, checks that writing gives the same text back and that the copy read from the
// written text equals the first.
template <class T> T expectRoundTrip(std::string_view text) {
    const T record = readRecord<T>(text);
    const std::string written = writeRecord(record);
    EXPECT_EQ(written, text);
    EXPECT_TRUE(readRecord<T>(written) == record) << written;
    return record;
}

} // namespace pelorin::test
