#pragma once

#include <string>
#include <vector>

namespace CCPlugIns {
class YCSFileManager;
class YCoordFolder;
class YCoordNode;
}  // namespace CCPlugIns

namespace yrdcc {

// Reading the user's catalogue and finding its folders and entries by path, for the
// catalogue command and for definitions given as catalogue:PATH.
namespace catalogue {

constexpr const char kShowHint[] = "see 'yrdcc catalogue show'";

std::vector<CCPlugIns::YCoordNode*> ChildrenOf(CCPlugIns::YCoordFolder& folder);
// The path's names between its ':' separators, empty ones left out.
std::vector<std::string> Components(const std::string& path);
// The first `count` names joined with ':'.
std::string Join(const std::vector<std::string>& parts, std::size_t count);

// The node the path names, each component matching a child exactly (the manager's Find
// passes over components that match nothing, which would put entries into the wrong folder).
// A usage error naming the first component that matches nothing.
CCPlugIns::YCoordNode& Resolve(CCPlugIns::YCSFileManager& manager, const std::string& path);
CCPlugIns::YCoordFolder& ResolveFolder(CCPlugIns::YCSFileManager& manager, const std::string& path);

std::string CataloguePath();
// Loads the user's catalogue. A missing file is an empty catalogue; a file that cannot be
// read, or that is no catalogue, is an error, and saving never replaces it.
void Load(CCPlugIns::YCSFileManager& manager);

}  // namespace catalogue

}  // namespace yrdcc
