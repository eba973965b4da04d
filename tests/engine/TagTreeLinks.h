#pragma once

// What a written tag tree links, read back from the PDF's objects: every marked-content
// reference and object reference of its elements checked against the /ParentTree.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace pelorin::test {

struct TagTreeLinks {
    std::size_t marks = 0;       // marked-content references in the tree
    std::size_t annotations = 0; // object references in the tree
    // Each problem found, one sentence each: a reference the parent tree does not lead back
    // from, content referenced twice, a parent tree entry no element references.
    std::vector<std::string> problems;

    // The PDF file at `path`, opened.
    static std::unique_ptr<QPDF> open(const std::filesystem::path& path) {
        auto pdf = std::make_unique<QPDF>();
        pdf->processFile(path.string().c_str());
        return pdf;
    }

    explicit TagTreeLinks(QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/StructTreeRoot");
        QPDFNumberTreeObjectHelper tree(root.getKey("/ParentTree"), pdf);
        std::map<long long, QPDFObjectHandle> entries;
        for (const auto& [key, value] : tree) {
            entries.emplace(key, value);
        }
        std::set<std::tuple<int, int, long long>> seen;
        std::size_t expected = 0;
        for (auto [key, value] : entries) {
            if (value.isArray()) {
                for (auto holder : value.getArrayAsVector()) {
                    expected += holder.isDictionary() ? 1 : 0;
                }
            } else {
                ++expected;
            }
        }
        std::vector<QPDFObjectHandle> pending{root};
        std::set<QPDFObjGen> visited;
        while (!pending.empty()) {
            auto element = pending.back();
            pending.pop_back();
            if (element.isIndirect() && !visited.insert(element.getObjGen()).second) {
                problems.push_back("an element is reached twice");
                continue;
            }
            auto kids = element.getKey("/K");
            auto list =
                kids.isArray() ? kids.getArrayAsVector() : std::vector<QPDFObjectHandle>{kids};
            for (auto& kid : list) {
                if (kid.isInteger() || (kid.isDictionary() && kid.hasKey("/MCID"))) {
                    checkMark(entries, element, kid, seen);
                } else if (kid.isDictionary() && kid.getKey("/Type").isNameAndEquals("/OBJR")) {
                    ++annotations;
                    auto key = kid.getKey("/Obj").getKey("/StructParent");
                    if (!key.isInteger() || !entries.contains(key.getIntValue()) ||
                        entries.at(key.getIntValue()).getObjGen() != element.getObjGen()) {
                        problems.push_back("an annotation does not lead back to its element");
                    }
                } else if (kid.isDictionary()) {
                    if (kid.getKey("/P").getObjGen() != element.getObjGen()) {
                        problems.push_back("an element's /P is not its parent");
                    }
                    pending.push_back(kid);
                }
            }
        }
        if (marks + annotations != expected) {
            problems.push_back("the parent tree has " + std::to_string(expected) + " entries for " +
                               std::to_string(marks + annotations) + " references");
        }
    }

private:
    void checkMark(const std::map<long long, QPDFObjectHandle>& entries, QPDFObjectHandle element,
                   QPDFObjectHandle kid, std::set<std::tuple<int, int, long long>>& seen) {
        ++marks;
        auto page =
            kid.isDictionary() && kid.hasKey("/Pg") ? kid.getKey("/Pg") : element.getKey("/Pg");
        auto stream = kid.isDictionary() ? kid.getKey("/Stm") : QPDFObjectHandle::newNull();
        auto owner = stream.isStream() ? stream : page;
        const auto mcid = kid.isInteger() ? kid.getIntValue() : kid.getKey("/MCID").getIntValue();
        if (!seen.emplace(page.getObjectID(), owner.getObjectID(), mcid).second) {
            problems.push_back("marked content " + std::to_string(mcid) + " is held twice");
        }
        auto key = owner.isStream() ? owner.getDict().getKey("/StructParents")
                                    : owner.getKey("/StructParents");
        if (!key.isInteger() || !entries.contains(key.getIntValue())) {
            problems.push_back("marked content " + std::to_string(mcid) + " has no parent entry");
            return;
        }
        auto holders = entries.at(key.getIntValue());
        if (!holders.isArray() || mcid >= holders.getArrayNItems() ||
            holders.getArrayItem(static_cast<int>(mcid)).getObjGen() != element.getObjGen()) {
            problems.push_back("marked content " + std::to_string(mcid) +
                               " does not lead back to its element");
        }
    }
};

} // namespace pelorin::test
