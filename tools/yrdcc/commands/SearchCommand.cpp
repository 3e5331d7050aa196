// search: coordinate systems of PROJ's database by name, area of use, type and authority.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YJsonWriter.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YProjDatabase.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

// Both limits are inclusive when --area is checked. The longitude limit is also where
// LongitudeRanges cuts a range that crosses the antimeridian.
constexpr double kMaxLongitude = 180.0;
constexpr double kMaxLatitude = 90.0;

// --type values and the record types each takes in.
struct TypeFilter {
    const char* name;
    // Compared letter for letter with a record's type, so the spelling has to match what
    // YProjDatabase puts there.
    std::vector<std::string> types;
};

// "geographic" is wider than its 2D and 3D entries together, because it also takes in "geodetic",
// which no other entry lists.
const TypeFilter kTypeFilters[] = {
    {"projected", {"projected"}},
    {"geographic", {"geographic 2D", "geographic 3D", "geodetic"}},
    {"geographic-2d", {"geographic 2D"}},
    {"geographic-3d", {"geographic 3D"}},
    {"geocentric", {"geocentric"}},
    {"vertical", {"vertical"}},
    {"compound", {"compound"}},
    {"engineering", {"engineering"}},
};

// Joins the names as "projected|geographic|..." for the error message. It is built from the table,
// so a new filter shows up there without further work.
std::string TypeNames() {
    std::string names;
    for (const TypeFilter& filter : kTypeFilters)
        names += (names.empty() ? "" : "|") + std::string(filter.name);
    return names;
}

// An empty name means no filter and gives null, which Matches takes as any type. Otherwise the
// result points into kTypeFilters, which lasts as long as the program, so nobody has to free it.
const TypeFilter* RequireType(const std::string& name) {
    if (name.empty())
        return nullptr;
    for (const TypeFilter& filter : kTypeFilters)
        if (name == filter.name)
            return &filter;
    throw YToolError::Usage("--type " + YOutput::Excerpt(name) + " is not a type; give " +
                            TypeNames());
}

// A longitude range, west to east; one that crosses the antimeridian has west > east.
struct Box {
    // The order of the members matters: RequireArea fills them by position from
    // WEST,SOUTH,EAST,NORTH.
    double west, south, east, north;
};

Box RequireArea(const std::string& text) {
    constexpr const char kHint[] =
        "give --area WEST,SOUTH,EAST,NORTH in degrees, like --area -8,49,2,61";
    std::array<double, 4> values{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        // A comma must follow the first three numbers and must not follow the fourth. "1,2,3"
        // therefore fails at the third number and "1,2,3,4,5" at the fourth.
        if ((comma == std::string::npos) != (i + 1 == values.size()))
            throw YToolError::Usage("--area " + YOutput::Excerpt(text) + " is not four numbers; " +
                                    kHint);
        // For the last number comma is npos, and the huge length makes substr take the rest of the
        // text. The line after it then wraps start round to 0, which does no harm because the loop
        // ends there.
        values[i] = YNumbers::RequireDouble(text.substr(start, comma - start), "--area", kHint);
        start = comma + 1;
    }
    const Box box{values[0], values[1], values[2], values[3]};
    // Stated as what must hold, so a NaN fails both comparisons and is refused along with values
    // out of range.
    const auto isLongitude = [](double v) { return v >= -kMaxLongitude && v <= kMaxLongitude; };
    const auto isLatitude = [](double v) { return v >= -kMaxLatitude && v <= kMaxLatitude; };
    // SOUTH above NORTH is an error, but WEST above EAST is let through on purpose: it means a box
    // across the antimeridian.
    if (!isLongitude(box.west) || !isLongitude(box.east) || !isLatitude(box.south) ||
        !isLatitude(box.north) || box.south > box.north)
        throw YToolError::Usage("--area " + YOutput::Excerpt(text) +
                                " is not an area: longitudes lie from -180 to 180, latitudes "
                                "from -90 to 90, and SOUTH is not above NORTH; " +
                                kHint);
    return box;
}

// The longitude ranges of a box, split at the antimeridian.
std::vector<std::pair<double, double>> LongitudeRanges(double west, double east) {
    // A box from 170 to -170 becomes 170 to 180 and -180 to -170. After the split each range runs
    // upwards, so plain interval tests work on it.
    if (west <= east)
        return {{west, east}};
    return {{west, kMaxLongitude}, {-kMaxLongitude, east}};
}

// Latitudes need a single test since they do not wrap, while each longitude range of the record is
// tried against each one of the box. The comparisons include equality, so areas that merely share
// an edge count as meeting. A record without an area never matches.
bool Intersects(const YCrsRecord& record, const Box& box) {
    if (!record.hasArea || record.south > box.north || record.north < box.south)
        return false;
    for (const auto& a : LongitudeRanges(record.west, record.east))
        for (const auto& b : LongitudeRanges(box.west, box.east))
            if (a.first <= b.second && b.first <= a.second)
                return true;
    return false;
}

struct Query {
    std::string text;  // canonical, empty for every name
    // Empty for all authorities; RunSearch has checked any other value against the database's own
    // list.
    std::string authority;
    // Null for any type; otherwise it points into kTypeFilters and owns nothing.
    const TypeFilter* type = nullptr;
    // Tells whether area was given at all. The zeros in an unset area would otherwise read as a
    // real box at 0,0.
    bool hasArea = false;
    Box area{};
};

// A record has to pass every filter that is set. Deprecation is not looked at here; Search handles
// it for the database's records.
bool Matches(const YCrsRecord& record, const Query& query) {
    // The query text is already canonical, so just the record's name is converted. Comparing a raw
    // text with a canonical name would miss matches that differ in case or punctuation alone.
    if (!query.text.empty() &&
        YProjDatabase::Canonical(record.name).find(query.text) == std::string::npos)
        return false;
    if (query.type != nullptr && std::find(query.type->types.begin(), query.type->types.end(),
                                           record.type) == query.type->types.end())
        return false;
    return !query.hasArea || Intersects(record, query.area);
}

// Lists the database's matches first and the users' own systems after them. The latter are
// considered when no authority is named or when it is EPSG, the authority their codes belong to.
std::vector<YCrsRecord> Search(const Query& query) {
    const YProjDatabase database;
    // The deprecated systems are read too, once: they are not listed, but no user system may
    // take their codes.
    const bool withUserSystems = query.authority.empty() || query.authority == "EPSG";
    const std::vector<YCrsRecord> known = database.List(query.authority, withUserSystems);
    std::vector<YCrsRecord> found;
    for (const YCrsRecord& record : known)
        if (!record.deprecated && Matches(record, query))
            found.push_back(record);
    // The systems users saved in the resource folder's tables have EPSG codes PROJ does not
    // hold, and no area of use.
    if (withUserSystems) {
        // Called just for searches that take in user systems, so a search such as --authority ESRI
        // does not depend on the resource folder.
        YDriverSession::RequireResources();
        // Gets the full list, deprecated systems included, and not the filtered matches; with
        // found in its place, codes already taken would look free. As these systems have no area,
        // an --area search drops them in Matches.
        for (YCrsRecord& record : YProjDatabase::UserSystems(known))
            if (Matches(record, query))
                found.push_back(std::move(record));
    }
    return found;
}

// One line for each record with four tab-separated columns. Name and area go through
// YOutput::Field, and a missing area is written out so that the column is not empty.
void PrintTable(const std::vector<YCrsRecord>& records) {
    YOutput out;
    for (const YCrsRecord& record : records)
        out.Append(record.Id() + "\t" + YOutput::Field(record.name) + "\t" + record.type + "\t" +
                   (record.area.empty() ? "(unknown)" : YOutput::Field(record.area)) + "\n");
    out.Flush();
}

void PrintJson(const std::vector<YCrsRecord>& records) {
    YJsonWriter json;
    json.BeginArray();
    for (const YCrsRecord& record : records) {
        json.BeginObject();
        json.Key("code");
        json.String(record.Id());
        json.Key("name");
        json.String(record.name);
        json.Key("type");
        json.String(record.type);
        json.Key("area");
        // Null stands for an area with neither name nor bounds. A record with bounds alone still
        // gets an object, with an empty name, and one with a name alone gets an object without
        // "bbox".
        if (record.area.empty() && !record.hasArea) {
            json.Null();
        } else {
            json.BeginObject();
            json.Key("name");
            json.String(record.area);
            if (record.hasArea) {
                json.Key("bbox");
                json.BeginArray();
                // The order is that of --area, so four values can be copied back into a search.
                // West is larger than east for an area across the antimeridian.
                for (const double v : {record.west, record.south, record.east, record.north})
                    json.Number(v);
                json.EndArray();
            }
            json.EndObject();
        }
        json.EndObject();
    }
    json.EndArray();
    YOutput out;
    out.Append(json.Text());
    out.Append("\n");
    out.Flush();
}

const std::vector<YOptionSpec> kSearchOptions = {
    {"area", 1}, {"type", 1}, {"authority", 1}, {"json", 0}};

// Checks the whole query before Search reads any systems. A usage mistake throws, while an empty
// result is a normal outcome with its own exit status.
int RunSearch(const std::vector<std::string>& words) {
    const YArguments args(words, kSearchOptions);
    args.RequirePositionals(0, 1,
                            "yrdcc search [TEXT] [--area W,S,E,N] [--type TYPE] "
                            "[--authority NAME] [--json]");
    Query query;
    if (!args.Positionals().empty()) {
        query.text = YProjDatabase::Canonical(args.Positionals()[0]);
        // A text such as "--" or "()" shrinks to nothing, and an empty text matches every name. It
        // is refused here instead of listing the whole database.
        if (query.text.empty())
            throw YToolError::Usage("the search text '" + YOutput::Excerpt(args.Positionals()[0]) +
                                    "' holds no letter or digit to look for");
    } else if (!args.Has("area") && !args.Has("type") && !args.Has("authority")) {
        // At least one condition is required; --json alone is not one, as it changes just the form
        // of the output.
        throw YToolError::Usage(
            "give a text to look for in the names, or --area, --type or --authority; see "
            "'yrdcc search --help'");
    }
    query.type = RequireType(args.Value("type"));
    if (args.Has("area")) {
        query.hasArea = true;
        query.area = RequireArea(args.Value("area"));
    }
    query.authority = args.Value("authority");
    if (!query.authority.empty()) {
        const std::vector<std::string> known = YProjDatabase().Authorities();
        // The comparison is exact, so "epsg" does not pass for "EPSG". The message lists the
        // accepted names, which spares the user an empty result that looks like a search without
        // matches.
        if (std::find(known.begin(), known.end(), query.authority) == known.end()) {
            std::string list;
            for (const std::string& name : known)
                list += (list.empty() ? "" : ", ") + name;
            throw YToolError::Usage("--authority " + YOutput::Excerpt(query.authority) +
                                    " is not an authority of PROJ's database; give one of " + list);
        }
    }
    const std::vector<YCrsRecord> found = Search(query);
    // The output is written even when nothing was found, so with --json a reader still gets a
    // valid empty array.
    if (args.Has("json"))
        PrintJson(found);
    else
        PrintTable(found);
    if (found.empty()) {
        // Pushes out what was printed so far, so that the message on stderr follows it.
        std::fflush(stdout);
        std::fputs("yrdcc search: no coordinate system matches\n", stderr);
        return kExitDataError;
    }
    return kExitSuccess;
}

}  // namespace

// The types listed in this text are written by hand, unlike those in the error message, so a
// change to kTypeFilters has to be repeated here.
const YCommand kSearchCommand = {
    "search", "find coordinate systems by name, area of use and type",
    "usage: yrdcc search [TEXT] [--area W,S,E,N] [--type TYPE] [--authority NAME] [--json]\n"
    "\n"
    "Lists the coordinate systems of PROJ's database (and the systems saved with save-pcs)\n"
    "whose names hold TEXT, case, blanks and punctuation aside: code, name, type and area\n"
    "of use, tab-separated, one system a line, in the database's order. Deprecated systems\n"
    "are left out. Any of the name 'yrdcc info' then reads.\n"
    "\n"
    "  --area W,S,E,N    only systems whose area of use meets this rectangle, in degrees\n"
    "                    (WEST above EAST crosses the antimeridian); systems without a\n"
    "                    known area are left out\n"
    "  --type TYPE       projected, geographic (2D and 3D), geographic-2d, geographic-3d,\n"
    "                    geocentric, vertical, compound or engineering\n"
    "  --authority NAME  only the systems of one authority: EPSG, ESRI, IGNF, ...\n"
    "  --json            one JSON array of {code, name, type, area: {name, bbox}}\n"
    "\n"
    "Exit status 1 when no system matches.\n"
    "\n"
    "example: yrdcc search \"british national grid\"\n"
    "         yrdcc search --type projected --authority EPSG --area -8,49,2,61\n",
    RunSearch, &kSearchOptions};

}  // namespace yrdcc
