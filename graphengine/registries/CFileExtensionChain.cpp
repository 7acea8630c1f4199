/*
 * Holds the edited values of one extension's chain and judges whether they form a usable one. Each
 * setter runs its Validate hook first, then gives UDataCommon::Change the field, the new value, a
 * change code and a side-effect hook. Names and ids are set independently of each other, so the
 * record may be inconsistent while it is being edited. ValidateSelf looks at the fields together
 * and belongs after the last setter call.
 */
#include "graphengine/registries/CFileExtensionChain.h"

#include "datacommon/UDataCommon.h"

CMetaClass CFileExtensionChain::sMetaClass;
// Has to follow sMetaClass: initialisation runs in the order of definition, and Initialize works
// on that object.
bool CFileExtensionChain::sInitialized = CFileExtensionChain::Initialize();

bool CFileExtensionChain::Initialize() {
    return InitializeMetaClass<CFileExtensionChain>(sMetaClass, kFileExtensionChainType);
}

// Null GUIDs mark the reader and both splitters as not chosen, which is how ValidateSelf reads
// them. GUID has no constructor of its own, so without these initialisers the ids could hold
// arbitrary values.
CFileExtensionChain::CFileExtensionChain() : mFileSourceId(), mSplitter1Id(), mSplitter2Id() {}

CFileExtensionChain::CFileExtensionChain(const CFileExtensionChain& other)
    : CPersistObject(other), mExtension(other.mExtension), mFileSourceName(other.mFileSourceName),
      mFileSourceId(other.mFileSourceId), mSplitter1Name(other.mSplitter1Name),
      mSplitter1Id(other.mSplitter1Id), mSplitter2Name(other.mSplitter2Name),
      mSplitter2Id(other.mSplitter2Id) {}

// The copy constructor lists the same fields; a new one must be added in both places, or copies
// lose it.
CFileExtensionChain& CFileExtensionChain::operator=(const CFileExtensionChain& other) {
    CPersistObject::operator=(other);
    mExtension = other.mExtension;
    mFileSourceName = other.mFileSourceName;
    mFileSourceId = other.mFileSourceId;
    mSplitter1Name = other.mSplitter1Name;
    mSplitter1Id = other.mSplitter1Id;
    mSplitter2Name = other.mSplitter2Name;
    mSplitter2Id = other.mSplitter2Id;
    return *this;
}

CFileExtensionChain::~CFileExtensionChain() {}

bool CFileExtensionChain::IsInstanceOf(LONG type) const {
    return type == kFileExtensionChainType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CFileExtensionChain::Clone() const { return ClonePersistObject(*this); }

// Returns the message of the first rule that fails, else the base's answer. A name without an id
// is accepted, but an id without a name is not.
const char* CFileExtensionChain::ValidateSelf() {
    const GUID none = GUID();
    if (mFileSourceId != none && mFileSourceName.IsEmpty())
        return "Please enter a name for the reader.";
    if (mSplitter1Id != none && mSplitter1Name.IsEmpty())
        return "Please enter a name for the splitter.";
    // A reader alone or a first splitter alone is enough. With only the additional splitter set,
    // this message appears, not the next one.
    if (mSplitter1Id == none && mFileSourceId == none)
        return "Please specify either the reader or the splitter.";
    // Reached without a first splitter only if a reader is set, so this catches a reader followed
    // directly by the additional splitter.
    if (mSplitter1Id == none && mSplitter2Id != none)
        return "Please specify the splitter.";
    if (mSplitter2Id != none && mSplitter2Name.IsEmpty())
        return "Please enter a name for the additional splitter.";
    return CPersistObject::ValidateSelf();
}

// Changes the case and nothing else: "MP4" becomes "mp4", and a leading dot would stay.
CString CFileExtensionChain::ValidateExtension(const char* extension) {
    CString text(extension);
    text.MakeLower();
    return text;
}

// The hook is passed as a pointer to a virtual member, so a call through it reaches a derived
// class's override. The other setters follow the same pattern.
bool CFileExtensionChain::SetExtension(const char* extension) {
    return UDataCommon::Change(*this, mExtension, ValidateExtension(UDataCommon::Text(extension)),
                               kFileExtensionChainExtensionChanged,
                               &CFileExtensionChain::SideEffectExtensionChanged);
}

bool CFileExtensionChain::SetFileSourceName(const char* name) {
    return UDataCommon::Change(*this, mFileSourceName, ValidateFileSourceName(UDataCommon::Text(name)),
                               kFileExtensionChainFileSourceNameChanged,
                               &CFileExtensionChain::SideEffectFileSourceNameChanged);
}

bool CFileExtensionChain::SetFileSourceId(const GUID& id) {
    return UDataCommon::Change(*this, mFileSourceId, ValidateFileSourceId(id),
                               kFileExtensionChainFileSourceIdChanged,
                               &CFileExtensionChain::SideEffectFileSourceIdChanged);
}

bool CFileExtensionChain::SetSplitter1Name(const char* name) {
    return UDataCommon::Change(*this, mSplitter1Name, ValidateSplitter1Name(UDataCommon::Text(name)),
                               kFileExtensionChainSplitter1NameChanged,
                               &CFileExtensionChain::SideEffectSplitter1NameChanged);
}

bool CFileExtensionChain::SetSplitter1Id(const GUID& id) {
    return UDataCommon::Change(*this, mSplitter1Id, ValidateSplitter1Id(id),
                               kFileExtensionChainSplitter1IdChanged,
                               &CFileExtensionChain::SideEffectSplitter1IdChanged);
}

bool CFileExtensionChain::SetSplitter2Name(const char* name) {
    return UDataCommon::Change(*this, mSplitter2Name, ValidateSplitter2Name(UDataCommon::Text(name)),
                               kFileExtensionChainSplitter2NameChanged,
                               &CFileExtensionChain::SideEffectSplitter2NameChanged);
}

bool CFileExtensionChain::SetSplitter2Id(const GUID& id) {
    return UDataCommon::Change(*this, mSplitter2Id, ValidateSplitter2Id(id),
                               kFileExtensionChainSplitter2IdChanged,
                               &CFileExtensionChain::SideEffectSplitter2IdChanged);
}
