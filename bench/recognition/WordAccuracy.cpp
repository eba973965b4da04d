// bench_word_accuracy REFERENCE.txt TEXT.txt: prints the word accuracy of TEXT against
// REFERENCE, 1 - (word edit distance / reference words), where words are the pieces between
// white space and the edit distance counts the words inserted, deleted and replaced.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> wordsOf(const char* path) {
    std::ifstream file(path);
    return {std::istream_iterator<std::string>(file), std::istream_iterator<std::string>()};
}

std::size_t editDistance(const std::vector<std::string>& from, const std::vector<std::string>& to) {
    std::vector<std::size_t> previous(to.size() + 1);
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            current[j] = std::min({replace, previous[j] + 1, current[j - 1] + 1});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench_word_accuracy REFERENCE.txt TEXT.txt\n";
        return 2;
    }
    const auto reference = wordsOf(argv[1]);
    const auto text = wordsOf(argv[2]);
    if (reference.empty()) {
        std::cerr << "the reference has no words\n";
        return 1;
    }
    const double distance = static_cast<double>(editDistance(reference, text));
    std::cout << 1 - distance / static_cast<double>(reference.size()) << '\n';
    return 0;
}
