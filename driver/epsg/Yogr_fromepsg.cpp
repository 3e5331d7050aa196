/*
 * Resolves EPSG codes through keyed rows of CSV tables and builds the GEOGCS part of a spatial
 * reference from them. SetGeogCSFromEPSG drives the chain: the row of the geographic system gives
 * the codes of its meridian, ellipsoid and angular unit, and each is resolved in its own table
 * before srs is changed. The projected-system look-ups stand apart but convert their values with
 * the same unit functions. GDAL's CSV cache is shared state with a current row that each scan
 * moves, so rows are copied before further reads, and no table is scanned before GdalMayReadTable
 * accepts it.
 */
#include "driver/epsg/Yogr_fromepsg.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>

#include "driver/Ycc.h"
#include "driver/tables/Constants.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/YCsvAccess.h"

namespace CCPlugIns {

namespace {

using epsg::kUnitTable;
using epsg::kPrimeMeridianTable;
using epsg::kGcsTable;
using epsg::kGcsOverrideTable;
using epsg::kPcsTable;
using epsg::kPcsOverrideTable;
using epsg::kEllipsoidTable;
using epsg::kAxisTable;
using epsg::kBaseGeogCodeColumn;
using epsg::kCoordSysCodeColumn;
using epsg::kCrsCodeColumn;
using epsg::kEllipsoidCodeColumn;
using epsg::kMethodCodeColumn;
using epsg::kPrimeMeridianCodeColumn;
using epsg::kUnitCodeColumn;

// EPSG codes the look-ups treat specially.
constexpr int kUnitMetre = 9001;
constexpr int kUnitRadian = 9101;
constexpr int kUnitDegree = 9102;
constexpr int kUnitArcMinute = 9103;
constexpr int kUnitArcSecond = 9104;
constexpr int kUnitGrad = 9105;
constexpr int kUnitGon = 9106;
constexpr int kUnitDMS = 9107;
constexpr int kUnitDMSHemisphere = 9108;
constexpr int kUnitMicroradian = 9109;
constexpr int kUnitSexagesimalDMS = 9110;
constexpr int kUnitDegreeSupplier = 9122;
// Given to scale factors whose row names a unit below 9200, so that they are read as pure numbers.
constexpr int kUnitUnity = 9201;
// Ranges of the unit codes by kind.
constexpr int kFirstLengthUnit = 9001;
// The two ranges do not overlap: 9001 to 9099 are multiplied into metres and 9100 to 9199 are
// converted to degrees. A unit outside both leaves the number unscaled.
constexpr int kLastLengthUnit = 9099;
constexpr int kFirstAngleUnit = 9100;
constexpr int kLastAngleUnit = 9199;
constexpr int kFirstScaleUnit = 9200;
constexpr int kGreenwichShortcut = 7022;
// EPSGGetTOWGS84 accepts a datum shift by one of these three methods; a row with another method
// gives no shift.
constexpr int kMethodGeocentricTranslations = 9603;
constexpr int kMethodPositionVector = 9606;
constexpr int kMethodCoordinateFrame = 9607;
constexpr int kParamScaleFactor = 8805;
constexpr int kParamScaleFactorInitialLine = 8815;
constexpr int kParamScaleFactorPseudoParallel = 8819;

// Coordinate systems whose axes are known without the axis table.
constexpr int kFirstCartesianCS = 4400;
constexpr int kLastCartesianCS = 4410;
constexpr int kFirstEllipsoidalCS = 6400;
constexpr int kLastEllipsoidalCS = 6423;

// Whether GDAL may read every one of the tables; the first that it may not is reported.
bool GdalMayReadTables(std::initializer_list<const char*> tables) {
    for (const char* table : tables)
        if (!GdalMayReadTable(std::string(CSVFilename(table)).c_str()))
            return false;
    return true;
}

// A copy of one table row found by its integer key. Owns the copy. A table that GDAL would
// read only in part is not searched: the record is then not found, and the table reported.
class EpsgRecord {
public:
    // The path is copied into a string because CSVFilename hands back a buffer that a later call
    // may reuse. The readability check comes before the scan, so a refused table is never
    // searched.
    EpsgRecord(const char* table, const char* keyColumn, int code)
        : m_path(CSVFilename(table)), m_bReadable(GdalMayReadTable(m_path.c_str())) {
        const std::string key = std::to_string(code);
        char** found = m_bReadable
                           ? CSVScanFileByName(m_path.c_str(), keyColumn, key.c_str(), CC_Integer)
                           : nullptr;
        // The scan returns GDAL's own row, which the next read of the table can replace. The copy
        // lets a record outlive further look-ups, such as the unit look-up made while an ellipsoid
        // row is in use.
        m_fields = found ? CSLDuplicate(found) : nullptr;
    }
    ~EpsgRecord() { CSLDestroy(m_fields); }
    EpsgRecord(const EpsgRecord&) = delete;
    EpsgRecord& operator=(const EpsgRecord&) = delete;

    bool Found() const { return m_fields != nullptr; }
    bool Readable() const { return m_bReadable; }
    const std::string& Path() const { return m_path; }
    int Count() const { return CSLCount(m_fields); }
    int ColumnIndex(const char* column) const { return CSVGetFileFieldId(m_path.c_str(), column); }
    // The field of the column, "" when the column or the field is missing.
    const char* Text(const char* column) const {
        return CSLGetField(m_fields, ColumnIndex(column));
    }
    const char* TextAt(int index) const { return CSLGetField(m_fields, index); }
    // A missing record, column or field reads as "" and so as 0. Several look-ups rely on this and
    // test a required code or size for 0 instead of asking Found().
    int Int(const char* column) const { return std::atoi(Text(column)); }
    double Number(const char* column) const { return CPLAtof(Text(column)); }

private:
    // Must stay declared before m_bReadable: members are initialised in order of declaration, and
    // the readability check reads this path.
    std::string m_path;
    bool m_bReadable;
    char** m_fields;
};

// The record in the first of two tables that holds it; null when neither does, or when a
// table searched cannot be read whole (a record the first one lacks may be in its unread part).
std::unique_ptr<EpsgRecord> FindInEither(const char* firstTable, const char* secondTable,
                                         const char* keyColumn, int code) {
    for (const char* table : {firstTable, secondTable}) {
        auto record = std::make_unique<EpsgRecord>(table, keyColumn, code);
        if (record->Found())
            return record;
        if (!record->Readable())
            return nullptr;
    }
    return nullptr;
}

// One field of the row with the given integer key ("" when none, or when GDAL may not read
// the table), as GDAL's CSVGetField.
const char* FieldOf(const char* table, const char* keyColumn, int code, const char* column) {
    const std::string path = CSVFilename(table);
    if (!GdalMayReadTable(path.c_str()))
        return "";
    // The pointer returned below belongs to GDAL's current row, so callers turn it into a number
    // at once, before another CSV call.
    const std::string key = std::to_string(code);
    return CSVGetField(path.c_str(), keyColumn, key.c_str(), CC_Integer, column);
}

// The copy is made with CPLStrdup, so the text may come from a record about to be destroyed. A
// string already in *target is not freed.
void HandOut(char** target, const char* text) {
    if (target)
        *target = CPLStrdup(text);
}

// T is deduced from both arguments, so their types must agree exactly: a double* target needs 0.0,
// not 0. Text goes to the overload above, because char* and const char* do not deduce to one T.
template <typename T>
void HandOut(T* target, T value) {
    if (target)
        *target = value;
}

int PositiveOrZero(int value) { return value > 0 ? value : 0; }

// Plain ranges instead of isalnum keep the result independent of the locale, and bytes above 127
// count as non-alphanumeric whether or not char is signed.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Datum names GDAL spells its own way, after normalisation (compared ignoring case).
struct DatumEquivalence {
    const char* normalised;
    const char* replacement;
};
// The left-hand names must be in normalised form, with '_' for spaces and no doubled or trailing
// '_', because the search runs after the rewriting. A key written with spaces would never match.
constexpr DatumEquivalence kDatumEquivalences[] = {
    {"Militar_Geographische_Institut", "Militar_Geographische_Institute"},
    {"World_Geodetic_System_1984", "WGS_1984"},
    {"WGS_72_Transit_Broadcast_Ephemeris", "WGS_1972_Transit_Broadcast_Ephemeris"},
    {"World_Geodetic_System_1972", "WGS_1972"},
    {"European_Terrestrial_Reference_System_89", "European_Reference_System_1989"},
};

// Well-known angular units, used when the unit table does not hold the code.
struct KnownAngleUnit {
    int code;
    const char* name;
    double inDegrees;
};
// Sizes are degrees per unit: a grad is 180 / 200 = 0.9, and a microradian is 180 / pi / 1000000,
// about 0.0000573.
constexpr KnownAngleUnit kKnownAngleUnits[] = {
    {kUnitRadian, "radian", constants::kDegreesPerRadian},
    {kUnitDegree, "degree", 1.0},
    {kUnitDMS, "degree", 1.0},
    {kUnitDMSHemisphere, "degree", 1.0},
    {kUnitSexagesimalDMS, "degree", 1.0},
    {kUnitDegreeSupplier, "degree", 1.0},
    {kUnitArcMinute, "arc-minute", 1.0 / 60.0},
    {kUnitArcSecond, "arc-second", 1.0 / 3600.0},
    {kUnitGrad, "grad", 0.9},
    {kUnitGon, "gon", 0.9},
    {kUnitMicroradian, "microradian", 0.00005729577951308238},
};

bool IsDegreeAlias(int code) {
    return code == kUnitDegree || code == kUnitDMS || code == kUnitDMSHemisphere ||
           code == kUnitSexagesimalDMS || code == kUnitDegreeSupplier;
}

// The packed sexagesimal form D.MMSSsss in degrees. The minutes are the two digits after the
// point (a single digit is read as tens: "10.3" is 10 degrees 30 minutes); the seconds start
// with the third digit, and the digits after the fourth are their fraction.
double PackedDMSToDegrees(const char* text) {
    // The sign is dropped here and put back at the end from the first character. This keeps the
    // minus of "-0.30", whose whole part reads as 0: the result is -0.5.
    double degrees = std::abs(std::atoi(text));
    const char* point = std::strchr(text, '.');
    if (point && point[1] != '\0') {
        const char minutes[3] = {point[1], IsDigit(point[2]) ? point[2] : '0', '\0'};
        degrees += std::atoi(minutes) / 60.0;
        // Both characters are tested in turn so that nothing is read past the terminator. With
        // "10.3" the second test is never made, as point[2] already ends the text.
        if (point[2] != '\0' && point[3] != '\0') {
            constexpr size_t kMaxFractionDigits = 61;
            std::string seconds(1, point[3]);
            // A second digit completes the whole seconds, and the rest becomes their fraction:
            // "10.30155" gives "15.5", so 10 + 30/60 + 15.5/3600, about 10.504306. As point[4] is
            // a digit, point + 5 is at worst the terminator.
            if (IsDigit(point[4])) {
                seconds += point[4];
                seconds += '.';
                seconds.append(point + 5, strnlen(point + 5, kMaxFractionDigits));
            } else {
                // A lone digit counts as tens of seconds, as with the minutes: "10.301" is 10
                // degrees, 30 minutes, 10 seconds.
                seconds += '0';
            }
            degrees += CPLAtof(seconds.c_str()) / 3600.0;
        }
    }
    return text[0] == '-' ? -degrees : degrees;
}

// The orientation GDAL names with this text (ignoring case), or OAO_Other; the last of several
// matches wins.
OGRAxisOrientation OrientationNamed(const char* text) {
    int orientation = OAO_Other;
    for (int i = OAO_Other; i <= OAO_Down; ++i)
        if (EQUAL(OSRAxisEnumToName(static_cast<OGRAxisOrientation>(i)), text))
            orientation = i;
    return static_cast<OGRAxisOrientation>(orientation);
}

// An axis abbreviation spelled out for the compass directions.
const char* AxisName(const char* abbreviation) {
    if (EQUAL(abbreviation, "N"))
        return "Northing";
    if (EQUAL(abbreviation, "E"))
        return "Easting";
    if (EQUAL(abbreviation, "S"))
        return "Southing";
    if (EQUAL(abbreviation, "W"))
        return "Westing";
    // The argument itself comes back for other abbreviations, so its row must stay alive while the
    // result is used.
    return abbreviation;
}

// Frees a list of CPLStrdup strings on scope exit.
class OwnedStrings {
public:
    ~OwnedStrings() {
        for (char* text : m_texts)
            CPLFree(text);
    }
    // The array has a fixed size, so a slot's address stays valid while later slots are taken. At
    // most eight may be taken. What a slot points to at scope exit is freed, even if the first
    // string was swapped for another.
    char** Slot() {
        m_texts[m_used] = nullptr;
        return &m_texts[m_used++];
    }

private:
    char* m_texts[8] = {};
    int m_used = 0;
};

}  // namespace

// The rewriting needs no second buffer because the text can only get shorter. "World Geodetic
// System 1984" becomes "World_Geodetic_System_1984" and is then replaced by "WGS_1984". A null
// pointer or a null string is left alone.
void NormalizeEPSGDatumName(char** name) {
    if (!name || !*name)
        return;
    char* text = *name;
    size_t length = 0;
    for (const char* c = text; *c; ++c) {
        const char out = IsAsciiAlnum(*c) ? *c : '_';
        // Compares with the last character written, not the last one read, so mixed runs collapse
        // too: "Datum (73)" gives "Datum_73_". The two UTF-8 bytes of an accented letter likewise
        // become a single '_'.
        if (out == '_' && length > 0 && text[length - 1] == '_')
            continue;
        text[length++] = out;
    }
    // Runs are already collapsed, so at most one '_' can be at the end. A leading '_' is kept.
    if (length > 0 && text[length - 1] == '_')
        --length;
    text[length] = '\0';

    for (const DatumEquivalence& equivalence : kDatumEquivalences) {
        if (EQUAL(text, equivalence.normalised)) {
            CPLFree(text);
            *name = CPLStrdup(equivalence.replacement);
            // The loop must end here, since text has just been freed.
            return;
        }
    }
}

double EPSGAngleToDegrees(const char* text, int uomCode) {
    if (!text)
        return 0.0;
    switch (uomCode) {
    case kUnitSexagesimalDMS:
        return PackedDMSToDegrees(text);
    case kUnitGrad:
    case kUnitGon:
        // 200 grads make a half circle: "100" gives 100 / 200 * 180 = 90 degrees.
        return CPLAtof(text) / 200.0 * 180.0;
    case kUnitRadian:
        return CPLAtof(text) / constants::kPi * 180.0;
    case kUnitArcMinute:
        return CPLAtof(text) / 60.0;
    case kUnitArcSecond:
        return CPLAtof(text) / 3600.0;
    default:
        return CPLAtof(text);
    }
}

// The table has precedence, and the built-in list serves when the row is missing or has no name.
// An unknown code returns 0 with the outputs untouched.
int EPSGGetAngleUnit(int code, char** name, double* inDegrees) {
    const char* unitName = nullptr;
    double size = 1.0;
    // Stays in scope to the end of the function because unitName may point into its fields until
    // HandOut copies it.
    EpsgRecord unit(kUnitTable, kUnitCodeColumn, code);
    if (unit.Found() && unit.Text("UNIT_OF_MEAS_NAME")[0] != '\0') {
        unitName = unit.Text("UNIT_OF_MEAS_NAME");
        const double factorC = unit.Number("FACTOR_C");
        // FACTOR_B / FACTOR_C is the size in radians: pi and 180 give pi / 180, which the constant
        // turns into 1 degree. With a FACTOR_C of 0 or none at all, the size stays 1.
        if (factorC != 0.0)
            size = unit.Number("FACTOR_B") / factorC * constants::kDegreesPerRadian;
        // Changes the name only; the size worked out from the row is kept.
        if (IsDegreeAlias(code))
            unitName = "degree";
        // Set outright, so that rounding in the table's factors cannot give a value slightly off
        // 0.9.
        if (code == kUnitGrad)
            size = 0.9;
    } else {
        for (const KnownAngleUnit& known : kKnownAngleUnits) {
            if (known.code == code) {
                unitName = known.name;
                size = known.inDegrees;
            }
        }
        if (!unitName)
            return 0;
    }
    HandOut(name, unitName);
    HandOut(inDegrees, size);
    return 1;
}

// The metre is answered without the table, so it works even when the table cannot be read.
// Otherwise the size is FACTOR_B / FACTOR_C: 12 and 39.37 give about 0.3048006 metres.
int EPSGGetLengthUnit(int code, char** name, double* inMetres) {
    if (code == kUnitMetre) {
        HandOut(name, "metre");
        HandOut(inMetres, 1.0);
        return 1;
    }
    EpsgRecord unit(kUnitTable, kUnitCodeColumn, code);
    if (!unit.Found())
        return 0;
    HandOut(name, unit.Text("UNIT_OF_MEAS_NAME"));
    const double factorC = unit.Number("FACTOR_C");
    HandOut(inMetres, factorC > 0.0 ? unit.Number("FACTOR_B") / factorC : 0.0);
    return 1;
}

// The override table is searched first, so its row hides the one in the main table. The shift is
// built in a local array, and values is written only on success.
int EPSGGetTOWGS84(int gcsCode, double* values) {
    const std::unique_ptr<EpsgRecord> found =
        FindInEither(kGcsOverrideTable, kGcsTable, kCrsCodeColumn, gcsCode);
    if (!found)
        return 0;
    const EpsgRecord& gcs = *found;
    const int method = gcs.Int(kMethodCodeColumn);
    if (method != kMethodGeocentricTranslations && method != kMethodPositionVector &&
        method != kMethodCoordinateFrame)
        return 0;
    // The seven values are taken by position from DX onwards, so their columns must be adjacent
    // and in the order DX to DS. If DX is column 10, the row needs at least 17 fields.
    const int first = gcs.ColumnIndex("DX");
    if (first < 0 || gcs.Count() < first + kEPSGTOWGS84Count)
        return 0;
    double shift[kEPSGTOWGS84Count];
    for (int i = 0; i < kEPSGTOWGS84Count; ++i)
        shift[i] = CPLAtof(gcs.TextAt(first + i));
    // The coordinate frame method turns the axes instead of the position vector, so its three
    // rotations have the opposite sign. Translations and scale are the same in both.
    if (method == kMethodCoordinateFrame)
        for (int i = 3; i < 6; ++i)
            shift[i] = -shift[i];
    if (values)
        std::memcpy(values, shift, sizeof(shift));
    return 1;
}

int EPSGGetPrimeMeridian(int code, char** name, double* longitude) {
    if (code == kGreenwichShortcut) {
        HandOut(name, "Greenwich");
        HandOut(longitude, 0.0);
        return 1;
    }
    EpsgRecord meridian(kPrimeMeridianTable, kPrimeMeridianCodeColumn, code);
    // Also catches a missing meridian, whose unit reads as 0. The unit is needed before the
    // longitude, which may be packed: "2.2014025" in unit 9110 is 2 degrees, 20 minutes, 14.025
    // seconds.
    const int unit = meridian.Int(kUnitCodeColumn);
    if (unit < 1)
        return 0;
    HandOut(longitude, EPSGAngleToDegrees(meridian.Text("GREENWICH_LONGITUDE"), unit));
    HandOut(name, meridian.Text("PRIME_MERIDIAN_NAME"));
    return 1;
}

int EPSGGetGeogCSInfo(int code, char** name, int* datumCode, char** datumName,
                      int* primeMeridianCode, int* ellipsoidCode, int* angleUnitCode,
                      int* coordSysCode) {
    // Both tables are checked first because FieldOf gives "" for a refused table as well as for a
    // missing row. Without this, an unreadable override table would pass silently for one without
    // the system.
    if (!GdalMayReadTables({kGcsOverrideTable, kGcsTable}))
        return 0;
    const char* table = kGcsOverrideTable;
    int datum = std::atoi(FieldOf(table, kCrsCodeColumn, code, "DATUM_CODE"));
    if (datum < 1) {
        table = kGcsTable;
        datum = std::atoi(FieldOf(table, kCrsCodeColumn, code, "DATUM_CODE"));
        if (datum < 1)
            return 0;
    }
    // The whole row comes from the table that supplied the datum, so fields of the two tables are
    // never mixed.
    EpsgRecord gcs(table, kCrsCodeColumn, code);
    // Codes are handed out as they are confirmed, so some may be set even when a later one fails
    // and 0 is returned. The two names are allocated only after the last check.
    HandOut(datumCode, datum);
    const int meridian = gcs.Int(kPrimeMeridianCodeColumn);
    if (meridian < 1)
        return 0;
    HandOut(primeMeridianCode, meridian);
    const int ellipsoid = gcs.Int(kEllipsoidCodeColumn);
    if (ellipsoid < 1)
        return 0;
    HandOut(ellipsoidCode, ellipsoid);
    const int unit = gcs.Int(kUnitCodeColumn);
    if (unit < 1)
        return 0;
    HandOut(angleUnitCode, unit);
    HandOut(name, gcs.Text("COORD_REF_SYS_NAME"));
    HandOut(datumName, gcs.Text("DATUM_NAME"));
    HandOut(coordSysCode, gcs.Int(kCoordSysCodeColumn));
    return 1;
}

int EPSGGetEllipsoid(int code, char** name, double* semiMajor, double* invFlattening) {
    EpsgRecord ellipsoid(kEllipsoidTable, kEllipsoidCodeColumn, code);
    // An axis of 0 stands for a missing ellipsoid as well as for a row without a size.
    double major = ellipsoid.Number("SEMI_MAJOR_AXIS");
    if (major == 0.0)
        return 0;
    double factor = 1.0;
    // An unknown unit leaves the axes as they are written, that is, taken as metres.
    if (!EPSGGetLengthUnit(ellipsoid.Int(kUnitCodeColumn), nullptr, &factor))
        factor = 1.0;
    major *= factor;
    HandOut(semiMajor, major);
    if (invFlattening) {
        double inverse = ellipsoid.Number("INV_FLATTENING");
        if (inverse == 0.0) {
            const double minor = ellipsoid.Number("SEMI_MINOR_AXIS") * factor;
            // Equals major / (major - minor): 6378137 and 6356752.314 give about 298.257. Equal
            // axes would divide by zero, so a sphere is given as 0. Both axes carry the same
            // factor, which cancels out.
            inverse = minor == major ? 0.0 : -1.0 / (minor / major - 1.0);
        }
        *invFlattening = inverse;
    }
    HandOut(name, ellipsoid.Text("ELLIPSOID_NAME"));
    return 1;
}

int EPSGGetProjParameters(int pcsCode, int* parameterCodes, int* method, double* values) {
    if (!GdalMayReadTables({kPcsOverrideTable, kPcsTable}))
        return 0;
    const char* table = kPcsOverrideTable;
    int methodCode = std::atoi(FieldOf(table, kCrsCodeColumn, pcsCode, kMethodCodeColumn));
    // A method of 0 means that the override table has no usable row, and the main table is tried.
    if (methodCode == 0) {
        table = kPcsTable;
        methodCode = std::atoi(FieldOf(table, kCrsCodeColumn, pcsCode, kMethodCodeColumn));
        if (methodCode == 0)
            return 0;
    }
    EpsgRecord pcs(table, kCrsCodeColumn, pcsCode);
    int codes[kEPSGProjParameterCount];
    double parameters[kEPSGProjParameterCount];
    for (int i = 0; i < kEPSGProjParameterCount; ++i) {
        // Columns are numbered from 1 and slots from 0: slot 0 holds PARAMETER_CODE_1 and its unit
        // and value.
        const std::string n = std::to_string(i + 1);
        codes[i] = pcs.Int(("PARAMETER_CODE_" + n).c_str());
        int unit = pcs.Int(("PARAMETER_UOM_" + n).c_str());
        const char* text = pcs.Text(("PARAMETER_VALUE_" + n).c_str());

        const bool scaleFactor = codes[i] == kParamScaleFactor ||
                                 codes[i] == kParamScaleFactorInitialLine ||
                                 codes[i] == kParamScaleFactorPseudoParallel;
        // Must come before the range tests. A scale factor of 0.9996 stored with a length unit of
        // 0.3048 metres would otherwise come out as about 0.3047.
        if (scaleFactor && unit < kFirstScaleUnit)
            unit = kUnitUnity;
        if (unit >= kFirstAngleUnit && unit <= kLastAngleUnit) {
            // The text is passed rather than a number, because the packed form in unit 9110 needs
            // its digits as written.
            parameters[i] = EPSGAngleToDegrees(text, unit);
        } else if (unit >= kFirstLengthUnit && unit <= kLastLengthUnit) {
            double inMetres = 1.0;
            if (!EPSGGetLengthUnit(unit, nullptr, &inMetres))
                inMetres = 1.0;
            parameters[i] = CPLAtof(text) * inMetres;
        } else if (text[0] == '\0') {
            // An unused slot of a row ends here, as its unit and value are both empty, and gives 0
            // without a debug message.
            parameters[i] = 0.0;
        } else {
            parameters[i] = CPLAtof(text);
            if (unit != kUnitUnity)
                CPLDebug("OGR", "Non-unity scale factor units!");
        }
    }
    // Results are gathered in local arrays and copied at the end, so a failed look-up leaves the
    // caller's arrays as they were.
    if (parameterCodes)
        std::memcpy(parameterCodes, codes, sizeof(codes));
    HandOut(method, methodCode);
    if (values)
        std::memcpy(values, parameters, sizeof(parameters));
    return 1;
}

int EPSGGetProjCSInfo(int pcsCode, char** name, int* linearUnitCode, int* angleUnitCode,
                      int* geogCode, int* operationCode, int* coordSysCode) {
    // The main table comes first here and the override table second, the reverse of the order in
    // EPSGGetProjParameters. A system in both takes its name and codes from the main one.
    const std::unique_ptr<EpsgRecord> found =
        FindInEither(kPcsTable, kPcsOverrideTable, kCrsCodeColumn, pcsCode);
    if (!found)
        return 0;
    const EpsgRecord& pcs = *found;
    if (name) {
        std::string text = pcs.Text("COORD_REF_SYS_NAME");
        if (pcs.Text("DEPRECATED")[0] == '1')
            text += " (deprecated)";
        *name = CPLStrdup(text.c_str());
    }
    // Missing or negative codes come out as 0, so callers can test for a value above 0. The
    // coordinate system code is passed on as read.
    HandOut(linearUnitCode, PositiveOrZero(pcs.Int(kUnitCodeColumn)));
    HandOut(angleUnitCode, PositiveOrZero(pcs.Int("UOM_ANGLE_CODE")));
    HandOut(geogCode, PositiveOrZero(pcs.Int(kBaseGeogCodeColumn)));
    HandOut(operationCode, PositiveOrZero(pcs.Int("COORD_OP_CODE")));
    HandOut(coordSysCode, pcs.Int(kCoordSysCodeColumn));
    return 1;
}

OGRErr SetEPSGGeogAxes(OGRSpatialReference* srs, int csCode) {
    if (!srs)
        return OGRERR_FAILURE;
    OGRSpatialReference& ogr = *srs;
    // The two ranges are answered without reading a table: 4400 gives easting then northing, and
    // 6422 gives latitude then longitude.
    if (csCode >= kFirstCartesianCS && csCode <= kLastCartesianCS)
        return ogr.SetAxes("GEOGCS", "Easting", OAO_East, "Northing", OAO_North);
    if (csCode >= kFirstEllipsoidalCS && csCode <= kLastEllipsoidalCS)
        return ogr.SetAxes("GEOGCS", "Latitude", OAO_North, "Longitude", OAO_East);

    EpsgRecord first(kAxisTable, kCoordSysCodeColumn, csCode);
    if (!first.Readable())
        return OGRERR_FAILURE;
    // Continues from the row the constructor's scan stopped at, so no other read of this table may
    // come in between. The two axis rows must therefore be adjacent, with the same first field.
    char** next = first.Found() ? CSVGetNextLine(first.Path().c_str()) : nullptr;
    if (!first.Found() || CSLCount(next) == 0 || !EQUAL(first.TextAt(0), next[0])) {
        CPLError(CE_Failure, CPLE_AppDefined,
                 "Failed to find entries for COORD_SYS_CODE %d in coordinate_axis.csv", csCode);
        return OGRERR_FAILURE;
    }
    // Copied because the row belongs to GDAL. Each return below has to destroy this copy.
    char** second = CSLDuplicate(next);
    const int orientationField = first.ColumnIndex("coord_axis_orientation");
    const int abbreviationField = first.ColumnIndex("coord_axis_abbreviation");
    const int orderField = first.ColumnIndex("coord_axis_order");
    if (orientationField < 0 || abbreviationField < 0 || orderField < 0 ||
        first.Count() < orderField + 1 || CSLCount(second) < orderField + 1) {
        CSLDestroy(second);
        CPLError(CE_Failure, CPLE_AppDefined,
                 "Axis records appear incomplete for COORD_SYS_CODE %d in coordinate_axis.csv",
                 csCode);
        return OGRERR_FAILURE;
    }

    const char* axis1[2] = {first.TextAt(orientationField), first.TextAt(abbreviationField)};
    const char* axis2[2] = {CSLGetField(second, orientationField),
                            CSLGetField(second, abbreviationField)};
    // Rows may be stored in either order: if the first has order 2 and the second order 1, they
    // are swapped so that axis 1 is set first.
    if (std::atoi(CSLGetField(second, orderField)) < std::atoi(first.TextAt(orderField)))
        std::swap(axis1, axis2);
    // The names and orientations may point into the two rows, so the second row is destroyed only
    // after this call.
    const OGRErr result = ogr.SetAxes("GEOGCS", AxisName(axis1[1]), OrientationNamed(axis1[0]),
                                      AxisName(axis2[1]), OrientationNamed(axis2[0]));
    CSLDestroy(second);
    return result;
}

OGRErr SetGeogCSFromEPSG(OGRSpatialReference* srs, int gcsCode) {
    if (!srs)
        return OGRERR_UNSUPPORTED_SRS;
    OwnedStrings strings;
    char** name = strings.Slot();
    char** datumName = strings.Slot();
    char** meridianName = strings.Slot();
    char** ellipsoidName = strings.Slot();
    char** angleName = strings.Slot();
    int datum = 0, meridian = 0, ellipsoid = 0, angleUnit = 0, coordSys = 0;
    double meridianLongitude = 0.0, semiMajor = 0.0, invFlattening = 0.0;

    if (!EPSGGetGeogCSInfo(gcsCode, name, &datum, datumName, &meridian, &ellipsoid, &angleUnit,
                           &coordSys) ||
        !EPSGGetPrimeMeridian(meridian, meridianName, &meridianLongitude))
        return OGRERR_UNSUPPORTED_SRS;
    // May free the datum name and put another in its place; the slot then holds the new string,
    // which is the one freed at scope exit.
    NormalizeEPSGDatumName(datumName);
    if (!EPSGGetEllipsoid(ellipsoid, ellipsoidName, &semiMajor, &invFlattening))
        return OGRERR_UNSUPPORTED_SRS;

    double inDegrees = 1.0;
    if (!EPSGGetAngleUnit(angleUnit, angleName, &inDegrees)) {
        CPLFree(*angleName);
        *angleName = CPLStrdup("degree");
        inDegrees = 1.0;
        // An unknown unit is taken as the degree, and -1 keeps its code from being written as the
        // unit's authority below.
        angleUnit = -1;
    }
    double unitInRadians = constants::kDegreeWktKept;
    // For degrees the constant is used untouched, so no rounding enters; for grads it is
    // multiplied by 0.9.
    if (inDegrees != 1.0)
        unitInRadians *= inDegrees;

    // srs is first changed below. The look-ups that can return OGRERR_UNSUPPORTED_SRS are finished
    // by now, so those failures leave it as it was.
    OGRSpatialReference& ogr = *srs;
    const OGRErr set = ogr.SetGeogCS(*name, *datumName, *ellipsoidName, semiMajor, invFlattening,
                                     *meridianName, meridianLongitude, *angleName, unitInRadians);
    if (set != OGRERR_NONE)
        return set;

    double shift[kEPSGTOWGS84Count];
    // Optional: a system without a usable shift simply gets no TOWGS84. It has to follow
    // SetGeogCS, which creates the DATUM node, and it precedes the authorities so that AUTHORITY
    // stays last in the datum.
    if (EPSGGetTOWGS84(gcsCode, shift)) {
        if (OGR_SRSNode* datumNode = ogr.GetAttrNode("DATUM")) {
            auto* towgs84 = new OGR_SRSNode("TOWGS84");
            for (double value : shift) {
                char text[64];
                // Six significant digits are kept, so 565.2369 is written as "565.237".
                // CPLsnprintf writes a decimal point in every locale, as WKT needs.
                CPLsnprintf(text, sizeof(text), "%g", value);
                towgs84->AddChild(new OGR_SRSNode(text));
            }
            // The datum node takes ownership of the new node and its children, so nothing is
            // deleted here.
            datumNode->AddChild(towgs84);
        }
    }

    ogr.SetAuthority("GEOGCS", "EPSG", gcsCode);
    ogr.SetAuthority("DATUM", "EPSG", datum);
    ogr.SetAuthority("SPHEROID", "EPSG", ellipsoid);
    ogr.SetAuthority("PRIMEM", "EPSG", meridian);
    if (angleUnit > 0)
        ogr.SetAuthority("GEOGCS|UNIT", "EPSG", angleUnit);

    if (coordSys > 0) {
        // The axes are an extra: the result is not passed on and the error state is cleared, so a
        // system whose axes are not found still counts as set.
        SetEPSGGeogAxes(srs, coordSys);
        CPLErrorReset();
    }
    return OGRERR_NONE;
}

}  // namespace CCPlugIns

namespace CCPlugIns {

// Passes on the parameter values alone and drops their codes and the method. If the look-up fails,
// values stays unchanged and the caller is not told.
void Ycc::GetProjTRFInfo(int pcsCode, double* values) {
    int codes[kEPSGProjParameterCount];
    int method = 0;
    double parameters[kEPSGProjParameterCount];
    if (EPSGGetProjParameters(pcsCode, codes, &method, parameters) && values)
        std::memcpy(values, parameters, sizeof(parameters));
}

}  // namespace CCPlugIns
