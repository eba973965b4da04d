// Prints how many bytes each section of an engine reply's inspection takes, in total and per
// page, as the engine writes them (compact, keys in record order):
//   bench_inspection_sizes <reply.json>
// One line per top-level key of the inspection, then the whole reply, tab-separated: key, bytes,
// bytes per page; then the count of numbers written with more than three decimals.

#include "core/json/JsonText.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

using pelorin::json::OrderedValue;

std::size_t finerThanThousandths(const OrderedValue& value) {
    if (value.is_structured()) {
        std::size_t count = 0;
        for (const auto& member : value) {
            count += finerThanThousandths(member);
        }
        return count;
    }
    if (!value.is_number_float()) {
        return 0;
    }
    const std::string text = value.dump();
    const auto point = text.find('.');
    return point != std::string::npos && text.size() - point - 1 > 3 ? 1 : 0;
}

void row(const std::string& key, std::size_t bytes, std::int64_t pages) {
    std::cout << key << '\t' << bytes << '\t' << bytes / static_cast<std::size_t>(pages) << '\n';
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: bench_inspection_sizes <reply.json>\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        const auto reply = OrderedValue::parse(text);
        const auto& inspection = reply.at("result");
        const auto pages =
            std::max<std::int64_t>(1, inspection.at("page_count").get<std::int64_t>());
        for (const auto& [key, section] : inspection.items()) {
            row(key, pelorin::json::encode(section).size(), pages);
        }
        row("(reply)", text.size(), pages);
        std::cout << "numbers finer than 1/1000\t" << finerThanThousandths(inspection) << '\n';
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
