#pragma once

#include <string>

// What a catalogue file holds, read independently of the driver's loader, for the check that a
// save loses nothing of a file it loaded.
namespace cattest {

// The first entry or sub-folder line of `original` that `saved` lacks, described; empty when
// `saved` holds them all (as many times as `original` does).
//
// Every line is counted that is no blank line, comment, header or section end, wherever it
// stands: entries by code value, name and definition, sub-folders ("0,name") by name. An entry
// given by an EPSG code is also matched by an entry of that name with code -2 (a favourite
// turned into its WKT).
std::string FirstLostLine(const std::string& original, const std::string& saved);

}  // namespace cattest
