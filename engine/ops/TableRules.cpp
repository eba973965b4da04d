#include "engine/ops/TableRules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>

namespace pelorin::engine {

namespace {

constexpr double thinnestRule = 1.5;       // points across a rule, at most
constexpr double shortestRule = 3;         // points along a rule, at least
constexpr double sameRuleLine = 2;         // points between two rules, or two edges, that are one
constexpr std::size_t fewestGridEdges = 3; // of a grid across and down: two rows, two columns

// A horizontal rule (`at` its height, from and to across) or a vertical one (`at` across).
struct DrawnRule {
    double at = 0;
    double from = 0;
    double to = 0;
};

// The rules of one line of the page: those within `sameRuleLine` of one another, joined where they
// meet.
std::vector<DrawnRule> joinedRules(std::vector<DrawnRule> rules) {
    std::ranges::sort(rules, {}, &DrawnRule::at);
    std::vector<DrawnRule> lines;
    for (std::size_t first = 0; first < rules.size();) {
        auto last = first + 1;
        while (last < rules.size() && rules[last].at - rules[last - 1].at <= sameRuleLine) {
            ++last;
        }
        std::vector<DrawnRule> line(rules.begin() + static_cast<std::ptrdiff_t>(first),
                                    rules.begin() + static_cast<std::ptrdiff_t>(last));
        const double at = (line.front().at + line.back().at) / 2;
        std::ranges::sort(line, {}, &DrawnRule::from);
        DrawnRule current{at, line.front().from, line.front().to};
        for (const auto& rule : line) {
            if (rule.from <= current.to + sameRuleLine) {
                current.to = std::max(current.to, rule.to);
            } else {
                lines.push_back(current);
                current = {at, rule.from, rule.to};
            }
        }
        lines.push_back(current);
        first = last;
    }
    return lines;
}

bool rulesCross(const DrawnRule& across, const DrawnRule& down) {
    return down.at >= across.from - sameRuleLine && down.at <= across.to + sameRuleLine &&
           across.at >= down.from - sameRuleLine && across.at <= down.to + sameRuleLine;
}

// The distinct places of `places`, those within `sameRuleLine` of one another taken as one.
std::vector<double> gridEdges(std::vector<double> places) {
    std::ranges::sort(places);
    std::vector<double> distinct;
    for (const auto place : places) {
        if (distinct.empty() || place - distinct.back() > sameRuleLine) {
            distinct.push_back(place);
        }
    }
    return distinct;
}

} // namespace

std::vector<TableRules::Grid> TableRules::find(const std::vector<const GraphicFact*>& graphics) {
    std::vector<DrawnRule> across;
    std::vector<DrawnRule> down;
    for (const auto* graphic : graphics) {
        const auto& b = graphic->bounds;
        const double x0 = std::min(b[0], b[2]);
        const double x1 = std::max(b[0], b[2]);
        const double y0 = std::min(b[1], b[3]);
        const double y1 = std::max(b[1], b[3]);
        if (y1 - y0 <= thinnestRule && x1 - x0 >= shortestRule) {
            across.push_back({(y0 + y1) / 2, x0, x1});
        } else if (x1 - x0 <= thinnestRule && y1 - y0 >= shortestRule) {
            down.push_back({(x0 + x1) / 2, y0, y1});
        } else if (graphic->kind == "stroke" && x1 - x0 >= shortestRule &&
                   y1 - y0 >= shortestRule) {
            // The outline of a box: its four edges.
            across.push_back({y0, x0, x1});
            across.push_back({y1, x0, x1});
            down.push_back({x0, y0, y1});
            down.push_back({x1, y0, y1});
        }
    }
    std::vector<Grid> grids;
    if (across.size() + down.size() > mostRules) {
        return grids;
    }
    across = joinedRules(std::move(across));
    down = joinedRules(std::move(down));
    // A grid's edges cross two others at least; an underline or a rule inside one cell does not.
    const auto crossingTwo = [](const std::vector<DrawnRule>& rules,
                                const std::vector<DrawnRule>& others, bool isAcross) {
        std::vector<DrawnRule> kept;
        for (const auto& rule : rules) {
            const auto crossings = std::ranges::count_if(others, [&](const DrawnRule& other) {
                return isAcross ? rulesCross(rule, other) : rulesCross(other, rule);
            });
            if (crossings >= 2) {
                kept.push_back(rule);
            }
        }
        return kept;
    };
    across = crossingTwo(across, down, true);
    down = crossingTwo(down, across, false);
    // Rules that cross are of one grid: a union of the rules across and down.
    std::vector<std::size_t> parent(across.size() + down.size());
    std::iota(parent.begin(), parent.end(), 0);
    const std::function<std::size_t(std::size_t)> root = [&](std::size_t i) {
        return parent[i] == i ? i : parent[i] = root(parent[i]);
    };
    for (std::size_t a = 0; a < across.size(); ++a) {
        for (std::size_t d = 0; d < down.size(); ++d) {
            if (rulesCross(across[a], down[d])) {
                parent[root(a)] = root(across.size() + d);
            }
        }
    }
    std::map<std::size_t, std::pair<std::vector<double>, std::vector<double>>> places;
    for (std::size_t a = 0; a < across.size(); ++a) {
        places[root(a)].second.push_back(across[a].at);
    }
    for (std::size_t d = 0; d < down.size(); ++d) {
        places[root(across.size() + d)].first.push_back(down[d].at);
    }
    for (auto& [group, xy] : places) {
        auto columns = gridEdges(std::move(xy.first));
        auto rows = gridEdges(std::move(xy.second));
        if (columns.size() >= fewestGridEdges && rows.size() >= fewestGridEdges) {
            std::ranges::reverse(rows);
            grids.push_back({std::move(columns), std::move(rows)});
        }
    }
    std::ranges::sort(grids, std::greater<>(), [](const Grid& g) { return g.rows.front(); });
    return grids;
}

} // namespace pelorin::engine
