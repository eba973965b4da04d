// Writes an inspection's marks of many tags (a map from tag id to its marks) as JSON and prints
// the size of the text:
//   bench_json_map <entries>

#include "core/json/Json.h"
#include "core/json/JsonText.h"
#include "core/model/PDFMark.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    int entries = 0;
    if (argc != 2 ||
        std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), entries).ec != std::errc() ||
        entries < 1) {
        std::cerr << "Usage: bench_json_map <entries>\n";
        return 2;
    }
    std::map<std::string, std::vector<pelorin::PDFMark>> marks;
    for (int i = 0; i < entries; ++i) {
        pelorin::PDFMark mark;
        mark.page = 1 + i / 50;
        mark.kind = "text";
        mark.text = "Paragraph " + std::to_string(i);
        mark.ref = "mc 12.0:" + std::to_string(i);
        marks[std::to_string(i + 10) + " 0"].push_back(std::move(mark));
    }
    const std::string written = pelorin::json::encode(pelorin::json::write(marks));
    std::cout << entries << " entries, " << written.size() << " bytes\n";
    return 0;
}
