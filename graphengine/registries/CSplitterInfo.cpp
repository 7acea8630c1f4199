/*
 * Fills and serves a registry that maps file extensions to type names and to chains of media
 * filters. Constant tables describe the built-in filters, types and chains. The constructor loads
 * the stored tree, then three passes turn the tables into find-or-add calls on mFilterData; the
 * two passes that build chains share AddNext. The Add helpers return null for a null parent, so a
 * failed step drops what would hang below it. The destructor writes the tree back, and
 * FileTypeNameOf answers from the instance in sSplitterInfo.
 */
#include "graphengine/registries/CSplitterInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UGuidUtils.h"
#include "mfcutils/persist/UPersistStorage.h"

// These two keep this order because Initialize, run for sInitialized, already uses sMetaClass.
CMetaClass CSplitterInfo::sMetaClass;
bool CSplitterInfo::sInitialized = CSplitterInfo::Initialize();
CSplitterInfo* CSplitterInfo::sSplitterInfo = nullptr;

bool CSplitterInfo::Initialize() { return InitializeMetaClass<CSplitterInfo>(sMetaClass, kSplitterInfoType); }

namespace {

// The chain tables point to constants of this type, so the name and id of a filter are edited in
// one place for the chains that share it.
struct FilterDef {
    const char* name;
    const char* id; // null for the source the filter graph picks itself
};

const FilterDef kFileSource = {"File Source", nullptr};
const FilterDef kAviSplitter = {"AVI Splitter", "1B544C20-FD0B-11CE-8C63-00AA0044B51E"};
const FilterDef kDvSplitter = {"DV Splitter", "4EB31670-9FC6-11CF-AF6E-00AA00B67A42"};
const FilterDef kWavParse = {"WAV Parse", "D51BD5A1-7548-11CF-A520-0080C77EF58A"};
// Has the same id as WAV Parse under another name; among the built-in chains, the one for "snd"
// uses it.
const FilterDef kWavParser = {"WAV Parser", "D51BD5A1-7548-11CF-A520-0080C77EF58A"};
const FilterDef kRealMediaSplitter = {"RealMedia Splitter", "E21BE468-5C18-43EB-B0CC-DB93A847D769"};
const FilterDef kMastrokaSplitter = {"Mastroka Splitter", "149D2E01-C32E-4939-80F6-C07B81015A7A"};
const FilterDef kOggSplitter = {"OGG Splitter", "F07E245F-5A1F-4D1E-8BFF-DC31D84A55AB"};
const FilterDef kAc3Splitter = {"AC-3 Splitter", "280A3020-86CF-11D1-ABE6-00A0C905F375"};
const FilterDef kMpeg1Splitter = {"MPEG-1 Splitter", "336475D0-942A-11CE-A870-00AA002FEAB5"};
const FilterDef kMpeg2Demultiplexer = {"MPEG-2 Demultiplexer", "AFB6C280-2C41-11D3-8A60-0000F81E0E4A"};
const FilterDef kMpeg2Splitter = {"MPEG-2 Splitter", "3AE86B20-7BE8-11D1-ABE6-00A0C905F375"};
const FilterDef kElecardSplitter = {"Elecard MPEG-2 Splitter", "731B8592-4001-46D4-B1A5-33EC792B4501"};
const FilterDef kMainConceptSplitter = {"MainConcept MPEG-2 Splitter",
                                        "2BE4D120-6F2E-4B3A-B0BD-E880917238DC"};
const FilterDef kPixelaSplitter = {"Pixela MPEG-2 Splitter", "F1388BEE-7140-4CD8-BF10-4565147E2B35"};
const FilterDef k3ivxSplitter = {"3ivx Splitter", "52B63861-DC93-11CE-A099-00AA00479A58"};
const FilterDef kQuickTimeDecoder = {"QuickTime Decoder", "14574638-37E2-4CDB-88AF-9B4E3C337460"};
const FilterDef kAsfReader = {"ASF Reader", "187463A0-5BB7-11D3-ACBE-0080C75E246E"};
const FilterDef kWmMediaSource = {"WM Media Source", "6B6D0800-9ADA-11D0-A520-00A0D10129C0"};
const FilterDef kAsfAcmHandler = {"ASF ACM Handler", "B9D1F321-C401-11D0-A520-000000000000"};
const FilterDef kAsfIcmHandler = {"ASF ICM Handler", "B9D1F322-C401-11D0-A520-000000000000"};
const FilterDef kAudioCdReader = {"Audio CD Reader", "A5243ECF-C4AB-42CB-9A4B-EAC90CE0DB19"};
const FilterDef kApeDecoder = {"RadLight APE Decoder", "41FAF0F4-DCEC-4F6A-82D2-56E100F2A8E5"};
const FilterDef kMpcDecoder = {"RadLight MPC Decoder", "876B9304-359C-42E2-864E-B98B03F33C9D"};
const FilterDef kOptimFrogDecoder = {"RadLight OptimFROG Decoder", "68D6728A-D715-492A-A57B-8DDA01F4921F"};
const FilterDef kTtaDecoder = {"RadLight TTA Decoder", "30349568-DAB5-4FA9-B254-4D3BA77C7952"};
const FilterDef kCoreFlac = {"Core FLAC", "51D9596F-50F7-483D-934F-746378AA8CCC"};
const FilterDef kShnDecoder = {"SHN Decoder", "C851B242-69C9-46A5-BF54-9FA1BBFF5F4C"};

// A null id becomes GUID(), the null GUID, so GuidFromString is called just for filters that have
// an id string.
GUID IdOf(const FilterDef& filter) { return filter.id ? UGuidUtils::GuidFromString(filter.id) : GUID(); }

// The File Source entry of kDefaultSources uses all 13 places. A longer list does not compile
// until this number is raised.
enum { kMaxNext = 13 };

// A chain root with its next filters in order; follower follows the first of them.
struct ChainDef {
    // A null root marks an unused place in ChainsDef. AddDefaultFileSources does not test for it,
    // so each entry of kDefaultSources needs a root.
    const FilterDef* root;
    // The places left out are null and the first null ends the list, so filters must stand without
    // gaps. An empty list means the root works alone.
    const FilterDef* next[kMaxNext];
    // Has an effect only when next holds at least one filter, since it is attached to the first of
    // them.
    const FilterDef* follower;
};

// Every known source with every splitter it may take.
const ChainDef kDefaultSources[] = {
    {&kFileSource,
     {&kAviSplitter, &kWavParse, &kRealMediaSplitter, &kMastrokaSplitter, &kOggSplitter, &kAc3Splitter,
      &kMpeg1Splitter, &kMpeg2Demultiplexer, &kMpeg2Splitter, &kElecardSplitter, &kMainConceptSplitter,
      &kPixelaSplitter, &k3ivxSplitter},
     &kDvSplitter},
    {&kQuickTimeDecoder, {}, nullptr},
    {&kAsfReader, {}, nullptr},
    {&kWmMediaSource, {&kAsfAcmHandler, &kAsfIcmHandler}, nullptr},
    {&kAudioCdReader, {}, nullptr},
    {&kApeDecoder, {}, nullptr},
    {&kMpcDecoder, {}, nullptr},
    {&kOptimFrogDecoder, {}, nullptr},
    {&kTtaDecoder, {}, nullptr},
};

// One built-in file type. The two flags go to AddFileType as they are: the Flic type, for example,
// has video true and audio false.
struct TypeDef {
    const char* name;
    bool video;
    bool audio;
    // Up to four extensions; the places left over are null and are skipped when the types are
    // added. The AIF type fills three and leaves one null.
    const char* extensions[4];
};

// Order counts when two types list the same extension, because the name lookup takes the first
// match. "ram" stands under both RealAudio and RealMedia, so a registry built from this table
// alone names it "RA - RealAudio".
const TypeDef kDefaultTypes[] = {
    {"CDA - Audio Track", false, true, {"cda"}},
    {"AC3 - Dolby Digital AC-3", false, true, {"ac3"}},
    {"AIF - Apple Interchange Format", false, true, {"aif", "aiff", "aifc"}},
    {"APE - Monkey Audio", false, true, {"ape"}},
    {"AU - Unix Audio", false, true, {"au"}},
    {"FLAC - Free Lossless Audio Codec", false, true, {"flac"}},
    {"M4A - MPEG-4 Audio", false, true, {"m4a"}},
    {"MKA - Matroska Audio", false, true, {"mka"}},
    {"MP3 - MPEG Layer-3", false, true, {"mp3"}},
    {"MPA - MPEG Audio", false, true, {"mp1", "mp2", "mpa"}},
    {"MPC - MPEG Plus", false, true, {"mpc"}},
    {"OFR - OptimFROG", false, true, {"ofr"}},
    {"OGG - OGG Vorbis", false, true, {"ogg"}},
    {"RA - RealAudio", false, true, {"ra", "ram"}},
    {"SD2 - Sound Designer 2", false, true, {"sd2"}},
    {"SHN - Shortened WAV Format", false, true, {"shn"}},
    {"SND - Unix Sound", false, true, {"snd"}},
    {"TTA - The True Audio Encoder", false, true, {"tta"}},
    {"WAV - Waveform", false, true, {"wav"}},
    {"WMA - Windows Media Audio", false, true, {"wma"}},
    {"3GP - Mobile Phone Video", true, true, {"3gp", "3gpp", "3g2"}},
    {"ASF - Advanced Streaming Format", true, true, {"asf", "asx"}},
    {"AVI - Audio Visual Interleave", true, true, {"avi"}},
    {"DAT - VCD Video", true, true, {"dat"}},
    {"DIVX - DivX Video", true, true, {"divx"}},
    {"DV - MiniDV", true, true, {"dv"}},
    {"FLIC - Flic Animation", true, false, {"flc", "fli"}},
    {"GIF - Animated GIF", true, false, {"gif"}},
    {"IVF - Intel Video Technology", true, true, {"ivf", "ivt"}},
    {"MKA - Matroska Video", true, true, {"mkv"}},
    {"MOV - QuickTime Movie", true, true, {"mov"}},
    {"MP4 - MPEG-4 Video", true, true, {"mp4"}},
    {"MPG - MPEG-1 Video", true, true, {"mpg", "mpv"}},
    {"OGM - OGG Media", true, true, {"ogm"}},
    {"RM - RealMedia", true, true, {"rm", "ram", "rmvb"}},
    {"WMV - Windows Media Video", true, true, {"wmv"}},
    {"XVID - Xvid Video", true, true, {"xvid"}},
};

// The chain roots of one group of extensions, in order of preference.
struct ChainsDef {
    // No group has more than two roots. With one root given, the second element is
    // zero-initialised and its null root is skipped by AddDefaultFileExtensions.
    ChainDef roots[2];
};

const ChainsDef kAc3Chains = {{{&kFileSource, {&kAc3Splitter}, nullptr}}};
const ChainsDef kQuickTimeChains = {{{&kQuickTimeDecoder, {}, nullptr}}};
const ChainsDef kWavThenQuickTimeChains = {
    {{&kFileSource, {&kWavParse}, nullptr}, {&kQuickTimeDecoder, {}, nullptr}}};
// The same two chains in reverse: "aifc" prefers the QuickTime decoder, while "aif", "aiff" and
// "au" prefer WAV Parse.
const ChainsDef kQuickTimeThenWavChains = {
    {{&kQuickTimeDecoder, {}, nullptr}, {&kFileSource, {&kWavParse}, nullptr}}};
const ChainsDef kApeChains = {{{&kApeDecoder, {}, nullptr}}};
// The two handlers are both direct children of the WM Media Source, as alternatives side by side,
// not one after the other.
const ChainsDef kAsfChains = {
    {{&kAsfReader, {}, nullptr}, {&kWmMediaSource, {&kAsfAcmHandler, &kAsfIcmHandler}, nullptr}}};
// Builds File Source, AVI Splitter, DV Splitter in a line. Just "avi" uses it; "divx", "ivf",
// "ivt" and "xvid" take kAviSplitterChains, which ends at the AVI splitter.
const ChainsDef kAviChains = {{{&kFileSource, {&kAviSplitter}, &kDvSplitter}}};
const ChainsDef kCdChains = {{{&kAudioCdReader, {}, nullptr}}};
const ChainsDef kMpegChains = {{{&kFileSource,
                                 {&kMpeg1Splitter, &kMpeg2Demultiplexer, &kMpeg2Splitter, &kElecardSplitter,
                                  &kMainConceptSplitter, &kPixelaSplitter},
                                 nullptr}}};
// Holds the same six splitters as kMpegChains, but the two MPEG-2 filters come before the MPEG-1
// splitter, so "vob" prefers them.
const ChainsDef kVobChains = {{{&kFileSource,
                                {&kMpeg2Demultiplexer, &kMpeg2Splitter, &kMpeg1Splitter, &kElecardSplitter,
                                 &kMainConceptSplitter, &kPixelaSplitter},
                                nullptr}}};
const ChainsDef kAviSplitterChains = {{{&kFileSource, {&kAviSplitter}, nullptr}}};
const ChainsDef kFlacChains = {{{&kCoreFlac, {}, nullptr}}};
const ChainsDef kQuickTimeThen3ivxChains = {
    {{&kQuickTimeDecoder, {}, nullptr}, {&kFileSource, {&k3ivxSplitter}, nullptr}}};
const ChainsDef kMatroskaChains = {{{&kFileSource, {&kMastrokaSplitter}, nullptr}}};
const ChainsDef kMpegAudioChains = {{{&kFileSource, {&kMpeg1Splitter}, nullptr}}};
// Extends the MPEG audio chain with the QuickTime decoder as second choice.
const ChainsDef kMp3Chains = {
    {{&kFileSource, {&kMpeg1Splitter}, nullptr}, {&kQuickTimeDecoder, {}, nullptr}}};
const ChainsDef kMpcChains = {{{&kMpcDecoder, {}, nullptr}}};
const ChainsDef kOptimFrogChains = {{{&kOptimFrogDecoder, {}, nullptr}}};
const ChainsDef kOggChains = {{{&kFileSource, {&kOggSplitter}, nullptr}}};
const ChainsDef kRealMediaChains = {{{&kFileSource, {&kRealMediaSplitter}, nullptr}}};
// The SHN decoder hangs below File Source like a splitter, whereas the APE, MPC, OptimFROG and TTA
// decoders are roots themselves.
const ChainsDef kShnChains = {{{&kFileSource, {&kShnDecoder}, nullptr}}};
const ChainsDef kSndChains = {{{&kFileSource, {&kWavParser}, nullptr}, {&kQuickTimeDecoder, {}, nullptr}}};
const ChainsDef kTtaChains = {{{&kTtaDecoder, {}, nullptr}}};
const ChainsDef kWavChains = {{{&kFileSource, {&kWavParse}, nullptr}}};

// In the order they are added ("rmvb" has no chain of its own).
const struct {
    // Written in lower case without a dot, and passed to AddExtension of the filter data in just
    // that form.
    const char* extension;
    const ChainsDef* chains;
} kDefaultExtensions[] = {
    {"ac3", &kAc3Chains},
    {"3gp", &kQuickTimeChains},
    {"3gpp", &kQuickTimeChains},
    {"3g2", &kQuickTimeChains},
    {"aif", &kWavThenQuickTimeChains},
    {"aifc", &kQuickTimeThenWavChains},
    {"aiff", &kWavThenQuickTimeChains},
    {"ape", &kApeChains},
    {"asf", &kAsfChains},
    {"asx", &kAsfChains},
    {"au", &kWavThenQuickTimeChains},
    {"avi", &kAviChains},
    {"cda", &kCdChains},
    {"dat", &kMpegChains},
    {"divx", &kAviSplitterChains},
    {"dv", &kQuickTimeChains},
    {"flac", &kFlacChains},
    {"flc", &kQuickTimeChains},
    {"fli", &kQuickTimeChains},
    {"gif", &kQuickTimeChains},
    {"ivf", &kAviSplitterChains},
    {"ivt", &kAviSplitterChains},
    {"m4a", &kQuickTimeThen3ivxChains},
    {"mka", &kMatroskaChains},
    {"mkv", &kMatroskaChains},
    {"mov", &kQuickTimeThen3ivxChains},
    {"mp1", &kMpegAudioChains},
    {"mp2", &kMpegAudioChains},
    {"mp3", &kMp3Chains},
    {"mp4", &kQuickTimeThen3ivxChains},
    {"mpa", &kMpegAudioChains},
    {"mpc", &kMpcChains},
    {"mpg", &kMpegChains},
    {"mpv", &kMpegChains},
    {"ofr", &kOptimFrogChains},
    {"ogg", &kOggChains},
    {"ogm", &kOggChains},
    {"ra", &kRealMediaChains},
    {"ram", &kRealMediaChains},
    {"rm", &kRealMediaChains},
    {"sd2", &kQuickTimeChains},
    {"shn", &kShnChains},
    {"snd", &kSndChains},
    {"tta", &kTtaChains},
    {"vob", &kVobChains},
    {"wav", &kWavChains},
    {"wma", &kAsfChains},
    {"wmv", &kAsfChains},
    {"xvid", &kAviSplitterChains},
};

// The next filters of a root that was found or added.
void AddNext(CSplitterInfo& info, CFilterData* root, const ChainDef& chain) {
    // The index test must come before the read: a list that fills all 13 places has no null at its
    // end.
    for (int i = 0; i < kMaxNext && chain.next[i]; ++i) {
        CFilterData* next = info.AddSplitter(root, chain.next[i]->name, IdOf(*chain.next[i]));
        // The follower goes one level deeper, below the filter just added, and not beside it below
        // the root. If that filter came back null, AddSplitter does nothing.
        if (i == 0 && chain.follower)
            info.AddSplitter(next, chain.follower->name, IdOf(*chain.follower));
    }
}

} // namespace

CSplitterInfo::CSplitterInfo() {
    // The result is not checked, because the passes below supply the built-in entries whether or
    // not a file was read. Loading comes first so that they find the stored entries and add just
    // what is absent.
    LoadXml();
    AddDefaultFileSources();
    AddDefaultFileTypes();
    AddDefaultFileExtensions();
}

CSplitterInfo::CSplitterInfo(const CSplitterInfo& other)
    : CPersistObject(other), mFilterData(other.mFilterData) {}

// Replaces the tree in memory only; the file is not written until SaveXml runs, at the latest in
// the destructor.
CSplitterInfo& CSplitterInfo::operator=(const CSplitterInfo& other) {
    CPersistObject::operator=(other);
    mFilterData = other.mFilterData;
    return *this;
}

CSplitterInfo::~CSplitterInfo() {
    // Runs for copies and clones too, and they write under the same key and file name as the
    // instance they were made from.
    SaveXml();
    // The test keeps a destroyed copy from clearing the pointer to the shared instance.
    if (sSplitterInfo == this)
        sSplitterInfo = nullptr;
}

bool CSplitterInfo::IsInstanceOf(LONG type) const {
    return type == kSplitterInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CSplitterInfo::Clone() const { return ClonePersistObject(*this); }

// Reads the tree itself under the file key, without LoadSelf, so the file has no "filter data"
// level from this class. SaveXml must keep the same layout.
bool CSplitterInfo::LoadXml() {
    return UPersistStorage::SystemLoad(mFilterData, kSplitterInfoFileKey, kSplitterInfoFileName);
}

bool CSplitterInfo::SaveXml() {
    return UPersistStorage::SystemSave(mFilterData, kSplitterInfoFileKey, kSplitterInfoFileName);
}

void CSplitterInfo::AddDefaultFileSources() {
    // A source already in the registry is returned by AddFileSource, and AddNext then completes
    // the filters below it.
    for (const ChainDef& source : kDefaultSources)
        AddNext(*this, mFilterData.AddFileSource(source.root->name, IdOf(*source.root)), source);
}

// Adds each type and then its extensions. These entries give an extension its type name; the
// filter chains for it are added separately by AddDefaultFileExtensions.
void CSplitterInfo::AddDefaultFileTypes() {
    for (const TypeDef& def : kDefaultTypes) {
        CFileTypeData* type = mFilterData.AddFileType(def.name, def.video, def.audio);
        for (const char* extension : def.extensions)
            if (extension)
                AddExtension(type, extension);
    }
}

// Builds each extension's entry, its roots in order of preference and the filters below each root.
// For "aif" that gives File Source with WAV Parse below it, then the QuickTime Decoder alone.
void CSplitterInfo::AddDefaultFileExtensions() {
    for (const auto& def : kDefaultExtensions) {
        CFileExtensionFilterData* extension = mFilterData.AddExtension(def.extension);
        for (const ChainDef& chain : def.chains->roots)
            if (chain.root)
                AddNext(*this, AddExtensionFilter(extension, chain.root->name, IdOf(*chain.root)), chain);
    }
}

// StartUp hands this function to CMediaFile2, so it must cope with being called while no registry
// exists; it then returns an empty string, as it does for a null extension.
CString CSplitterInfo::FileTypeNameOf(const char* extension) {
    if (!sSplitterInfo || !extension)
        return CString();
    const CFileFilterData& registry = sSplitterInfo->mFilterData;
    // Goes through the types in registry order and stops at the first that knows the extension.
    // The built-in tables give "vob" chains but no type, so on their own they yield an empty name
    // for it.
    for (int i = 0; i < registry.GetFileTypeCount(); ++i) {
        CFileTypeData* type = registry.GetFileType(i);
        if (type && type->FindExtension(extension))
            return type->GetName();
    }
    return CString();
}

// Passing a null parent on as a null result lets callers nest these calls without checking each
// step.
CFilterData* CSplitterInfo::AddSplitter(CFilterData* filter, const char* name, const GUID& id) {
    return filter ? filter->AddNextFilter(name, id) : nullptr;
}

// Behaves exactly as AddSplitter; the depth in the chain depends on the filter passed in, not on
// which of the two is called.
CFilterData* CSplitterInfo::AddSplitter2(CFilterData* filter, const char* name, const GUID& id) {
    return AddSplitter(filter, name, id);
}

CFileExtensionData* CSplitterInfo::AddExtension(CFileTypeData* type, const char* extension) {
    return type ? type->AddExtension(extension) : nullptr;
}

CFilterData* CSplitterInfo::AddExtensionFilter(CFileExtensionFilterData* extension, const char* name,
                                               const GUID& id) {
    return extension ? extension->AddFilter(name, id) : nullptr;
}

CFileExtensionFilterData* CSplitterInfo::AddExtension(const char* extension, const char* sourceName,
                                                      const GUID& sourceId, const char* splitter1Name,
                                                      const GUID& splitter1Id, const char* splitter2Name,
                                                      const GUID& splitter2Id) {
    CFileExtensionFilterData* entry = mFilterData.AddExtension(extension);
    // The source id is not tested, since the null GUID is valid here: the built-in File Source has
    // no id of its own.
    CFilterData* root = AddExtensionFilter(entry, sourceName, sourceId);
    // The second test sits inside the first because splitter 2 needs splitter 1 as its parent.
    // With a null splitter1Id, splitter 2 is ignored even if its id is set.
    if (splitter1Id != GUID()) {
        CFilterData* splitter1 = AddSplitter(root, splitter1Name, splitter1Id);
        if (splitter2Id != GUID())
            AddSplitter(splitter1, splitter2Name, splitter2Id);
    }
    return entry;
}

// Stores the tree as a child under its own tag, for when the object is saved as part of another
// storage; SaveXml does not come through here.
void CSplitterInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mFilterData.Save(kSplitterInfoFilterDataTag, storage);
}

void CSplitterInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mFilterData.Load(kSplitterInfoFilterDataTag, storage);
}
