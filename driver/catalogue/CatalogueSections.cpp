/*
 * Resolves the colon-separated paths of section headers to nodes of the tree being loaded. Find
 * walks a path by components, reusing remembered steps while they match and asking NextStep for
 * the rest. The reader calls AppendingTo before it adds a section's entries, which drops steps
 * that the new children could change, then Appended for each child, so that later look-ups see
 * them.
 */
#include "driver/catalogue/CatalogueSections.h"

namespace CCPlugIns {
namespace catalogue {

namespace {

// The view borrows the node's own text, and the indexes use it as key, so a name must not change
// while they exist.
std::string_view NameOf(const YCoordNode* node) {
    return std::string_view(node->m_Name.c_str(),
                            static_cast<std::size_t>(node->m_Name.GetLength()));
}

}  // namespace

SectionFolders::SectionFolders(YCoordFolder* geographic, YCoordFolder* projected,
                               YCoordFolder* favorite)
    : m_roots{geographic, projected, favorite} {}

YCoordFolder* SectionFolders::Root(std::string_view name) const {
    for (YCoordFolder* root : m_roots)
        if (root != nullptr && NameOf(root) == name)
            return root;
    return nullptr;
}

SectionFolders::NameIndex* SectionFolders::AppendingTo(const YCoordFolder* folder) {
    // A step that searched the folder may find another child once it has more.
    for (std::size_t i = 1; i < m_steps.size(); ++i)
        if (m_steps[i - 1].node == folder) {
            // Keeps the step that reached folder and drops those after it, including a component
            // that matched no child and stayed at folder: with "A:X" and no X yet, only A remains.
            m_steps.resize(i);
            break;
        }
    const auto found = m_indexes.find(folder);
    return found != m_indexes.end() ? &found->second : nullptr;
}

void SectionFolders::Appended(NameIndex* index, YCoordNode* child) {
    if (index != nullptr)
        (*index)[NameOf(child)] = child;
}

YCoordNode* SectionFolders::LastChildNamed(YCoordFolder* folder, std::string_view name) {
    const YList<void*>& children = folder->m_Children;
    auto indexed = m_indexes.find(folder);
    if (indexed == m_indexes.end()) {
        if (m_searched.insert(folder).second) {
            // The first search: from the last child back, as the tree's own look-up does.
            for (YList<void*>::Position pos = children.GetTailPosition(); pos != nullptr;
                 pos = pos->pPrev) {
                auto* child = static_cast<YCoordNode*>(children.GetAt(pos));
                if (NameOf(child) == name)
                    return child;
            }
            return nullptr;
        }
        indexed = m_indexes.emplace(folder, NameIndex()).first;
        for (YList<void*>::Position pos = children.GetHeadPosition(); pos != nullptr;)
            Appended(&indexed->second, static_cast<YCoordNode*>(children.GetNext(pos)));
    }
    const auto found = indexed->second.find(name);
    return found != indexed->second.end() ? found->second : nullptr;
}

YCoordNode* SectionFolders::NextStep(YCoordNode* current, std::string_view name) {
    if (current == nullptr)
        return Root(name);
    if (current->IsFolder())
        if (YCoordNode* child = LastChildNamed(static_cast<YCoordFolder*>(current), name))
            return child;
    // An unmatched component is skipped: "A:missing:B" gives A's child B.
    return current;
}

YCoordNode* SectionFolders::Find(std::string_view path) {
    YCoordNode* current = nullptr;
    std::size_t step = 0;
    ForEachComponent(path, [&](std::string_view component) {
        if (step < m_steps.size() && m_steps[step].name == component) {
            current = m_steps[step++].node;
            return true;
        }
        // Steps from here on belong to the earlier path. A path that merely ends sooner leaves
        // them for reuse.
        m_steps.resize(step);
        current = NextStep(current, component);
        // Only an unknown root gives null, so this can happen at the first component alone.
        if (current == nullptr)
            return false;
        m_steps.push_back(Step{std::string(component), current});
        ++step;
        return true;
    });
    return current;
}

}  // namespace catalogue
}  // namespace CCPlugIns
