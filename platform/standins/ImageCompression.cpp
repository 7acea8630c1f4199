#include "platform/standins/ImageCompression.h"
#include "platform/standins/MovieToolboxPrivate.h"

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
struct SettingsState {
    OSType magic;
    int32_t version;
    SCSpatialSettings spatial;
    SCTemporalSettings temporal;
    SCDataRateSettings dataRate;
};

} // namespace

struct movietoolbox::Compressor {
    SCSpatialSettings spatial{kMPEG4VisualCodecType, 0, 0, codecNormalQuality};
    SCTemporalSettings temporal{codecNormalQuality, 0, 0};
    SCDataRateSettings dataRate{0, 0, 0, 0};

    // The running sequence.
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    Handle description = nullptr;
    Handle data = nullptr;
    int64_t frames = 0;

    ~Compressor() { EndSequence(); }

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
    if (componentType != StandardCompressionType || componentSubType != StandardCompressionSubType)
        return nullptr;
    return NewCompressionComponent();
}

namespace {

Compressor* CompressorOf(ComponentInstance c) { return CompressorOfComponent(c); }

Handle NewStateHandle(const Compressor& c) {
    const SettingsState state = c.State();
    Handle h = NewHandle(LONG(sizeof(state)));
    if (h)
        memcpy(*h, &state, sizeof(state));
    return h;
}

} // namespace

OSErr SCGetInfo(ComponentInstance component, OSType infoType, void* info) {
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

OSErr SCSetInfo(ComponentInstance component, OSType infoType, void* info) {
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

OSErr SCGetSettingsAsAtomContainer(ComponentInstance component, QTAtomContainer* settings) {
    Compressor* c = CompressorOf(component);
    if (!c || !settings)
        return paramErr;
    *settings = NewStateHandle(*c);
    return *settings ? noErr : memFullErr;
}

OSErr SCSetSettingsFromAtomContainer(ComponentInstance component, QTAtomContainer settings) {
    Compressor* c = CompressorOf(component);
    if (!c || !settings)
        return paramErr;
    return c->SetState(*settings, GetHandleSize(settings));
}

// The dialog.

namespace {

LONG QualityToPercent(CodecQ q) {
    return LONG(std::lround(std::min<CodecQ>(q, codecMaxQuality) * 100.0 / codecMaxQuality));
}
CodecQ PercentToQuality(LONG p) { return CodecQ(std::lround(p * double(codecMaxQuality) / 100.0)); }

// A whole number of the field, within the range; false for anything else.
bool ReadNumber(HWND dialog, int id, LONG low, LONG high, LONG* value) {
    char text[32] = "";
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    char* end = nullptr;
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

bool Apply(HWND dialog, Compressor* c) {
    const LRESULT row = SendDlgItemMessageA(dialog, IDC_SC_COMPRESSOR, CB_GETCURSEL, 0, 0);
    LONG percent = 0, keys = 0, rate = 0;
    const char* problem = nullptr;
    int field = 0;
    if (row < 0 || row >= LRESULT(sizeof(kCodecs) / sizeof(kCodecs[0])))
        problem = "Choose a compressor.", field = IDC_SC_COMPRESSOR;
    else if (!ReadNumber(dialog, IDC_SC_QUALITY, 0, 100, &percent))
        problem = "The quality must be a number from 0 to 100.", field = IDC_SC_QUALITY;
    else if (!ReadNumber(dialog, IDC_SC_KEYFRAMES, 0, 100000, &keys))
        problem = "The key frame rate must be a number from 0 to 100000.", field = IDC_SC_KEYFRAMES;
    else if (!ReadNumber(dialog, IDC_SC_DATARATE, 0, 1000000, &rate))
        problem = "The data rate must be a number of KBytes per second from 0 to 1000000.",
        field = IDC_SC_DATARATE;
    if (problem) {
        MessageBoxA(dialog, problem, QV_SC_DIALOG_TITLE, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, field));
        return false;
    }
    c->spatial.codecType = kCodecs[row].type;
    // An unchanged percentage keeps the finer quality it stands for.
    if (percent != QualityToPercent(c->spatial.spatialQuality)) {
        c->spatial.spatialQuality = PercentToQuality(percent);
        c->temporal.temporalQuality = c->spatial.spatialQuality;
        c->dataRate.minSpatialQuality = c->dataRate.minTemporalQuality =
            std::min(c->dataRate.minSpatialQuality, c->spatial.spatialQuality);
    }
    c->temporal.keyFrameRate = keys;
    c->dataRate.dataRate = rate * 1024;
    return true;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        Compressor* c = reinterpret_cast<Compressor*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        HWND list = GetDlgItem(dialog, IDC_SC_COMPRESSOR);
        for (const CodecEntry& e : kCodecs) {
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
            if (e.type == c->spatial.codecType)
                SendMessageA(list, CB_SETCURSEL, WPARAM(&e - kCodecs), 0);
        }
        SetNumber(dialog, IDC_SC_QUALITY, QualityToPercent(c->spatial.spatialQuality));
        SetNumber(dialog, IDC_SC_KEYFRAMES, c->temporal.keyFrameRate);
        SetNumber(dialog, IDC_SC_DATARATE, c->dataRate.dataRate / 1024);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            Compressor* c = reinterpret_cast<Compressor*>(GetWindowLongPtrA(dialog, DWLP_USER));
            if (Apply(dialog, c))
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

OSErr SCRequestSequenceSettings(ComponentInstance component) {
    Compressor* c = CompressorOf(component);
    if (!c)
        return paramErr;
    // The dialog works on a copy: Cancel leaves the component as it was.
    Compressor working;
    working.spatial = c->spatial;
    working.temporal = c->temporal;
    working.dataRate = c->dataRate;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), QV_SC_DIALOG, GetActiveWindow(), DialogProc,
                                      reinterpret_cast<LPARAM>(&working));
    if (r == -1)
        return componentNotFound;
    if (r != IDOK)
        return scUserCancelled;
    c->spatial = working.spatial;
    c->temporal = working.temporal;
    c->dataRate = working.dataRate;
    return noErr;
}

// Sequences.

namespace {

// The quantiser of a quality: 31 at the least, 1 at the best.
int Quantiser(CodecQ q) {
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
    const size_t n = std::min(strlen(e.name), sizeof(d.name) - 1);
    d.name[0] = static_cast<unsigned char>(n);
    memcpy(d.name + 1, e.name, n);
    d.depth = int16_t(depth);
    d.clutID = -1;
}

} // namespace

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
    const double rate = c->temporal.frameRate > 0 ? c->temporal.frameRate / 65536.0 : 30.0;
    x->width = width;
    x->height = height;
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
    if (e->codec == AV_CODEC_ID_MPEG4 && c->dataRate.dataRate > 0) {
        x->bit_rate = int64_t(c->dataRate.dataRate) * 8;
        x->rc_max_rate = x->bit_rate;
        x->rc_buffer_size = int(std::min<int64_t>(x->bit_rate * 2, INT32_MAX));
        x->qmax = Quantiser(c->dataRate.minSpatialQuality);
    } else if (e->codec == AV_CODEC_ID_MPEG4 || e->codec == AV_CODEC_ID_MJPEG) {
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
    if (width < x->width || height < x->height)
        return paramErr;
    c->scaler = sws_getCachedContext(c->scaler, x->width, x->height, sourceFormat, x->width, x->height,
                                     x->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!c->scaler || av_frame_make_writable(c->frame) < 0)
        return codecErr;
    const uint8_t* planes[4] = {reinterpret_cast<const uint8_t*>(GetPixBaseAddr(source)), nullptr, nullptr,
                                nullptr};
    const int strides[4] = {int(QTGetPixMapHandleRowBytes(source)), 0, 0, 0};
    sws_scale(c->scaler, planes, strides, 0, x->height, c->frame->data, c->frame->linesize);
    c->frame->pts = c->frames++;
    if (avcodec_send_frame(x, c->frame) < 0 || avcodec_receive_packet(x, c->packet) < 0)
        return codecErr;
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

OSErr SCCompressSequenceEnd(ComponentInstance component) {
    Compressor* c = CompressorOf(component);
    if (!c)
        return paramErr;
    c->EndSequence();
    return noErr;
}
