/*
 * Keeps the lists of known video and audio decoders, each in its own ini file in the common
 * application data folder, along with which decoder may be used for which media subtype. On
 * construction the stored list is loaded, the built-in table is merged into it by id and the
 * result is saved; destruction saves again. The list lives in memory between those points, while
 * permissions are read from and written to the profile on each call. The video and audio classes
 * differ only in table, file name and static instance pointer.
 */
#include "graphengine/registries/CDecoderInfo.h"

#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/registries/UPersistListItems.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CRegistry.h"

// Each pointer is cleared by the destructor of the object it names, so destroying a copy leaves it
// in place.
CVideoDecoderInfo* CVideoDecoderInfo::sDecoderInfo = nullptr;
CAudioDecoderInfo* CAudioDecoderInfo::sDecoderInfo = nullptr;

namespace {

// Name, class id and whether the decoder is a DMO. Ids must be unique within a table: a second
// entry with the same id would only rename the first. A new row needs no other change, as the
// count is taken from the array's size.
const CDecoderInfo::Default kVideoDecoders[] = {
    {"MJPEG Decoder", "301056D0-6DFF-11D2-9EEB-006008039E37", false},
    {"ffdShow Decoder", "04FE9017-F873-410E-871E-AB91661A4EF7", false},
    {"Indeo 51 Decoder", "30355649-0000-0010-8000-00AA00389B71", false},
    {"Indeo 44 Decoder", "31345649-0000-0010-8000-00AA00389B71", false},
    {"AVI Decoder", "CF49D4E0-1115-11CE-B03A-0020AF0BA770", false},
    {"Microsoft DV Decoder", "B1B77C00-C3E4-11CF-AF79-00AA00B67A42", false},
    {"Windows Media Video Decoder DMO", "82D353DF-90BD-4382-8BC2-3F6192B76E34", true},
    {"Windows Media Video Advanced Decoder DMO", "03BE3AC4-84B7-4E0E-A78D-D3524E60395A", true},
    {"Windows Media Screen DMO", "7BAFB3B1-D8F4-4279-9253-27DA423108DE", true},
    {"Windows Media 8 Video Decoder", "521FB373-7654-49F2-BDB1-0C6E6660714F", false},
    {"Windows Media Video", "4FACBBA1-FFD8-4CD7-8228-61E2F65CB1AE", false},
    {"MPEG-4 Decoder", "82CCD3E0-F71A-11D0-9FE5-00609778EA66", false},
    {"MPEG-4 Video DMO", "F371728A-6052-4D47-827C-D039335DFE0A", true},
    {"MPEG-4/3 Video DMO", "CBA9E78B-49A3-49EA-93D4-6BCBA8C4DE07", true},
    {"MPEG-4/S Video DMO", "2A11BAE2-FE6E-4249-864B-9E9ED6E8DBC2", true},
    {"3ivx Video Decoder", "0E6772C0-DD80-11D4-B58F-A86B66D0611C", false},
    {"Real Video Decoder", "238D0F23-5DC9-45A6-9BE2-666160C324DD", false},
    {"Divx Decoder", "78766964-0000-0010-8000-00AA00389B71", false},
    {"Divx MPEG-4 Video Decoder", "82CCD3E0-F71A-11D0-9FE5-00609778AAAA", false},
    {"Xvid MPEG-4 Video Decoder", "64697678-0000-0010-8000-00AA00389B71", false},
    {"Moonlight MPEG-2 Decoder 4", "BC4EB321-771F-4E9F-AF67-37C631ECA106", false},
    {"Moonlight MPEG-2 Decoder", "F50B3F13-19C4-11CF-AA9A-02608C9BABA2", false},
    {"MainConcept MPEG-2 Decoder", "2BE4D140-6F2E-4B3A-B0BD-E880917238DC", false},
    {"MPEG-1 Decoder", "FEB50740-7BEF-11CE-9BD9-0000E202599C", false},
    {"Cyberlink Video Decoder", "9BC1B781-85E3-11D2-98D0-0080C84E9C39", false},
};

// Removing a row here does not remove the decoder from profiles already written, since loading
// takes whatever they list and the merge only adds or updates.
const CDecoderInfo::Default kAudioDecoders[] = {
    {"MPEG Layer-3 Audio Decoder", "38BE3000-DBF4-11D0-860E-00A024CFEF6D", false},
    {"Windows Media Audio Decoder", "22E24591-49D0-11D2-BB50-006008320064", false},
    {"Windows Media Audio DMO", "2EEB4ADF-4578-4D10-BCA7-BB955F56320A", true},
    {"Windows Media Speech DMO", "874131CB-4ECC-443B-8948-746B89595D20", true},
    {"MainConcept MPEG Audio Decoder", "2BE4D130-6F2E-4B3A-B0BD-E880917238DC", false},
    {"MPEG-1 Audio Decoder", "4A2286E0-7BEF-11CE-9BD9-0000E202599C", false},
    {"LPCM Audio Decoder", "93DE3579-3726-4B18-901A-287014D97E39", false},
    {"InterVideo Audio Decoder", "7E2E0DC1-31FD-11D2-9C21-00104B3801F6", false},
    {"AC-3 Audio Decoder", "A753A1EC-973E-4718-AF8E-A3F554D45C44", false},
    {"ffdShow Audio Decoder", "0F40E1E5-4F79-4988-B1A9-CC98794E6B55", false},
    {"Core AAC Audio Decoder", "5DBB7F32-16AF-41C8-9D4B-7D47654B7650", false},
    {"Real Audio Decoder", "941A4793-A705-4312-8DFC-C11CA05F397E", false},
    {"3ivx Audio Decoder", "68D0B5CF-3EC6-4113-86DF-8A34456B3A0C", false},
    {"ACE LP Audio Decoder", "4009F700-AEBA-11D1-8344-00C04FB92EB7", false},
    {"Core Vorbis Audio Decoder", "0835DC4B-AA01-48C3-A42D-FD62C530A3E1", false},
    {"OGG Vorbis Audio Decoder", "02391F44-2767-4E6A-A484-9B47B506F3A4", false},
    {"Sharp G.726 Audio Decoder", "52003641-6800-11D2-9CF9-00C04FCB385A", false},
    {"Core Flac Audio Decoder", "6AC7C10E-8CA0-4E3D-9A9F-2881DE29E0AC", false},
    {"TTA Audio Decoder", "680EF885-41CF-4F81-AA06-B724BC963A31", false},
    {"ACM Wrapper", "6A08CF80-0E18-11CF-A24D-0020AFD79767", false},
};

} // namespace

CDecoderInfo::CDecoderInfo() {}

// The profile is copied along with the list, so a copy saves to the same ini file and the object
// destroyed last has the last word.
CDecoderInfo::CDecoderInfo(const CDecoderInfo& other)
    : CPersistObject(other), mCodecs(other.mCodecs), mProfile(other.mProfile) {}

CDecoderInfo& CDecoderInfo::operator=(const CDecoderInfo& other) {
    CPersistObject::operator=(other);
    mCodecs = other.mCodecs;
    mProfile = other.mProfile;
    return *this;
}

CDecoderInfo::~CDecoderInfo() {}

CDecoderItem* CDecoderInfo::GetCodec(int index) const {
    return PersistListItem<CDecoderItem>(mCodecs, index, CDecoderItem::kDecoderItemType);
}

GUID CDecoderInfo::GetCodecId(int index) const {
    CDecoderItem* item = GetCodec(index);
    // GUID() is value-initialised, so an index without an item gives an all-zero id.
    return item ? item->GetId() : GUID();
}

// Linear search in which the first match wins; null means the id is not listed.
CDecoderItem* CDecoderInfo::Find(const GUID& id) const {
    for (int i = 0; i < mCodecs.GetItemCount(); ++i) {
        CDecoderItem* item = GetCodec(i);
        if (item && item->GetId() == id)
            return item;
    }
    return nullptr;
}

void CDecoderInfo::LoadIni() {
    // Emptied before the check below, so loading twice does not double the entries and an unbound
    // object ends up with no decoders.
    DeletePersistListItems(mCodecs);
    if (!IsBound())
        return;
    // A profile without a count, as on the first run, reads as 0 and loads nothing.
    int count = static_cast<int>(CRegistry(kIniCodecSection, kIniCountKey, &mProfile).GetValue(0));
    for (int i = 0; i < count; ++i) {
        CDecoderItem* item = new CDecoderItem;
        item->LoadIni(mProfile, i);
        mCodecs.Add(item);
    }
}

void CDecoderInfo::SaveIni() {
    // An unbound profile would write into the system's own ini file.
    if (!IsBound())
        return;
    UDirectoryUtils::EstablishPath(mProfile.GetPath());
    int count = mCodecs.GetItemCount();
    // LoadIni reads no further than this count, so entries left over from a longer list stay in
    // the file unread.
    CRegistry(kIniCodecSection, kIniCountKey, &mProfile).SetValue(static_cast<DWORD>(count));
    for (int i = 0; i < count; ++i) {
        CDecoderItem* item = GetCodec(i);
        if (item)
            item->SaveIni(mProfile, i);
    }
}

void CDecoderInfo::AddDefaultCodec(const GUID& id, const char* name, bool isDmo) {
    // A decoder already listed keeps its place but takes the table's name and DMO flag over the
    // stored ones, so repeating the merge adds nothing.
    CDecoderItem* item = Find(id);
    if (!item) {
        item = new CDecoderItem;
        item->SetId(id);
        mCodecs.Add(item);
    }
    item->SetName(name);
    item->SetIsDmo(isDmo);
}

bool CDecoderInfo::UseDecoder(const GUID& decoder, const GUID& subtype, bool& isDmo, bool& decided) {
    CDecoderItem* item = Find(decoder);
    // An unlisted decoder is refused whatever the profile says, and isDmo and decided are left
    // untouched, so the caller must set them beforehand.
    if (!item)
        return false;
    isDmo = item->GetIsDmo();
    CString section = UGuidUtils::GuidToString(subtype);
    CString key = UGuidUtils::GuidToString(decoder);
    // The subtype names the section and the decoder the key, so one decoder can be allowed for one
    // subtype and refused for another. An unbound profile counts as undecided.
    DWORD record = IsBound() ? CRegistry(section, key, &mProfile).GetValue(kUseUndecided) : kUseUndecided;
    decided = record != kUseUndecided;
    // Undecided also means yes; decided lets the caller tell that from a stored permission. A
    // stored value other than kUseAllowed refuses.
    return record == kUseUndecided || record == kUseAllowed;
}

void CDecoderInfo::SetUseDecoder(const GUID& decoder, const GUID& subtype, bool use) {
    // Without a profile the decision is dropped, as it is not kept in memory. The list is not
    // consulted either: a decision for an unlisted decoder is stored, yet UseDecoder refuses it
    // until it is listed.
    if (!IsBound())
        return;
    CString section = UGuidUtils::GuidToString(subtype);
    CString key = UGuidUtils::GuidToString(decoder);
    CRegistry(section, key, &mProfile).SetValue(use ? kUseAllowed : kUseRefused);
}

void CDecoderInfo::Start(const char* fileName, const Default* defaults, int count) {
    // The two parts are joined without a separator, so one of them has to bring it. The profile
    // must be set before LoadIni, which loads nothing while unbound.
    mProfile.SetIniFile(UDirectoryUtils::GetCommonAppDataDirectory() + fileName);
    LoadIni();
    // Merging after the load keeps stored decoders first and appends the missing ones: a profile
    // with 3 of the 25 video ids ends up with 25 entries, 22 of them new.
    for (int i = 0; i < count; ++i)
        AddDefaultCodec(UGuidUtils::GuidFromString(defaults[i].id), defaults[i].name, defaults[i].isDmo);
    SaveIni();
}

CVideoDecoderInfo::CVideoDecoderInfo() {
    Start(kVideoDecoderFileName, kVideoDecoders, sizeof kVideoDecoders / sizeof kVideoDecoders[0]);
}

// Copying does not run Start, so nothing is loaded or merged; the copy takes the other object's
// list as it stands.
CVideoDecoderInfo::CVideoDecoderInfo(const CVideoDecoderInfo& other) : CDecoderInfo(other) {}

CVideoDecoderInfo& CVideoDecoderInfo::operator=(const CVideoDecoderInfo& other) {
    CDecoderInfo::operator=(other);
    return *this;
}

CVideoDecoderInfo::~CVideoDecoderInfo() {
    // Writes back changes made to the list since construction; permissions are already in the
    // profile.
    SaveIni();
    if (sDecoderInfo == this)
        sDecoderInfo = nullptr;
}

CAudioDecoderInfo::CAudioDecoderInfo() {
    Start(kAudioDecoderFileName, kAudioDecoders, sizeof kAudioDecoders / sizeof kAudioDecoders[0]);
}

CAudioDecoderInfo::CAudioDecoderInfo(const CAudioDecoderInfo& other) : CDecoderInfo(other) {}

CAudioDecoderInfo& CAudioDecoderInfo::operator=(const CAudioDecoderInfo& other) {
    CDecoderInfo::operator=(other);
    return *this;
}

CAudioDecoderInfo::~CAudioDecoderInfo() {
    // Saves to the audio profile, and as with video only the registered instance resets the
    // pointer.
    SaveIni();
    if (sDecoderInfo == this)
        sDecoderInfo = nullptr;
}
