// The one list of entry points against the published slot table of the driver handle.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "abi/YRDccEntryPoints.h"

namespace {

// The published slot table, one row per line: the first slot and the names of that row.
struct SlotRow {
    // Slot of the row's first name. The names after it take the following slots in turn, so in the
    // row that starts at 12 the second name has slot 13.
    int nFirstSlot;
    // Names separated by white space. Their order carries the slot numbers, so leaving one out
    // shifts the rest of its row, but not the next row, which states its own start.
    const char* pszNames;
};

// clang-format off
const SlotRow kPublishedSlotTable[] = {
    {2, ""},
    {2, "eYRDccCreateCoordTrans eYRDccGetColomnCSV eYRDccGetRecordCSV eYRDccGetIndexCSV eYRDccGetProjTRFInfo eYRDccHandleInitialize eYRDccHandleUnInitialize eYSRSNode_Create eYSRSNode_Destory eYSRSNode_IsLeafNode"},
    {12, "eYSRSNode_GetChildCount eYSRSNode_GetChild eYSRSNode_GetNode eYSRSNode_InsertChild eYSRSNode_AddChild eYSRSNode_FindChild eYSRSNode_DestroyChild eYSRSNode_ClearChildren eYSRSNode_StripNodes eYSRSNode_GetValue"},
    {22, "eYSRSNode_SetValue eYSRSNode_MakeValueSafe eYSRSNode_FixupOrdering eYSRSNode_Clone eYSRSNode_importFromWkt eYSRSNode_exportToWkt eYSRSNode_exportToPrettyWkt eYSRSNode_applyRemapper eYSRef_Create eYSRef_Create2"},
    {32, "eYSRef_Destory eYSRef_Clear eYSRef_DestroySpatialReference eYSRef_SetCoordType eYSRef_GetCoordType eYSRef_Reference eYSRef_Dereference eYSRef_GetReferenceCount eYSRef_Release eYSRef_Clone"},
    {42, "eYSRef_CloneGeogCS eYSRef_dumpReadable eYSRef_exportToWkt eYSRef_exportToPrettyWkt eYSRef_exportToProj4 eYSRef_exportToPCI eYSRef_exportToUSGS eYSRef_exportToXML eYSRef_exportToPanorama eYSRef_exportToERM"},
    {52, "eYSRef_exportToMICoordSys eYSRef_exportToGcsKVT eYSRef_exportToPcsKVT eYSRef_importFromWkt eYSRef_importFromProj4 eYSRef_importFromEPSG eYSRef_importFromEPSGA eYSRef_importFromESRI eYSRef_importFromPCI eYSRef_importFromUSGS"},
    {62, "eYSRef_importFromPanorama eYSRef_importFromOzi eYSRef_importFromOzi2 eYSRef_importFromWMSAUTO eYSRef_importFromXML eYSRef_importFromDict eYSRef_importFromURN eYSRef_importFromCRSURL eYSRef_importFromERM eYSRef_importFromUrl"},
    {72, "eYSRef_importFromMICoordSys eYSRef_importFromKVT eYSRef_importFromOldKVT eYSRef_morphToESRI eYSRef_morphFromESRI eYSRef_GetRefSysCode eYSRef_Validate2 eYSRef_StripCTParms eYSRef_StripVertical eYSRef_FixupOrdering"},
    {82, "eYSRef_Fixup eYSRef_EPSGTreatsAsLatLong eYSRef_EPSGTreatsAsNorthingEasting eYSRef_GetAxis eYSRef_SetAxes eYSRef_GetRoot eYSRef_SetRoot eYSRef_GetAttrNode eYSRef_GetAttrValue eYSRef_SetNode"},
    {92, "eYSRef_SetNode2 eYSRef_SetLinearUnitsAndUpdateParameters eYSRef_SetLinearUnits eYSRef_SetTargetLinearUnits eYSRef_GetLinearUnits eYSRef_GetTargetLinearUnits eYSRef_SetAngularUnits eYSRef_GetAngularUnits eYSRef_GetPrimeMeridian eYSRef_IsGeographic"},
    {102, "eYSRef_IsProjected eYSRef_IsGeocentric eYSRef_IsLocal eYSRef_IsVertical eYSRef_IsCompound eYSRef_IsSameGeogCS eYSRef_IsSameVertCS eYSRef_IsSame eYSRef_SetLocalCS eYSRef_SetProjCS"},
    {112, "eYSRef_SetProjection eYSRef_SetGeocCS eYSRef_SetGeogCS eYSRef_SetWellKnownGeogCS eYSRef_CopyGeogCSFrom eYSRef_SetVertCS eYSRef_SetCompoundCS eYSRef_SetFromUserInput eYSRef_SetTOWGS84 eYSRef_GetTOWGS84"},
    {122, "eYSRef_GetSemiMajor eYSRef_GetSemiMinor eYSRef_GetInvFlattening eYSRef_SetAuthority eYSRef_AutoIdentifyEPSG eYSRef_GetEPSGGeogCS eYSRef_GetAuthorityCode eYSRef_GetAuthorityName eYSRef_GetExtension eYSRef_SetExtension"},
    {132, "eYSRef_FindProjParm eYSRef_SetProjParm eYSRef_GetProjParm eYSRef_SetNormProjParm eYSRef_GetNormProjParm eYSRef_IsAngularParameter eYSRef_IsLongitudeParameter eYSRef_IsLinearParameter eYSRef_SetACEA eYSRef_SetAE"},
    {142, "eYSRef_SetBonne eYSRef_SetCEA eYSRef_SetCS eYSRef_SetEC eYSRef_SetEckert eYSRef_SetEckertIV eYSRef_SetEckertVI eYSRef_SetEquirectangular eYSRef_SetEquirectangular2 eYSRef_SetGEOS"},
    {152, "eYSRef_SetGH eYSRef_SetIGH eYSRef_SetGS eYSRef_SetGaussSchreiberTMercator eYSRef_SetGnomonic eYSRef_SetHOM eYSRef_SetHOM2PNO eYSRef_SetOM eYSRef_SetHOMAC eYSRef_SetIWMPolyconic"},
    {162, "eYSRef_SetKrovak eYSRef_SetLAEA eYSRef_SetLCC eYSRef_SetLCC1SP eYSRef_SetLCCB eYSRef_SetMC eYSRef_SetMercator eYSRef_SetMercator2SP eYSRef_SetMollweide eYSRef_SetNZMG"},
    {172, "eYSRef_SetOS eYSRef_SetOrthographic eYSRef_SetPolyconic eYSRef_SetPS eYSRef_SetRobinson eYSRef_SetSinusoidal eYSRef_SetStereographic eYSRef_SetSOC eYSRef_SetTM eYSRef_SetTMVariant"},
    {182, "eYSRef_SetTMG eYSRef_SetTMSO eYSRef_SetTPED eYSRef_SetVDG eYSRef_SetUTM eYSRef_GetUTMZone eYSRef_SetWagner eYSRef_SetStatePlane eYSRef_ImportFromESRIStatePlaneWKT eYSRef_ImportFromESRIWisconsinWKT"},
    {192, "eYSRef_GetProjectionName eYSRef_GetDatumName eYSRef_GetUnitName eYSRef_GetUnitCode eYSRCT_Create eYSRCT_Destory eYSRCT_DestroyCT eYSRCT_GetSourceCS eYSRCT_GetTargetCS eYSRCT_Transform"},
    {202, "eYSRCT_TransformEx"},
};
// clang-format on

std::vector<std::pair<int, std::string>> PublishedEntries() {
    // Turns the rows into one list of slot and name pairs, in table order. The first row is empty
    // and adds nothing, so slot 2 appears only once although two rows start there.
    std::vector<std::pair<int, std::string>> entries;
    for (const SlotRow& row : kPublishedSlotTable) {
        std::istringstream names(row.pszNames);
        // Restarts from the row's own number, so a wrong count of names in one row shows up as a
        // gap or a repeated slot at the next row and does not spread through the table.
        int nSlot = row.nFirstSlot;
        // Reading stops at the end of the row's text. The slot advances only after a name has been
        // stored, so the last row, with one name, gives the single entry 202.
        for (std::string name; names >> name; ++nSlot)
            entries.emplace_back(nSlot, name);
    }
    return entries;
}

// Compares position by position, so the list under test must have the same order as the table, not
// only the same names and slots.
TEST(EntryPointList, MatchesThePublishedSlotTable) {
    const auto published = PublishedEntries();
    // Must stay fatal and ahead of the loop, which indexes the published entries up to the other
    // list's count and would run past the end if the table were shorter. The table gives 201
    // entries, for slots 2 to 202.
    ASSERT_EQ(published.size(), static_cast<size_t>(kYRDccEntryPointCount));
    for (int i = 0; i < kYRDccEntryPointCount; ++i) {
        // Adds the published name to each failure message in this round, because the slot
        // comparison by itself would print two numbers only.
        SCOPED_TRACE(published[i].second);
        EXPECT_EQ(kYRDccEntryPointNames[i].nSlot, published[i].first);
        // Compares the characters; comparing the two pointers would say nothing about the text.
        EXPECT_STREQ(kYRDccEntryPointNames[i].pszName, published[i].second.c_str());
    }
}

// Reads only the list under test, not the table above, so it still holds the names to account if
// the table itself is edited wrongly.
TEST(EntryPointList, NamesAreUniqueAndFamiliesComplete) {
    std::set<std::string> names;
    std::map<std::string, int> families;
    for (const YRDccEntryPointName& entry : kYRDccEntryPointNames) {
        // The insertion reports false when the name is already in the set, so a duplicate fails at
        // its second appearance and is named in the message.
        EXPECT_TRUE(names.insert(entry.pszName).second) << entry.pszName;
        const std::string name = entry.pszName;
        // The family is the part before the first underscore: eYSRSNode_Clone counts for
        // eYSRSNode. Names without an underscore, such as eYRDccGetRecordCSV, are cut to their
        // first six characters, eYRDcc. A family seen for the first time starts at zero.
        families[name.substr(0, name.find('_') == std::string::npos ? 6 : name.find('_'))]++;
    }
    // The four counts add up to 166 + 21 + 7 + 7 = 201, the size of the table. Adding an entry
    // point means changing the count of its family here and the table above.
    EXPECT_EQ(families["eYSRef"], 166);
    EXPECT_EQ(families["eYSRSNode"], 21);
    EXPECT_EQ(families["eYSRCT"], 7);
    EXPECT_EQ(families["eYRDcc"], 7);
}

}  // namespace
