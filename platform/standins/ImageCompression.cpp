/*
 * Keeps a component's picture compression settings, lets a dialog edit them, saves and restores
 * them as bytes, and encodes pixmaps one by one with libavcodec. A Compressor holds both the
 * settings and the running sequence; requests about sound go to the component's SoundCompressor,
 * and a component may have either or both. A sequence runs from SCCompressSequenceBegin, which
 * turns the settings into an encoder, through SCCompressSequenceFrame for each picture, to
 * SCCompressSequenceEnd. Settings changed in between take effect at the next begin.
 */
#include "platform/standins/ImageCompression.h"
#include "platform/standins/MovieToolboxPrivate.h"
#include "platform/standins/SoundCompression.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace movietoolbox;

namespace {

struct CodecEntry {
    CodecType type;
    const char* name;
    AVCodecID codec;
};
// The order matters to the dialog: ShowPictures adds the names in this order and ApplyPictures
// uses the selected row as an index here, so the list must not be sorted.
const CodecEntry kCodecs[] = {{kMPEG4VisualCodecType, "MPEG-4 Video", AV_CODEC_ID_MPEG4},
                              {kJPEGCodecType, "Photo - JPEG", AV_CODEC_ID_MJPEG},
                              {kPNGCodecType, "PNG", AV_CODEC_ID_PNG},
                              {kRawCodecType, "None", AV_CODEC_ID_RAWVIDEO}};

const CodecEntry* FindCodec(CodecType type) {
    for (const CodecEntry& e : kCodecs)
        if (e.type == type)
            return &e;
    return nullptr;
}

// The settings state: what 'ssta' and the atom containers carry.
constexpr OSType kStateMagic = FourCC('q', 'v', 's', 'c');
// Saved byte for byte in the machine's own layout. A changed field, order or size makes older
// saved states unusable, so it needs a new version number in both State and SetState.
struct SettingsState {
    OSType magic;
    int32_t version;
    SCSpatialSettings spatial;
    SCTemporalSettings temporal;
    SCDataRateSettings dataRate;
};

} // namespace

// Owns the sequence members below the settings. A plain copy would share those pointers and
// release them twice, so copy the three settings one by one, as the dialog does.
struct movietoolbox::Compressor {
    SCSpatialSettings spatial{kMPEG4VisualCodecType, 0, 0, codecNormalQuality};
    SCTemporalSettings temporal{codecNormalQuality, 0, 0};
    SCDataRateSettings dataRate{0, 0, 0, 0};

    // The running sequence.
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // This handle and data are lent to callers, who must not dispose of them. The description
    // lasts until the sequence ends, the contents of data only until the next frame.
    Handle description = nullptr;
    Handle data = nullptr;
    int64_t frames = 0;

    ~Compressor() { EndSequence(); }

    // Also called on half-built sequences, from the failure paths of SCCompressSequenceBegin. The
    // av free functions clear their pointers themselves; sws_freeContext does not, so scaler is
    // cleared by hand.
    void EndSequence() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        DisposeHandle(description);
        DisposeHandle(data);
        description = data = nullptr;
        frames = 0;
    }

    SettingsState State() const { return {kStateMagic, 1, spatial, temporal, dataRate}; }
    // A state of another program or version is refused whole.
    OSErr SetState(const void* bytes, LONG size) {
        // A local copy, because bytes may lie unaligned inside a container and the members must
        // stay untouched until the checks have passed.
        SettingsState s;
        if (!bytes || size != LONG(sizeof(s)))
            return paramErr;
        memcpy(&s, bytes, sizeof(s));
        if (s.magic != kStateMagic || s.version != 1 || !FindCodec(s.spatial.codecType))
            return paramErr;
        spatial = s.spatial;
        temporal = s.temporal;
        dataRate = s.dataRate;
        return noErr;
    }
};

Compressor* movietoolbox::NewCompressor() { return new (std::nothrow) Compressor; }
void movietoolbox::DeleteCompressor(Compressor* compressor) { delete compressor; }

AVCodecID movietoolbox::CodecOfImageType(OSType codecType) {
    const CodecEntry* e = FindCodec(codecType);
    return e ? e->codec : AV_CODEC_ID_NONE;
}

ComponentInstance OpenDefaultComponent(OSType componentType, OSType componentSubType) {
    if (componentType != StandardCompressionType)
        return nullptr;
    if (componentSubType == StandardCompressionSubType)
        return NewCompressionComponent();
    if (componentSubType == StandardSoundCompressionSubType)
        return NewSoundCompressionComponent();
    return nullptr;
}

// The size field counts its own 8-byte header: a payload of 20 bytes is written as 28, the type,
// then the payload. FindSettingsAtom relies on this to step to the next atom.
void movietoolbox::AppendSettingsAtom(std::vector<char>& container, OSType type, const void* bytes,
                                      LONG size) {
    const int32_t atomSize = int32_t(size) + 8;
    const char* header[] = {reinterpret_cast<const char*>(&atomSize), reinterpret_cast<const char*>(&type)};
    container.insert(container.end(), header[0], header[0] + 4);
    container.insert(container.end(), header[1], header[1] + 4);
    const char* data = static_cast<const char*>(bytes);
    container.insert(container.end(), data, data + size);
}

// Returns a pointer into the container, valid only as long as its block. The first atom of the
// type wins, and atomSize is left alone when there is none. With atoms of 28 and 40 bytes, headers
// are read at 0 and 28 and the walk ends at 68.
const char* movietoolbox::FindSettingsAtom(const char* container, LONG size, OSType type, LONG* atomSize) {
    for (LONG at = 0; container && at + 8 <= size;) {
        int32_t length = 0;
        OSType kind = 0;
        memcpy(&length, container + at, 4);
        memcpy(&kind, container + at + 4, 4);
        // A length under 8 could stall the walk, and one past the end would lead outside the
        // block. Comparing with size - at avoids the overflow that at + length could give.
        if (length < 8 || length > size - at)
            return nullptr;
        if (kind == type) {
            *atomSize = length - 8;
            return container + at + 8;
        }
        at += length;
    }
    return nullptr;
}

namespace {

Compressor* CompressorOf(ComponentInstance c) { return CompressorOfComponent(c); }

// What a component's info type is about: its sound, or (the state of a
// component with no pictures aside) its pictures.
bool AsksSound(ComponentInstance c, OSType infoType) {
    return IsSoundInfo(infoType) || (infoType == scSettingsStateType && !CompressorOf(c));
}

// The atoms of the settings containers.
constexpr OSType kPictureAtom = VideoMediaType;
constexpr OSType kSoundAtom = SoundMediaType;

Handle NewStateHandle(const Compressor& c) {
    const SettingsState state = c.State();
    Handle h = NewHandle(LONG(sizeof(state)));
    if (h)
        memcpy(*h, &state, sizeof(state));
    return h;
}

} // namespace

// The memory at info is untyped, so it must match infoType. For the state it is a Handle, which
// receives a new block owned by the caller, or null along with memFullErr.
OSErr SCGetInfo(ComponentInstance component, OSType infoType, void* info) {
    if (AsksSound(component, infoType))
        return GetSoundInfo(SoundCompressorOfComponent(component), infoType, info);
    Compressor* c = CompressorOf(component);
    if (!c || !info)
        return paramErr;
    switch (infoType) {
    case scSpatialSettingsType:
        memcpy(info, &c->spatial, sizeof(c->spatial));
        return noErr;
    case scTemporalSettingsType:
        memcpy(info, &c->temporal, sizeof(c->temporal));
        return noErr;
    case scDataRateSettingsType:
        memcpy(info, &c->dataRate, sizeof(c->dataRate));
        return noErr;
    case scSettingsStateType: {
        Handle h = NewStateHandle(*c);
        *static_cast<Handle*>(info) = h;
        return h ? noErr : memFullErr;
    }
    default:
        return paramErr;
    }
}

// Spatial settings and states must name a codec of kCodecs. Temporal and data rate settings are
// stored unchecked; SCCompressSequenceBegin handles zero or negative rates in them.
OSErr SCSetInfo(ComponentInstance component, OSType infoType, void* info) {
    if (AsksSound(component, infoType))
        return SetSoundInfo(SoundCompressorOfComponent(component), infoType, info);
    Compressor* c = CompressorOf(component);
    if (!c || !info)
        return paramErr;
    switch (infoType) {
    case scSpatialSettingsType: {
        SCSpatialSettings s;
        memcpy(&s, info, sizeof(s));
        if (!FindCodec(s.codecType))
            return paramErr;
        c->spatial = s;
        return noErr;
    }
    case scTemporalSettingsType:
        memcpy(&c->temporal, info, sizeof(c->temporal));
        return noErr;
    case scDataRateSettingsType:
        memcpy(&c->dataRate, info, sizeof(c->dataRate));
        return noErr;
    case scSettingsStateType: {
        Handle h = *static_cast<Handle*>(info);
        return h ? c->SetState(*h, GetHandleSize(h)) : OSErr(paramErr);
    }
    default:
        return paramErr;
    }
}

// A container holds an atom for the pictures and one for the sound, as the
// component compresses either.
OSErr SCGetSettingsAsAtomContainer(ComponentInstance component, QTAtomContainer* settings) {
    Compressor* c = CompressorOf(component);
    SoundCompressor* sound = SoundCompressorOfComponent(component);
    if ((!c && !sound) || !settings)
        return paramErr;
    std::vector<char> bytes;
    if (c) {
        const SettingsState state = c->State();
        AppendSettingsAtom(bytes, kPictureAtom, &state, LONG(sizeof(state)));
    }
    if (sound) {
        const std::vector<char> state = SoundState(*sound);
        AppendSettingsAtom(bytes, kSoundAtom, state.data(), LONG(state.size()));
    }
    *settings = NewHandle(LONG(bytes.size()));
    if (!*settings)
        return memFullErr;
    memcpy(**settings, bytes.data(), bytes.size());
    return noErr;
}

// Each part takes its atom; the pictures also take a bare state, as
// containers were before they held sound. Nothing changes unless every
// atom there is for the component is taken, and at least one is.
OSErr SCSetSettingsFromAtomContainer(ComponentInstance component, QTAtomContainer settings) {
    Compressor* c = CompressorOf(component);
    SoundCompressor* sound = SoundCompressorOfComponent(component);
    if ((!c && !sound) || !settings)
        return paramErr;
    const char* bytes = *settings;
    const LONG size = GetHandleSize(settings);
    LONG pictureSize = 0, soundSize = 0;
    const char* picture = c ? FindSettingsAtom(bytes, size, kPictureAtom, &pictureSize) : nullptr;
    const char* sounds = sound ? FindSettingsAtom(bytes, size, kSoundAtom, &soundSize) : nullptr;
    // A bare state is tried only when neither atom was found. A container with just a sound atom,
    // given to a component without sound, also lands here; SetState then refuses it, as a state
    // needs the exact size and magic.
    if (c && !picture && !sounds) {
        picture = bytes;
        pictureSize = size;
    }
    if (!picture && !sounds)
        return paramErr;
    // The sound is set first, and its earlier value is kept to undo that if the picture state is
    // refused. The pictures need no such copy, as a failed SetState changes nothing.
    SoundCompressor soundBefore{};
    if (sound)
        soundBefore = *sound;
    if (sounds) {
        const OSErr e = SetSoundState(*sound, sounds, soundSize);
        if (e != noErr)
            return e;
    }
    if (picture) {
        const OSErr e = c->SetState(picture, pictureSize);
        if (e != noErr) {
            if (sound)
                *sound = soundBefore;
            return e;
        }
    }
    return noErr;
}

// The dialog.

namespace {

// Anything above the maximum counts as 100. Several qualities can share a percentage, so
// converting back may give a different one.
LONG QualityToPercent(CodecQ q) {
    return LONG(std::lround(std::min<CodecQ>(q, codecMaxQuality) * 100.0 / codecMaxQuality));
}
CodecQ PercentToQuality(LONG p) { return CodecQ(std::lround(p * double(codecMaxQuality) / 100.0)); }

// A whole number of the field, within the range; false for anything else.
bool ReadNumber(HWND dialog, int id, LONG low, LONG high, LONG* value) {
    char text[32] = "";
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    char* end = nullptr;
    // Parsing stops at the first character that is no digit, so 12a leaves end on the a and is
    // refused. An empty field would pass as 0 without the test of text[0]. Too many digits
    // saturate at the long long limits, outside the callers' ranges.
    const long long v = strtoll(text, &end, 10);
    if (!text[0] || *end || v < low || v > high)
        return false;
    *value = LONG(v);
    return true;
}

void SetNumber(HWND dialog, int id, LONG value) {
    char text[16];
    snprintf(text, sizeof(text), "%d", int(value));
    SetDlgItemTextA(dialog, id, text);
}

bool Refuse(HWND dialog, const char* problem, int field) {
    MessageBoxA(dialog, problem, QV_SC_DIALOG_TITLE, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, field));
    return false;
}

// All four fields are read and checked before the first is stored, so a refusal leaves c
// unchanged.
bool ApplyPictures(HWND dialog, Compressor* c) {
    const LRESULT row = SendDlgItemMessageA(dialog, IDC_SC_COMPRESSOR, CB_GETCURSEL, 0, 0);
    LONG percent = 0, keys = 0, rate = 0;
    if (row < 0 || row >= LRESULT(sizeof(kCodecs) / sizeof(kCodecs[0])))
        return Refuse(dialog, "Choose a compressor.", IDC_SC_COMPRESSOR);
    if (!ReadNumber(dialog, IDC_SC_QUALITY, 0, 100, &percent))
        return Refuse(dialog, "The quality must be a number from 0 to 100.", IDC_SC_QUALITY);
    if (!ReadNumber(dialog, IDC_SC_KEYFRAMES, 0, 100000, &keys))
        return Refuse(dialog, "The key frame rate must be a number from 0 to 100000.", IDC_SC_KEYFRAMES);
    if (!ReadNumber(dialog, IDC_SC_DATARATE, 0, 1000000, &rate))
        return Refuse(dialog, "The data rate must be a number of KBytes per second from 0 to 1000000.",
                      IDC_SC_DATARATE);
    c->spatial.codecType = kCodecs[row].type;
    // An unchanged percentage keeps the finer quality it stands for.
    if (percent != QualityToPercent(c->spatial.spatialQuality)) {
        c->spatial.spatialQuality = PercentToQuality(percent);
        c->temporal.temporalQuality = c->spatial.spatialQuality;
        // The lowest qualities allowed under a data rate follow a drop in picture quality but are
        // not raised here, so they cannot lie above the quality chosen.
        c->dataRate.minSpatialQuality = c->dataRate.minTemporalQuality =
            std::min(c->dataRate.minSpatialQuality, c->spatial.spatialQuality);
    }
    c->temporal.keyFrameRate = keys;
    // The field is in KBytes, the setting in bytes. The largest entry, 1000000, gives 1024000000,
    // which still fits in 32 bits.
    c->dataRate.dataRate = rate * 1024;
    return true;
}

void ShowPictures(HWND dialog, const Compressor& c) {
    HWND list = GetDlgItem(dialog, IDC_SC_COMPRESSOR);
    for (const CodecEntry& e : kCodecs) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
        if (e.type == c.spatial.codecType)
            SendMessageA(list, CB_SETCURSEL, WPARAM(&e - kCodecs), 0);
    }
    SetNumber(dialog, IDC_SC_QUALITY, QualityToPercent(c.spatial.spatialQuality));
    SetNumber(dialog, IDC_SC_KEYFRAMES, c.temporal.keyFrameRate);
    SetNumber(dialog, IDC_SC_DATARATE, c.dataRate.dataRate / 1024);
}

// The sound compressor of the list's selection; false without one.
bool ChosenSound(HWND dialog, OSType* format, bool* compressed) {
    const LRESULT row = SendDlgItemMessageA(dialog, IDC_SC_SOUND, CB_GETCURSEL, 0, 0);
    if (row < 0)
        return false;
    // A row is not a format index, since ShowSound may skip formats; it stores the index as the
    // row's item data. With format 0 skipped, row 0 holds 1.
    const LRESULT index = SendDlgItemMessageA(dialog, IDC_SC_SOUND, CB_GETITEMDATA, WPARAM(row), 0);
    return SoundFormatAt(int(index), format, nullptr, compressed);
}

// Only a compressed format has a bit rate to choose.
void ReflectSoundChoice(HWND dialog) {
    bool compressed = false;
    const bool chosen = ChosenSound(dialog, nullptr, &compressed);
    EnableWindow(GetDlgItem(dialog, IDC_SC_SOUND_BITRATE), chosen && compressed);
}

// Tries format indexes from 0 until SoundFormatAt returns false. If pcm is false and the current
// format is uncompressed, no row is selected, and ApplySound then asks the user to choose.
void ShowSound(HWND dialog, const SoundCompressor& s, bool pcm) {
    HWND list = GetDlgItem(dialog, IDC_SC_SOUND);
    OSType format = 0;
    const char* name = nullptr;
    bool compressed = false;
    for (int i = 0; SoundFormatAt(i, &format, &name, &compressed); ++i) {
        if (!compressed && !pcm)
            continue;
        const LRESULT row = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendMessageA(list, CB_SETITEMDATA, WPARAM(row), LPARAM(i));
        if (format == s.format)
            SendMessageA(list, CB_SETCURSEL, WPARAM(row), 0);
    }
    SetNumber(dialog, IDC_SC_SOUND_BITRATE, s.bitRate / 1000);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the bit rate field must be brought into step here.
    ReflectSoundChoice(dialog);
}

bool ApplySound(HWND dialog, SoundCompressor* s) {
    OSType format = 0;
    bool compressed = false;
    LONG rate = 0;
    if (!ChosenSound(dialog, &format, &compressed))
        return Refuse(dialog, "Choose a sound compressor.", IDC_SC_SOUND);
    // For an uncompressed format the field is disabled, so it is not read and the stored rate
    // stays. An entry of 128 is stored as 128000.
    if (compressed && !ReadNumber(dialog, IDC_SC_SOUND_BITRATE, 0, 1000, &rate))
        return Refuse(dialog, "The sound bit rate must be a number of kbits per second from 0 to 1000.",
                      IDC_SC_SOUND_BITRATE);
    s->format = format;
    if (compressed)
        s->bitRate = rate * 1000;
    return true;
}

// What the dialog edits: copies of the component's settings, either part
// absent when the component does not compress it.
struct DialogChoice {
    Compressor* pictures;
    SoundCompressor* sound;
    bool soundPcm;
};

// Label ids run on from a base, six here and three for the sound. A control missing from these
// lists is neither hidden nor moved by LeaveOut.
const int kPictureControls[] = {IDC_SC_COMPRESSOR,         IDC_SC_QUALITY,
                                IDC_SC_KEYFRAMES,          IDC_SC_DATARATE,
                                IDC_SC_PICTURE_LABELS,     IDC_SC_PICTURE_LABELS + 1,
                                IDC_SC_PICTURE_LABELS + 2, IDC_SC_PICTURE_LABELS + 3,
                                IDC_SC_PICTURE_LABELS + 4, IDC_SC_PICTURE_LABELS + 5};
const int kSoundControls[] = {IDC_SC_SOUND, IDC_SC_SOUND_BITRATE, IDC_SC_SOUND_LABELS,
                              IDC_SC_SOUND_LABELS + 1, IDC_SC_SOUND_LABELS + 2};
const int kButtons[] = {IDOK, IDCANCEL};

RECT ClientRect(HWND dialog, int id) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // Converts both corners from screen to client coordinates, which SetWindowPos expects for a
    // child window.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

template <size_t N> void Hide(HWND dialog, const int (&ids)[N]) {
    for (int id : ids)
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
}

template <size_t N> void MoveUp(HWND dialog, const int (&ids)[N], int by) {
    for (int id : ids) {
        const RECT r = ClientRect(dialog, id);
        SetWindowPos(GetDlgItem(dialog, id), nullptr, r.left, r.top - by, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

// A part the component does not compress goes, and the dialog closes up
// over the room it took.
void LeaveOut(HWND dialog, bool pictures) {
    // The distance is measured before anything moves. With the compressor list at 20 and the sound
    // list at 140 it is 120: the sound controls and buttons rise by 120 and the window loses as
    // much height. Without sound, only the buttons move.
    int by = 0;
    if (pictures) {
        by = ClientRect(dialog, IDC_SC_SOUND).top - ClientRect(dialog, IDC_SC_COMPRESSOR).top;
        Hide(dialog, kPictureControls);
        MoveUp(dialog, kSoundControls, by);
    } else {
        by = ClientRect(dialog, IDC_SC_SOUND_BITRATE).top - ClientRect(dialog, IDC_SC_DATARATE).top;
        Hide(dialog, kSoundControls);
    }
    MoveUp(dialog, kButtons, by);
    RECT window;
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - by,
                 SWP_NOMOVE | SWP_NOZORDER);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const DialogChoice* choice = reinterpret_cast<const DialogChoice*>(lParam);
        // Kept for the IDOK case, whose own lParam does not carry the choice.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        if (choice->pictures)
            ShowPictures(dialog, *choice->pictures);
        else
            LeaveOut(dialog, true);
        if (choice->sound)
            ShowSound(dialog, *choice->sound, choice->soundPcm);
        else
            LeaveOut(dialog, false);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            const DialogChoice* choice =
                reinterpret_cast<const DialogChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
            // The && stops at the first refusal, so one message appears at a time and the dialog
            // stays open. The pictures may be stored by then, but only in the working copy, which
            // Cancel drops.
            if ((!choice->pictures || ApplyPictures(dialog, choice->pictures)) &&
                (!choice->sound || ApplySound(dialog, choice->sound)))
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_SC_SOUND && HIWORD(wParam) == CBN_SELCHANGE) {
            ReflectSoundChoice(dialog);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

OSErr movietoolbox::RequestCompressionSettings(ComponentInstance component, bool soundPcm) {
    Compressor* c = CompressorOf(component);
    SoundCompressor* sound = SoundCompressorOfComponent(component);
    if (!c && !sound)
        return paramErr;
    // The dialog works on copies: Cancel leaves the component as it was.
    Compressor pictures;
    SoundCompressor sounds{};
    if (c) {
        pictures.spatial = c->spatial;
        pictures.temporal = c->temporal;
        pictures.dataRate = c->dataRate;
    }
    if (sound)
        sounds = *sound;
    // A null part makes DialogProc leave its controls out. Pointers to locals are enough, because
    // DialogBoxParamA returns only once the dialog has closed.
    DialogChoice choice = {c ? &pictures : nullptr, sound ? &sounds : nullptr, soundPcm};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), QV_SC_DIALOG, GetActiveWindow(), DialogProc,
                                      reinterpret_cast<LPARAM>(&choice));
    // The dialog could not be created, for example because its resource is missing from the
    // program.
    if (r == -1)
        return componentNotFound;
    if (r != IDOK)
        return scUserCancelled;
    if (c) {
        c->spatial = pictures.spatial;
        c->temporal = pictures.temporal;
        c->dataRate = pictures.dataRate;
    }
    if (sound)
        *sound = sounds;
    return noErr;
}

OSErr SCRequestSequenceSettings(ComponentInstance component) {
    return RequestCompressionSettings(component, true);
}

// Sequences.

namespace {

// The quantiser of a quality: 31 at the least, 1 at the best.
int Quantiser(CodecQ q) {
    // Falls in a straight line as quality rises: half the maximum gives 31 - 15 = 16.
    return std::clamp(31 - int(std::lround(std::min<CodecQ>(q, codecMaxQuality) * 30.0 / codecMaxQuality)), 1,
                      31);
}

void FillDescription(ImageDescription& d, const Compressor& c, const CodecEntry& e, int width, int height,
                     int depth) {
    memset(&d, 0, sizeof(d));
    d.idSize = 86;
    d.cType = e.type;
    d.temporalQuality = c.temporal.temporalQuality;
    d.spatialQuality = c.spatial.spatialQuality;
    d.width = int16_t(width);
    d.height = int16_t(height);
    d.hRes = d.vRes = 0x480000;
    d.frameCount = 1;
    // A Pascal string: a length byte, then the characters without a terminator, cut to fit the
    // array. PNG is stored as 3, P, N, G.
    const size_t n = std::min(strlen(e.name), sizeof(d.name) - 1);
    d.name[0] = static_cast<unsigned char>(n);
    memcpy(d.name + 1, e.name, n);
    d.depth = int16_t(depth);
    d.clutID = -1;
}

} // namespace

// The arguments, size and codec are checked before the old sequence is ended, so a call refused
// there leaves it running. A failure after that point releases everything and leaves no sequence.
OSErr SCCompressSequenceBegin(ComponentInstance component, PixMapHandle source, const Rect* sourceRect,
                              ImageDescriptionHandle* description) {
    Compressor* c = CompressorOf(component);
    AVPixelFormat sourceFormat = AV_PIX_FMT_NONE;
    int width = 0, height = 0;
    if (!c || !GetPixMapFormat(source, &sourceFormat, &width, &height) || sourceFormat == AV_PIX_FMT_NONE)
        return paramErr;
    if (sourceRect) {
        width = std::min(width, sourceRect->right - sourceRect->left);
        height = std::min(height, sourceRect->bottom - sourceRect->top);
    }
    const CodecEntry* e = FindCodec(c->spatial.codecType);
    const AVCodec* codec = e ? avcodec_find_encoder(e->codec) : nullptr;
    if (width <= 0 || height <= 0 || !codec)
        return e ? codecErr : paramErr;
    c->EndSequence();

    // Alpha reaches only PNG and raw video. The MPEG-4 and JPEG pixel formats have no alpha
    // channel, so their description says 24 even for a depth of 32.
    const bool alpha = c->spatial.depth == 32;
    AVCodecContext* x = c->encoder = avcodec_alloc_context3(codec);
    c->frame = av_frame_alloc();
    c->packet = av_packet_alloc();
    c->description = NewHandleClear(LONG(sizeof(ImageDescription)));
    c->data = NewHandle(0);
    if (!x || !c->frame || !c->packet || !c->description || !c->data) {
        c->EndSequence();
        return memFullErr;
    }
    // The rate is 16.16 fixed point: 983040 / 65536 is 15 frames per second. Zero or less becomes
    // 30.
    const double rate = c->temporal.frameRate > 0 ? c->temporal.frameRate / 65536.0 : 30.0;
    x->width = width;
    x->height = height;
    // One tick is one frame, 1/15 second at 15 frames per second, so timestamps can simply count
    // frames.
    x->time_base = av_inv_q(av_d2q(rate, 100000));
    x->framerate = av_inv_q(x->time_base);
    x->max_b_frames = 0; // every frame gives its sample at once
    x->gop_size = c->temporal.keyFrameRate > 0 ? c->temporal.keyFrameRate : 250;
    int depth = 24;
    switch (e->codec) {
    case AV_CODEC_ID_MPEG4:
        x->pix_fmt = AV_PIX_FMT_YUV420P;
        break;
    case AV_CODEC_ID_MJPEG:
        x->pix_fmt = AV_PIX_FMT_YUVJ420P;
        break;
    case AV_CODEC_ID_PNG:
        x->pix_fmt = alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
        depth = alpha ? 32 : 24;
        break;
    default:
        x->pix_fmt = alpha ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24;
        depth = alpha ? 32 : 24;
        break;
    }
    // A data rate acts on MPEG-4 alone. 98304 bytes per second gives 786432 bits per second and a
    // buffer of 1572864 bits, two seconds' worth. The cap is needed at high rates because
    // rc_buffer_size is an int.
    if (e->codec == AV_CODEC_ID_MPEG4 && c->dataRate.dataRate > 0) {
        x->bit_rate = int64_t(c->dataRate.dataRate) * 8;
        x->rc_max_rate = x->bit_rate;
        x->rc_buffer_size = int(std::min<int64_t>(x->bit_rate * 2, INT32_MAX));
        // Limits how coarse the encoder may get to hold the rate. A minimum quality of 0 allows
        // 31; a higher one lowers the limit, which can push the output above the rate.
        x->qmax = Quantiser(c->dataRate.minSpatialQuality);
    } else if (e->codec == AV_CODEC_ID_MPEG4 || e->codec == AV_CODEC_ID_MJPEG) {
        // With a fixed quantiser the quality stays steady and the size varies. FF_QP2LAMBDA
        // converts it to the lambda units of global_quality. PNG and raw video take neither
        // branch, as both are lossless.
        x->flags |= AV_CODEC_FLAG_QSCALE;
        x->global_quality = FF_QP2LAMBDA * Quantiser(c->spatial.spatialQuality);
    }
    c->frame->format = x->pix_fmt;
    c->frame->width = width;
    c->frame->height = height;
    if (avcodec_open2(x, codec, nullptr) < 0 || av_frame_get_buffer(c->frame, 0) < 0) {
        c->EndSequence();
        return codecErr;
    }
    c->scaler = sws_getContext(width, height, sourceFormat, width, height, x->pix_fmt, SWS_BICUBIC, nullptr,
                               nullptr, nullptr);
    if (!c->scaler) {
        c->EndSequence();
        return codecErr;
    }
    ImageDescription d;
    FillDescription(d, *c, *e, width, height, depth);
    memcpy(*c->description, &d, sizeof(d));
    if (description)
        *description = reinterpret_cast<ImageDescriptionHandle>(c->description);
    return noErr;
}

OSErr SCCompressSequenceFrame(ComponentInstance component, PixMapHandle source, const Rect*, Handle* data,
                              LONG* dataSize, short* notSyncFlag) {
    Compressor* c = CompressorOf(component);
    AVPixelFormat sourceFormat = AV_PIX_FMT_NONE;
    int width = 0, height = 0;
    if (!c || !c->encoder || !GetPixMapFormat(source, &sourceFormat, &width, &height))
        return paramErr;
    AVCodecContext* x = c->encoder;
    // A larger pixmap is accepted and read from its base address at the encoder's size; a smaller
    // one would be read past its end.
    if (width < x->width || height < x->height)
        return paramErr;
    // The context is reused unless the source's pixel format has changed. Otherwise the old one is
    // freed, so the result must replace scaler.
    c->scaler = sws_getCachedContext(c->scaler, x->width, x->height, sourceFormat, x->width, x->height,
                                     x->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    // The encoder may still refer to the last frame's buffers; this call then gives the frame new
    // ones before they are overwritten.
    if (!c->scaler || av_frame_make_writable(c->frame) < 0)
        return codecErr;
    const uint8_t* planes[4] = {reinterpret_cast<const uint8_t*>(GetPixBaseAddr(source)), nullptr, nullptr,
                                nullptr};
    const int strides[4] = {int(QTGetPixMapHandleRowBytes(source)), 0, 0, 0};
    sws_scale(c->scaler, planes, strides, 0, x->height, c->frame->data, c->frame->linesize);
    c->frame->pts = c->frames++;
    // One frame in must give one packet out, which needs max_b_frames to be 0. An encoder holding
    // frames back would have no packet ready and end in codecErr.
    if (avcodec_send_frame(x, c->frame) < 0 || avcodec_receive_packet(x, c->packet) < 0)
        return codecErr;
    // The bytes are copied and the key flag read before av_packet_unref, which clears both. The
    // error is returned only afterwards, so the packet is released either way.
    const OSErr e = SetHandleSize(c->data, c->packet->size);
    if (e == noErr)
        memcpy(*c->data, c->packet->data, size_t(c->packet->size));
    const bool key = c->packet->flags & AV_PKT_FLAG_KEY;
    av_packet_unref(c->packet);
    if (e != noErr)
        return e;
    if (data)
        *data = c->data;
    if (dataSize)
        *dataSize = GetHandleSize(c->data);
    if (notSyncFlag)
        *notSyncFlag = key ? 0 : 1;
    return noErr;
}

// Releases the encoder and the lent handles but keeps the settings for another begin. Without a
// running sequence it still returns noErr.
OSErr SCCompressSequenceEnd(ComponentInstance component) {
    Compressor* c = CompressorOf(component);
    if (!c)
        return paramErr;
    c->EndSequence();
    return noErr;
}
