/*
 * Fills, for nine movie-services file types, the table of sound and picture codecs each can hold.
 * Every table's constructor passes its output format and file type code to StQtCodecs, takes
 * sCodecs if no earlier instance holds it, then adds its codecs from rows or one at a time. This
 * all happens at construction, and H.264 depends on StQuickTime::sVersion, so the services must
 * have been started before a table is built. Codecs common to several file types come from shared
 * helpers.
 */
#include "graphengine/system/StQtCodecs.h"

#include "graphengine/system/StQuickTime.h"

namespace {

// The parameter takes a literal of four characters and its terminator, so shorter codes carry a
// blank, as in 'rle '. The cast to BYTE keeps a character above 0x7F from spreading its sign over
// the higher bytes. Code("MooV") gives 0x4D6F6F56.
constexpr DWORD Code(const char (&c)[5]) {
    return (DWORD(BYTE(c[0])) << 24) | (DWORD(BYTE(c[1])) << 16) | (DWORD(BYTE(c[2])) << 8) |
           DWORD(BYTE(c[3]));
}

// The first five fields go to AddVideoCodec in this order. Width and height give a fixed frame
// size; 0 means the row names none.
struct VideoRow {
    const char* name;
    const char* text;
    DWORD code;
    unsigned short blockSize;
    LONG encoderControl;
    unsigned short width, height;
};

// The ratio is the compression the name states: 4 for IMA 4:1, 1 for the PCM rows.
struct AudioRow {
    const char* name;
    const char* text;
    DWORD code;
    unsigned short bits;
    ULONG ratio;
};

// N is deduced from the array, so a row can be added to a table without a count to keep in step.
template <size_t N> void AddVideo(CThirdPartyFormat& format, const VideoRow (&rows)[N]) {
    for (const VideoRow& r : rows) {
        CVideoCodecInfo* codec = format.AddVideoCodec(r.name, r.text, r.code, r.blockSize, r.encoderControl);
        // Only the width is tested, so a row with a fixed size must fill in both numbers. The 720
        // x 576 rows get that one resolution.
        if (codec && r.width)
            codec->AddResolution(r.width, r.height);
    }
}

template <size_t N> void AddAudio(CThirdPartyFormat& format, const AudioRow (&rows)[N]) {
    for (const AudioRow& r : rows)
        format.AddAudioCodec(r.name, r.text, r.code, r.bits, r.ratio);
}

} // namespace

// Runs before the body of the derived constructor, so the output format and file type are set
// before the first codec is added.
StQtCodecs::StQtCodecs(ESplitterType type, DWORD fileType) : mFileType(fileType) { SetSplitterType(type); }

StQtCodecs::~StQtCodecs() {}

CAudioCodecInfo* StQtCodecs::AddAAC() { return AddAudioCodec("AAC-LC", "Apple AAC-LC", Code("mp4a"), 16); }

CAudioCodecInfo* StQtCodecs::AddQcelp() {
    CAudioCodecInfo* codec = AddAudioCodec("QCELP", "Apple QCELP", Code("Qclp"));
    if (codec) {
        // Both settings are 8000 Hz, mono and 16 bits; only the last value tells them apart.
        codec->AddSetting(8000, 1, 16, 6800);
        codec->AddSetting(8000, 1, 16, 14000);
    }
    return codec;
}

// Used by the movie and the AIFF table, so a row added here shows up in both. PCM and LPCM differ
// in byte order: 'twos' is big-endian, 'sowt' little-endian.
void StQtCodecs::AddMovieAudioCodecs() {
    static const AudioRow rows[] = {
        {"PCM", "Apple PCM", Code("twos"), 16, 1},
        {"LPCM", "Apple LPCM", Code("sowt"), 16, 1},
        {"ALaw 2:1", "Apple ALaw 2: 1", Code("alaw"), 16, 2},
        {"IMA 4:1", "Apple IMA 4:1", Code("ima4"), 16, 4},
        {"MACE 3:1", "Apple MACE 3:1", Code("MAC3"), 8, 3},
        {"MACE 6:1", "Apple MACE 6:1", Code("MAC6"), 8, 6},
        {"uLaw 2:1", "Apple uLaw 2:1", Code("ulaw"), 16, 2},
    };
    AddAudio(*this, rows);
}

void StQtCodecs::AddH264() {
    // Asked once, while the table is built; a version read later does not add the codec.
    // 0x07100000 (7.1) passes, 0x07020000 (7.0.2) does not, and neither does the 0 that stands
    // before the services have reported.
    if (StQuickTime::SupportH264())
        AddVideoCodec("H.264", "Apple H.264", Code("avc1"), 1, 32);
}

// Only the instance that sCodecs points to clears it, so destroying a later duplicate leaves the
// first one in place. A surviving duplicate is not promoted: sCodecs then stays null until another
// instance is constructed.
#define QV_QT_CODECS_LIFETIME(Name)                                                                          \
    Name* Name::sCodecs = nullptr;                                                                           \
    Name::~Name() {                                                                                          \
        if (sCodecs == this)                                                                                 \
            sCodecs = nullptr;                                                                               \
    }

QV_QT_CODECS_LIFETIME(StQtMovieCodecs)
QV_QT_CODECS_LIFETIME(StQtAviCodecs)
QV_QT_CODECS_LIFETIME(StQtDvCodecs)
QV_QT_CODECS_LIFETIME(StQtDvProCodecs)
QV_QT_CODECS_LIFETIME(StQtFlcCodecs)
QV_QT_CODECS_LIFETIME(StQt3gpCodecs)
QV_QT_CODECS_LIFETIME(StQt3g2Codecs)
QV_QT_CODECS_LIFETIME(StQtMpeg4Codecs)
QV_QT_CODECS_LIFETIME(StQtAiffCodecs)

#undef QV_QT_CODECS_LIFETIME

StQtMovieCodecs::StQtMovieCodecs() : StQtCodecs(kSplitterQuickTime, Code("MooV")) {
    if (!sCodecs)
        sCodecs = this;
    AddMovieAudioCodecs();
    static const VideoRow before[] = {
        {"Animation", "Apple Animation", Code("rle "), 1, 0, 0, 0},
        {"BMP", "Apple BMP", Code("WRLE"), 1, 0, 0, 0},
        {"Cinepak", "Apple Cinepack", Code("cvid"), 1, 32, 0, 0},
        {"Component Video", "Apple Component Video", Code("yuv2"), 1, 0, 0, 0},
        {"DV - PAL", "Apple DV - PAL", Code("dvcp"), 0, 1, 720, 576},
        {"DV/DVCPRO - NTSC", "Apple DV/DVCPRO - NTSC", Code("dvc "), 0, 1, 720, 480},
        {"DVPRO - PAL", "Apple DVPRO - PAL", Code("dvpp"), 0, 1, 720, 576},
        {"Graphics", "Apple Graphics", Code("smc "), 1, 1, 0, 0},
        {"H.261", "Apple H.261", Code("h261"), 1, 32, 0, 0},
        {"H.263", "Apple H.263", Code("h263"), 1, 32, 0, 0},
    };
    static const VideoRow after[] = {
        {"Intel Indeo 4", "Apple Intel Indeo 4", Code("IV41"), 1, 32, 0, 0},
        {"Motion JPEG A", "Apple Motion JPEG A", Code("mjpa"), 1, 1, 0, 0},
        {"Motion JPEG B", "Apple Motion JPEG B", Code("mjpb"), 1, 1, 0, 0},
        {"MPEG-4 Video", "Apple MPEG-4 Video", Code("mp4v"), 1, 32, 0, 0},
        {"None", "Apple None", Code("raw "), 1, 0, 0, 0},
        {"Photo JPEG", "Apple Photo JPEG", Code("jpeg"), 1, 1, 0, 0},
        {"Planar RGB", "Apple Planar RGB", Code("8BPS"), 1, 0, 0, 0},
        {"PNG", "Apple PNG", Code("png "), 1, 0, 0, 0},
        {"Sorenson Video", "Apple Sonrenson Video", Code("SVQ1"), 1, 32, 0, 0},
        {"TGA", "Apple TGA", Code("tga "), 1, 1, 0, 0},
        {"TIFF", "Apple TIFF", Code("tiff"), 1, 0, 0, 0},
        {"Video", "Apple Video", Code("rpza"), 1, 1, 0, 0},
    };
    // The rows are split in two so that the conditional H.264 lands between H.263 and Intel Indeo
    // 4, which keeps the list alphabetical with or without it.
    AddVideo(*this, before);
    AddH264();
    AddVideo(*this, after);
}

StQtAviCodecs::StQtAviCodecs() : StQtCodecs(kSplitterAvi, Code("VfW ")) {
    if (!sCodecs)
        sCodecs = this;
    static const AudioRow audio[] = {
        {"PCM", "Apple PCM", Code("twos"), 16, 1},
        {"ALaw 2:1", "Apple ALaw 2:1", Code("alaw"), 16, 2},
        {"uLaw 2:1", "Apple uLaw 2:1", Code("ulaw"), 16, 2},
    };
    // The DV rows here have block size 1 and no frame size, unlike the movie table's, which have
    // block size 0 and a fixed size.
    static const VideoRow video[] = {
        {"BMP", "Apple BMP", Code("WRLE"), 1, 0, 0, 0},
        {"Cinepak", "Apple Cinepack", Code("cvid"), 1, 32, 0, 0},
        {"DV - PAL", "Apple DV - PAL", Code("dvcp"), 1, 1, 0, 0},
        {"DV/DVCPRO - NTSC", "Apple DV/DVCPRO - NTSC", Code("dvc "), 1, 1, 0, 0},
        {"DVPRO - PAL", "Apple DVPRO - PAL", Code("dvpp"), 1, 1, 0, 0},
        {"Intel Indeo 4", "Apple Intel Indeo 4", Code("IV41"), 1, 32, 0, 0},
    };
    AddAudio(*this, audio);
    AddVideo(*this, video);
}

// StQtDvProCodecs has the same file type code, so only the output format tells the two tables
// apart.
StQtDvCodecs::StQtDvCodecs() : StQtCodecs(kSplitterQuickTimeDv, Code("dvc!")) {
    if (!sCodecs)
        sCodecs = this;
    CAudioCodecInfo* audio = AddAudioCodec(kDvAudioText, "Apple DV Audio", Code("dvca"));
    if (audio) {
        // The last value is rate x channels x bytes per sample: 32000 x 2 x 2 = 128000, and
        // likewise 176400 and 192000 below.
        audio->AddSetting(32000, 2, 16, 128000);
        audio->AddSetting(44100, 2, 16, 176400);
        audio->AddSetting(48000, 2, 16, 192000);
    }
    AddVideoCodec("DV", "Apple DV", 0, 0, 1);
}

StQtDvProCodecs::StQtDvProCodecs() : StQtCodecs(kSplitterQuickTimeDvPro, Code("dvc!")) {
    if (!sCodecs)
        sCodecs = this;
    CAudioCodecInfo* audio = AddAudioCodec(kDvAudioText, "Apple DVPRO Audio", Code("dvca"));
    if (audio)
        audio->AddSetting(48000, 2, 16, 192000);
    AddVideoCodec("DVPRO", "Apple DV Pro", 0, 0, 1);
}

StQtFlcCodecs::StQtFlcCodecs() : StQtCodecs(kSplitterQuickTimeFlc, Code("FLC ")) {
    if (!sCodecs)
        sCodecs = this;
    AddVideoCodec("FLC", "Apple FLC", 0, 1, 0);
}

StQt3gpCodecs::StQt3gpCodecs() : StQtCodecs(kSplitter3gp, Code("3gpp")) {
    if (!sCodecs)
        sCodecs = this;
    AddAAC();
    AddVideoCodec("MPEG-4 Video", "Apple MPEG-4 Video", Code("mp4v"), 1, 32);
    if (CVideoCodecInfo* h263 = AddVideoCodec("H.263", "Apple H.263 for 3GPP", Code("h263"), 0, 4)) {
        h263->AddResolution(128, 96);
        h263->AddResolution(176, 144);
    }
    AddH264();
}

// The file type code is the same as for StQt3gpCodecs; the output format is what differs.
StQt3g2Codecs::StQt3g2Codecs() : StQtCodecs(kSplitter3g2, Code("3gpp")) {
    if (!sCodecs)
        sCodecs = this;
    AddAAC();
    AddVideoCodec("MPEG-4 Video", "Apple MPEG-4 Video", Code("mp4v"), 1, 32);
    // The 3GP sizes plus 96 x 80. Both codecs are named H.263, so the device text is what shows
    // which table one came from.
    if (CVideoCodecInfo* h263 = AddVideoCodec("H.263", "Apple H.263 for 3GPP2", Code("h263"), 0, 4)) {
        h263->AddResolution(96, 80);
        h263->AddResolution(128, 96);
        h263->AddResolution(176, 144);
    }
    AddH264();
}

StQtMpeg4Codecs::StQtMpeg4Codecs() : StQtCodecs(kSplitterMpeg4, Code("mpg4")) {
    if (!sCodecs)
        sCodecs = this;
    AddAAC();
    // Both MPEG-4 entries carry the code 'mp4v', so only their names and texts distinguish them.
    AddVideoCodec("MPEG-4 Video Basic", "Apple MPEG-4 Video ISMA Profile 0", Code("mp4v"), 1, 32);
    AddVideoCodec("MPEG-4 Video Improved", "Apple MPEG-4 Video ISMA Profile 1", Code("mp4v"), 1, 32);
    AddH264();
}

StQtAiffCodecs::StQtAiffCodecs() : StQtCodecs(kSplitterAiff, Code("AIFF")) {
    if (!sCodecs)
        sCodecs = this;
    AddMovieAudioCodecs();
}
