/*
 * Holds the output format as one splitter type and supplies the display names for it. Changes made
 * through SetSplitterType pass the validation hook and carry a change id and a side-effect hook,
 * whereas copying and loading write the member directly and use neither hook.
 */
#include "mediadata/COutputType2.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

#include <cstring>

CMetaClass COutputType2::sMetaClass;
bool COutputType2::sInitialized = COutputType2::Initialize();

bool COutputType2::Initialize() { return InitializeMetaClass<COutputType2>(sMetaClass, kOutputTypeType); }

COutputType2::COutputType2() : mSplitterType(kSplitterNone) {}

COutputType2::COutputType2(const COutputType2& other)
    : CPersistObject(other), mSplitterType(other.mSplitterType) {}

COutputType2& COutputType2::operator=(const COutputType2& other) {
    CPersistObject::operator=(other);
    mSplitterType = other.mSplitterType;
    return *this;
}

COutputType2::~COutputType2() {}

bool COutputType2::IsInstanceOf(LONG type) const {
    return type == kOutputTypeType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* COutputType2::Clone() const { return ClonePersistObject(*this); }

namespace {

// In the order the lists show them.
const struct {
    // Ids are not unique by text: 490 to 495 all read "MPEG-2", so a name cannot be turned back
    // into an id.
    LONG id;
    const char* text;
} kOutputTypeTexts[] = {
    {0, "-"},
    {100, "AVI"},
    {300, "MPEG-1"},
    {400, "MPEG-2"},
    {250, "Windows Media (Profile)"},
    {251, "Windows Media (Profile)"},
    {500, "WAV"},
    {600, "QuickTime"},
    {1000, "RealMedia"},
    {3000, "Live DV"},
    {3010, "Analog Video"},
    {4000, "MIDI"},
    {4010, "MOD"},
    {290, "ASF"},
    {1900, "Audio CD"},
    {495, "MPEG-2"},
    {900, "DV"},
    {650, "AIFF"},
    {700, "3ivx MPEG-4"},
    {200, "Windows Media"},
    {1100, "OGG"},
    {800, "AC-3"},
    {9000, "Open MG"},
    {490, "MPEG-2"},
    {491, "MPEG-2"},
    {492, "MPEG-2"},
    {493, "MPEG-2"},
    {494, "MPEG-2"},
    {350, "MPEG Layer-3"},
    {120, "DivX"},
    {130, "XviD"},
    {630, "3GPP"},
    {1600, "Animted GIF"},
    {1500, "Audible"},
    {1200, "Matroska"},
    {1700, "Images"},
    {1300, "Flash"},
    {1800, "Web Images"},
    {1400, "FLAC"},
    {1410, "Monkey Audio"},
    {1420, "TTA"},
    {1421, "TTA"},
    {1430, "Musepack"},
    {1440, "OptimFROG"},
    {620, "FLC"},
};

} // namespace

// A null or unknown property goes to the base class, and the map gets nothing from this table.
bool COutputType2::GetEnumText(const char* property, CEnumMap& map) {
    if (property && std::strcmp(property, kOutputTypeSplitterTypeTag) == 0) {
        // Entries are added in table order, so moving a row changes the order in which they reach
        // the map.
        for (const auto& t : kOutputTypeTexts)
            map.Add(t.id, t.text);
        return true;
    }
    return CPersistObject::GetEnumText(property, map);
}

bool COutputType2::SetSplitterType(ESplitterType type) {
    // The type is validated before Change sees it, so a derived class can substitute another
    // value. The side effect is passed as a pointer to a virtual method, which still calls a
    // derived override.
    return UDataCommon::Change(*this, mSplitterType, ValidateSplitterType(type),
                               kOutputTypeSplitterTypeChanged, &COutputType2::SideEffectSplitterTypeChanged);
}

void COutputType2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kOutputTypeSplitterTypeTag, static_cast<LONG>(mSplitterType));
}

void COutputType2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Storage works with a LONG, not the enum. Starting from the current type means that a Load
    // which leaves the variable alone keeps that type.
    LONG type = mSplitterType;
    storage.Load(kOutputTypeSplitterTypeTag, type);
    mSplitterType = static_cast<ESplitterType>(type);
}
