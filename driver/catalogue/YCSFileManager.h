#pragma once

#include <cstddef>
#include <cstdio>

#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

class YCoordFolder;
class YCoordNode;

// The user's catalogue of coordinate systems: three roots (geographic, projected and
// favourite systems) with their folders and entries, kept in "CoordSystems.ini" in the resource
// folder, and the PROJ.4 definitions the user has given a code, kept in "proj4.dat" beside it.
//
// The manager owns its roots. A copy is deep (copies of the roots and everything below them),
// so no node is ever owned twice.
class YRD_EXPORT YCSFileManager {
public:
    // Names (path components) and captions of the roots.
    static constexpr const char* kGeographicName = "GCS";
    static constexpr const char* kGeographicCaption = "Geographic Coordinate Systems";
    static constexpr const char* kProjectedName = "PCS";
    static constexpr const char* kProjectedCaption = "Projected Coordinate Systems";
    static constexpr const char* kFavoriteName = "Favorite";
    static constexpr const char* kFavoriteCaption = "Favorite Coordinate Systems";

    // The files, in the resource folder.
    static constexpr const char* kCatalogueFileName = "CoordSystems.ini";
    static constexpr const char* kProj4FileName = "proj4.dat";

    // Separates the folder names of a path.
    static constexpr char kPathSeparator = ':';

    // No roots until LoadCSini.
    YCSFileManager();
    YCSFileManager(const YCSFileManager& other);
    YCSFileManager& operator=(const YCSFileManager& other);
    virtual ~YCSFileManager();

    static void* operator new(std::size_t nBytes);
    static void operator delete(void* pBlock);

    // The node a colon-separated path names ("GCS:Europe:Nordic"), or null when its first
    // component names no root. Later components that match no child are passed over; where
    // several children share a name the last one is taken.
    YCoordNode* Find(YString path);

    // A new entry with the code (or with code -2 and the definition, "unnamed" in it replaced
    // by the name), inserted before the first entry whose name collates after the name,
    // ignoring case; folders keep their places. A null folder is ignored.
    void AddFile(YCoordFolder* folder, int code, YString name);
    void AddFile(YCoordFolder* folder, YString definition, YString name);
    // Removes the first entry with that caption and code (or definition); folders are skipped.
    void DeleteFile(YCoordFolder* folder, int code, YString name);
    void DeleteFile(YCoordFolder* folder, YString definition, YString name);

    // Replaces the roots by the catalogue file's tree. False (with three empty roots) when the
    // file cannot be opened. Favourites given by an EPSG code become entries with code -2 and
    // the code's WKT.
    bool LoadCSini();
    // Writes the whole tree to the catalogue file. The file is replaced only once the new
    // contents are completely written and flushed to disk; on any failure the old file stays.
    void SaveCSini();
    // Writes one folder's section, then those of its sub-folders, depth first.
    void SaveFolder(FILE* file, YCoordFolder* folder);

    // Appends the record "code,proj4" to "proj4.dat"; a record is written whole or not at all.
    void SaveProj4(int code, YString proj4);
    // True, with the record's code, when "proj4.dat" holds proj4.
    bool IsExist(YString proj4, int& code);

    // The catalogue files' paths: the resource folder and the name joined by one separator.
    static YString CatalogueFilePath();
    static YString Proj4FilePath();

    YCoordFolder* m_pGeographic;
    YCoordFolder* m_pProjected;
    YCoordFolder* m_pFavorite;

private:
    void DestroyRoots();
    void CreateRoots();
    // The root whose name is exactly name, or null.
    YCoordFolder* RootNamed(const char* name) const;
    bool ReadCatalogue(FILE* file);
    bool WriteCatalogue(FILE* file);
};

}  // namespace CCPlugIns
