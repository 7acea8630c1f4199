/*
 * Holds the registry of output formats and answers questions about them by splitter type, name or
 * QuickTime file type. The shared instance is filled with the fixed formats on first use, and
 * AddSpecialTypes may append one more for a particular application. Lookups scan the entries in
 * the order they were added and return the first match, so that order decides between entries that
 * share a value. The registry owns its entries: callers get plain pointers that are valid until
 * CleanFileTypes or the destructor deletes them.
 */
#include "graphengine/codecs/CFormatTypes.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/persist/CFilePrompter.h"

namespace {

// Writers and multiplexers by class identifier; the writer selection knows
// which filter each one stands for.
const GUID kGsmWriter = {0xA333431D, 0x26E4, 0x4BFB, {0xBD, 0x52, 0x7D, 0x48, 0x02, 0x4B, 0x88, 0x0C}};
const GUID kGifMux = {0xD1B215F7, 0x1F2A, 0x4045, {0xA8, 0x8A, 0x36, 0xB4, 0x4E, 0x42, 0x29, 0x86}};
const GUID kAviMux = {0xE2510970, 0xF137, 0x11CE, {0x8B, 0x67, 0x00, 0xAA, 0x00, 0xA3, 0xF1, 0xA6}};
const GUID kDvMux = {0x129D7E40, 0xC10D, 0x11D0, {0xAF, 0xB9, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};
const GUID kFlcWriter = {0x4B7DC760, 0x34AE, 0x4654, {0x8E, 0x8B, 0xE7, 0x20, 0x65, 0x7B, 0xCC, 0x76}};
const GUID kImageWriter = {0x0ED94708, 0xEE06, 0x426B, {0xB7, 0x30, 0x25, 0x69, 0x8E, 0xEF, 0x3C, 0x82}};
const GUID kMatroskaMux = {0x1E1299A2, 0x9D42, 0x4F12, {0x87, 0x91, 0xD7, 0x9E, 0x37, 0x6F, 0x41, 0x43}};
const GUID kMp3Mux = {0x9C3E6FDF, 0x779A, 0x4CAD, {0xAE, 0x00, 0x40, 0x17, 0x5C, 0xD8, 0x9F, 0x58}};
const GUID kMpeg4Writer = {0xBC99931A, 0x8215, 0x4F53, {0x87, 0x62, 0x93, 0x66, 0xAD, 0x8D, 0xA0, 0x3A}};
const GUID kOggMux = {0x8CAE96B7, 0x85B1, 0x4605, {0xB2, 0x3C, 0x17, 0xFF, 0x52, 0x62, 0xB2, 0x96}};
const GUID kMovWriter = {0xC2E7DDAD, 0xC142, 0x4C30, {0x94, 0x61, 0x7C, 0x2F, 0x0F, 0xAB, 0x96, 0x37}};
const GUID kRealWriter = {0xD6227529, 0xBB2F, 0x4281, {0xAA, 0xAB, 0x51, 0x46, 0x34, 0x4E, 0xB3, 0xB3}};
const GUID kWavMux = {0xC346556E, 0x3A7D, 0x4BE0, {0x98, 0x17, 0x4A, 0x2A, 0x2D, 0xD8, 0x7E, 0xF7}};
const GUID kPspWriter = {0x3E0A551B, 0x92C6, 0x4F7C, {0x92, 0x15, 0x2E, 0x67, 0x28, 0xC0, 0xCF, 0x79}};

// The first character goes into the highest byte: 'm', 'p', 'g', '4' gives 0x6D706734. This is the
// reverse of the usual Windows FOURCC macros, which put the first character lowest, so the two
// can't be mixed. The BYTE casts stop a negative char from spreading its sign into the other
// bytes.
constexpr DWORD Fourcc(char a, char b, char c, char d) {
    return (DWORD(BYTE(a)) << 24) | (DWORD(BYTE(b)) << 16) | (DWORD(BYTE(c)) << 8) | DWORD(BYTE(d));
}

// The fixed audio settings of the TV formats: both standards, each with its
// frame size and the given audio settings (rate, channels, bits, bytes/s).
void AddTvOptions(CFormatType* type, bool dvPro) {
    const struct {
        ETvType tv;
        unsigned short width, height;
    } sizes[] = {{kTvTypeNtsc, 720, 480}, {kTvTypePal, 720, 576}};
    for (const auto& s : sizes) {
        CTvCodecOption* option = type->Add(s.tv);
        option->AddVideoSetting(s.width, s.height);
        // DV Pro gets only the 48000 Hz setting. The last argument of each call is rate times
        // channels times bits / 8, for example 32000 * 2 * 2 = 128000.
        if (!dvPro) {
            option->AddAudioSetting(32000, 2, 16, 128000);
            option->AddAudioSetting(44100, 2, 16, 176400);
        }
        option->AddAudioSetting(48000, 2, 16, 192000);
    }
}

} // namespace

CFormatTypes& CFormatTypes::sFormatTypes() {
    static CFormatTypes sTypes;
    // The comma expression runs AddFixedTypes once, as part of initialising this static, and the
    // language makes concurrent first callers wait for it. AddFixedTypes works on its own object
    // and must not call sFormatTypes(), because re-entering the initialisation is undefined
    // behaviour.
    static bool sFilled = (sTypes.AddFixedTypes(), true);
    (void)sFilled;
    return sTypes;
}

CFormatTypes::CFormatTypes() {}

CFormatTypes::~CFormatTypes() { CleanFileTypes(); }

void CFormatTypes::AddFixedTypes() {
    // The last argument is a sum of EInterfaceType bits: 1 is video, 2 audio, so 3 offers both. A
    // null name or extension is stored as empty text.
    CFormatType* t = AddFileType(kSplitter3gp, kVideoGsmText, nullptr, 3);
    t->SetFileWriterId(kGsmWriter);
    t->SetConfigureFlag(kConfigureQuickTime);
    t->SetFlag1(Fourcc('3', 'g', 'p', 'p'));
    t->SetExtensions("3gp", nullptr);

    t = AddFileType(kSplitter3g2, kVideoCdmaText, nullptr, 3);
    t->SetFileWriterId(kGsmWriter);
    t->SetConfigureFlag(kConfigureQuickTime);
    t->SetFlag1(Fourcc('3', 'g', 'p', 'p'));
    t->SetExtensions("3g2", nullptr);

    t = AddFileType(kSplitterAiff, nullptr, kAudioAiffText, 2);
    t->SetExtensions(nullptr, "aif");

    t = AddFileType(kSplitterAnimatedGif, kVideoAnimatedGifText, nullptr, 1);
    t->SetMuxId(kGifMux);
    t->SetExtensions("gif", nullptr);
    t->SetAllowLoop(true);

    t = AddFileType(kSplitterAvi, kVideoAviText, kAudioAviText, 3);
    t->SetMuxId(kAviMux);
    t->SetExtensions("avi", "avi");
    // This entry lists no frame rates, so FindBestFitFrameRate raises any lower request to 2.5.
    t->SetMinimumFrameRate(2.5);

    t = AddFileType(kSplitterAviDv, kVideoAviDvText, nullptr, 3);
    t->SetMuxId(kDvMux);
    t->SetMux2Id(kAviMux);
    t->SetExtensions("avi", nullptr);
    AddTvOptions(t, false);

    // The AVI entry must already be registered: this overload returns null for an unknown alias,
    // and the result is used unchecked. The new entry takes over AVI's interface bits (3) and
    // multiplexer, but not its extensions or its minimum frame rate.
    t = AddFileType(kSplitterDivx, kSplitterAvi, kVideoDivxText, nullptr);
    t->SetExtensions("divx", nullptr);
    t->SetAliasFilter("divx");

    t = AddFileType(kSplitterDv, kVideoDvText, nullptr, 3);
    t->SetMuxId(kDvMux);
    t->SetExtensions("dv", nullptr);
    AddTvOptions(t, false);

    t = AddFileType(kSplitterQuickTimeDv, kVideoQuickTimeDvText, nullptr, 3);
    t->SetConfigureFlag(kConfigureQuickTime);
    t->SetFlag1(Fourcc('d', 'v', 'c', '!'));
    t->SetExtensions("dv", nullptr);
    AddTvOptions(t, false);

    t = AddFileType(kSplitterQuickTimeDvPro, kVideoQuickTimeDvProText, nullptr, 3);
    t->SetConfigureFlag(kConfigureQuickTime);
    // The same file type as the plain DV entry above. FindSplitterTypeFromQuickTimeType therefore
    // returns kSplitterQuickTimeDv for it, as that entry comes first.
    t->SetFlag1(Fourcc('d', 'v', 'c', '!'));
    t->SetExtensions("dv", nullptr);
    AddTvOptions(t, true);

    t = AddFileType(kSplitterQuickTimeFlc, kVideoQuickTimeFlcText, nullptr, 1);
    t->SetFileWriterId(kFlcWriter);
    t->SetExtensions("flc", nullptr);

    t = AddFileType(kSplitterImageFiles, kVideoImageFilesText, nullptr, 1);
    t->SetFileWriterId(kImageWriter);
    t->SetExtensions("Images", nullptr);

    // No extension is set, so GetFileExtension gives empty text for this format.
    AddFileType(kSplitterImageUpload, kVideoImageUploadText, nullptr, 1);

    t = AddFileType(kSplitterMatroska, kVideoMatroskaText, kAudioMkaText, 3);
    t->SetMuxId(kMatroskaMux);
    t->SetExtensions("mkv", "mka");

    t = AddFileType(kSplitterMp3, nullptr, kAudioMp3Text, 2);
    t->SetMuxId(kMp3Mux);
    t->SetExtensions(nullptr, "mp3");

    t = AddFileType(kSplitterMpeg4, kVideoMpeg4Text, kAudioMpeg4Text, 3);
    t->SetFileWriterId(kMpeg4Writer);
    t->SetConfigureFlag(kConfigureQuickTime);
    t->SetFlag1(Fourcc('m', 'p', 'g', '4'));
    t->SetExtensions("mp4", "m4a");

    t = AddFileType(kSplitterOgg, kVideoOggText, kAudioOggText, 3);
    t->SetMuxId(kOggMux);
    t->SetExtensions("ogm", "ogg");

    // Written through QuickTime's movie export, but found by its writer.
    t = AddFileType(kSplitterQuickTime, kVideoMovText, kAudioMovText, 3);
    t->SetFileWriterId(kMovWriter);
    // The configure flag stays kConfigureNone, so both QuickTime lookups pass over this entry; its
    // file type can be read only through GetFlag1.
    t->SetFlag1(Fourcc('M', 'o', 'o', 'V'));
    t->SetExtensions("mov", "mov");

    // 123 is 1 + 2 + 8 + 16 + 32 + 64: video, audio and the four Real settings, that is, every
    // interface bit except kInterfaceWmProfile (4).
    t = AddFileType(kSplitterRealMedia, kVideoRealMediaText, kAudioRealAudioText, 123);
    t->SetFileWriterId(kRealWriter);
    // Split at the comma: "rm" is the normal video extension and "rmvb" the alternative.
    t->SetExtensions("rm,rmvb", "ra");

    t = AddFileType(kSplitterWav, nullptr, kAudioWavText, 2);
    t->SetMuxId(kWavMux);
    t->SetExtensions(nullptr, "wav");

    t = AddFileType(kSplitterWindowsMedia, kVideoWmvText, kAudioWmaText, 3);
    t->SetExtensions("wmv", "wma");

    // With only the profile bit set, AllowInterface(kInterfaceVideo) is false (4 & 1 = 0), while
    // MayHaveAudio is still true because it also accepts the profile bit.
    t = AddFileType(kSplitterWmProfile, kVideoWmvProfileText, kAudioWmaProfileText, 4);
    t->SetExtensions("wmv", "wma");

    t = AddFileType(kSplitterWmProfileResized, kVideoWmvProfileResizedText, nullptr, 4);
    t->SetExtensions("wmv", nullptr);

    // Like DivX, this depends on the AVI entry having been added earlier.
    t = AddFileType(kSplitterXvid, kSplitterAvi, kVideoXvidText, nullptr);
    t->SetExtensions("xvid", nullptr);
    t->SetAliasFilter("xvid");
}

// Adds without looking for an entry with the same id; if there is one, FindFileType keeps
// returning the earlier one. The returned pointer is for filling in the remaining fields and must
// not be deleted by the caller.
CFormatType* CFormatTypes::AddFileType(ESplitterType id, const char* videoName, const char* audioName,
                                       LONG interfaceType) {
    CFormatType* type = new CFormatType;
    type->SetSplitterType(id);
    type->SetVideoTypeName(videoName);
    type->SetAudioTypeName(audioName);
    type->SetInterfaceType(interfaceType);
    mTypes.Add(type);
    return type;
}

CFormatType* CFormatTypes::AddFileType(ESplitterType id, ESplitterType alias, const char* videoName,
                                       const char* audioName) {
    CFormatType* aliased = FindFileType(alias);
    if (!aliased)
        return nullptr;
    CFormatType* type = AddFileType(id, videoName, audioName, aliased->GetInterfaceType());
    type->SetAlias(alias);
    // Only the first multiplexer id is taken over; a second multiplexer, file writer or configure
    // flag of the aliased format would have to be set separately.
    type->SetMuxId(aliased->GetMuxId());
    return type;
}

// The copy keeps the splitter type of its source. If an entry with that type is already
// registered, lookups by type go on finding the older one, and the copy is reached through the
// returned pointer or by index.
CFormatType* CFormatTypes::CopyFileType(const CFormatType& entry) {
    CFormatType* copy = new CFormatType(entry);
    mTypes.Add(copy);
    return copy;
}

void CFormatTypes::AddSpecialTypes() {
    // Each codec and format system calls this; a second one adds nothing.
    if (StApplicationId::Id() != kQuilloVideoApplicationId || FindFileType(kSplitterPspMpeg4))
        return;
    // Shares the "mp4" extension with kSplitterMpeg4, so an extension alone does not identify a
    // format.
    CFormatType* t = AddFileType(kSplitterPspMpeg4, kVideoffMpeg4PspText, nullptr, 3);
    t->SetFileWriterId(kPspWriter);
    t->SetExtensions("mp4", nullptr);
}

void CFormatTypes::CleanFileTypes() {
    // The entries are deleted before RemoveAll, which would otherwise drop the last pointers to
    // them. Pointers handed out earlier become invalid. The fixed formats don't come back by
    // themselves, since sFormatTypes() fills the registry only once.
    for (int i = GetFileTypeCount() - 1; i >= 0; --i)
        delete GetFileType(i);
    mTypes.RemoveAll();
}

// Ignores SupportedByApp, so it also finds formats that the lookup by name hides from the running
// application.
CFormatType* CFormatTypes::FindFileType(ESplitterType id) const {
    for (int i = 0; i < GetFileTypeCount(); ++i)
        if (GetFileType(i)->GetSplitterType() == id)
            return GetFileType(i);
    return nullptr;
}

CFormatType* CFormatTypes::FindFileType(const char* name) const {
    if (!name)
        return nullptr;
    for (int i = 0; i < GetFileTypeCount(); ++i) {
        CFormatType* type = GetFileType(i);
        // Either name may match, so the result does not tell whether the video or the audio name
        // was given. An unsupported match does not end the search; a later entry with the same
        // name can still be returned.
        if ((type->GetVideoTypeName() == name || type->GetAudioTypeName() == name) &&
            SupportedByApp(type->GetSplitterType()))
            return type;
    }
    return nullptr;
}

ESplitterType CFormatTypes::GetFileTypeFromName(const char* name) const {
    CFormatType* type = FindFileType(name);
    return type ? type->GetSplitterType() : kSplitterNone;
}

DWORD CFormatTypes::FindQuickTimeTypeFromSplitterType(ESplitterType id) const {
    for (int i = 0; i < GetFileTypeCount(); ++i) {
        CFormatType* type = GetFileType(i);
        // Formats not written through QuickTime yield 0 even if found: kSplitterMpeg4 gives
        // 'mpg4', kSplitterAvi gives 0.
        if (type->GetConfigureFlag() == kConfigureQuickTime && type->GetSplitterType() == id)
            return type->GetFlag1();
    }
    return 0;
}

// Not an exact inverse of the lookup above, because several formats can share one file type and
// the first registered wins.
ESplitterType CFormatTypes::FindSplitterTypeFromQuickTimeType(DWORD quickTimeType) const {
    for (int i = 0; i < GetFileTypeCount(); ++i) {
        CFormatType* type = GetFileType(i);
        if (type->GetConfigureFlag() == kConfigureQuickTime && type->GetFlag1() == quickTimeType)
            return type->GetSplitterType();
    }
    return kSplitterNone;
}

CString CFormatTypes::GetFileTypeName(ESplitterType id, bool audio) const {
    CFormatType* type = FindFileType(id);
    if (!type)
        return CString();
    // The name is empty if the format lacks that kind, as for the video name of kSplitterMp3.
    return audio ? type->GetAudioTypeName() : type->GetVideoTypeName();
}

CString CFormatTypes::GetFileExtension(ESplitterType id, bool audio, bool alternative) const {
    CFormatType* type = FindFileType(id);
    if (!type)
        return CString();
    // The alternative flag matters only for video. For kSplitterRealMedia it selects "rmvb"
    // instead of "rm"; for formats with a single extension both answers are equal.
    return audio ? type->GetAudioExtension() : type->GetVideoExtension(alternative);
}

bool CFormatTypes::UseInterface(ESplitterType id, LONG mask) const {
    CFormatType* type = FindFileType(id);
    // One shared bit is enough: a mask of 3 is accepted for WAV, whose only bit is 2.
    return type && type->AllowInterface(mask);
}

bool CFormatTypes::SupportedByApp(ESplitterType id) {
    // Only this application hides formats, and only these two; elsewhere any id passes, registered
    // or not.
    if (StApplicationId::Id() == kQuilloVideoApplicationId)
        return id != kSplitterWmProfileResized && id != kSplitterImageUpload;
    return true;
}

bool CFormatTypes::FillFileSavePrompter(CFilePrompter& prompter, bool audio, ESplitterType id,
                                        bool alternative) {
    // Uses the shared registry, as there is no instance here. For an unknown id the prompter is
    // left unchanged and the result is false.
    CFormatType* type = sFormatTypes().FindFileType(id);
    if (!type)
        return false;
    // The reference points into the registry entry, which stays in place while this function runs.
    // For kSplitterRealMedia video with the alternative, the filter is "rmvb" and the description
    // ends in " (*.rmvb)".
    const CString& extension = audio ? type->GetAudioExtension() : type->GetVideoExtension(alternative);
    CString description =
        (audio ? type->GetAudioTypeName() : type->GetVideoTypeName()) + " (*." + extension + ")";
    prompter.AddFilter(extension, description);
    return true;
}
