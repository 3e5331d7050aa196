#pragma once

#include <string>
#include <vector>

#include "runtime/YArray.h"
#include "runtime/YString.h"

namespace epsgtest {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The folder of a hand-made fixture under tests/data/epsg/.
std::string FixtureFolder(const std::string& name);
// Copies every file of one folder into another.
void CopyFolder(const std::string& from, const std::string& to);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
void AppendToFile(const std::string& path, const std::string& text);

// Makes the driver resolve table names in folder (as its initialisation does) and starts
// from empty CSV caches.
void UseResourceFolder(const std::string& folder);

std::vector<std::string> ToVector(const YArray<YString>& values);

// Silences GDAL's error and debug output while it lives.
class QuietGdal {
public:
    QuietGdal();
    ~QuietGdal();
};

}  // namespace epsgtest
