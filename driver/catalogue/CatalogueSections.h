#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFolder.h"

namespace CCPlugIns {
namespace catalogue {

// Calls visit(component) for each non-empty component of a colon-separated path, in order,
// until visit gives false.
template <typename Visit>
void ForEachComponent(std::string_view path, Visit visit) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(YCSFileManager::kPathSeparator, start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view component = path.substr(start, end - start);
        start = end + 1;
        if (!component.empty() && !visit(component))
            return;
    }
}

// Finds the node of each section header while a catalogue file is read, with the rules of
// YCSFileManager::Find, in time that does not grow with the number of siblings or with the
// depth of the folders:
// - the steps of the last path found are kept, and a path that begins like it (as the
//   headers of nested folders do) takes over its steps until the first that differs, or the
//   first whose folder has had children appended since;
// - a folder searched a second time gets an index from a child's name to its last child of
//   that name, kept up to date as the reader appends children.
//
// Both refer to the nodes and their names; they live only while the reader appends to the
// tree and nothing else changes it.
class SectionFolders {
public:
    // The three roots, by which a path's first component is found.
    SectionFolders(YCoordFolder* geographic, YCoordFolder* projected, YCoordFolder* favorite);

    // What YCSFileManager::Find gives for path in the tree as it is now.
    YCoordNode* Find(std::string_view path);

    // A folder's children by name, the last of each name.
    using NameIndex = std::unordered_map<std::string_view, YCoordNode*>;
    // To be called before children are appended to folder: gives the folder's index, to pass
    // to Appended with each new child (null when it has none).
    NameIndex* AppendingTo(const YCoordFolder* folder);
    static void Appended(NameIndex* index, YCoordNode* child);

private:
    // One step of the last path found: its component and the node it led to.
    struct Step {
        std::string name;
        YCoordNode* node;
    };

    YCoordFolder* Root(std::string_view name) const;
    YCoordNode* LastChildNamed(YCoordFolder* folder, std::string_view name);
    YCoordNode* NextStep(YCoordNode* current, std::string_view name);

    YCoordFolder* m_roots[3];
    std::vector<Step> m_steps;
    std::unordered_set<const YCoordFolder*> m_searched;
    std::unordered_map<const YCoordFolder*, NameIndex> m_indexes;
};

}  // namespace catalogue
}  // namespace CCPlugIns
