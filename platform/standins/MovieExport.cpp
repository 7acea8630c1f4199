#include "platform/standins/MovieExport.h"
#include "platform/standins/MovieToolboxPrivate.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace movietoolbox;

namespace {

struct DataSource {
    LONG id;
    OSType type;
    TimeScale scale;
    MovieExportGetPropertyUPP property;
    MovieExportGetDataUPP data;
    void* refCon;
};

// What each file type writes: 'AIFF' the first sound source as big-endian
// PCM; other sources are pulled and left out, so their producers never wait.
struct ExportFormat {
    OSType fileType;
    const char* muxer;
};
const ExportFormat kFormats[] = {{FourCC('A', 'I', 'F', 'F'), "aiff"}};

} // namespace

struct ComponentRecord {
    const ExportFormat* format = nullptr;
    std::vector<DataSource> sources;
    LONG nextId = 1;
    std::vector<char> settings;
};

ComponentInstance OpenComponentForExport(const ComponentDescription* d) {
    if (!d || d->componentType != MovieExportType)
        return nullptr;
    if ((d->componentFlagsMask & canMovieExportFromProcedures) &&
        !(d->componentFlags & canMovieExportFromProcedures))
        return nullptr;
    for (const ExportFormat& f : kFormats) {
        if (f.fileType != d->componentSubType)
            continue;
        if (d->componentManufacturer != kAnyManufacturer &&
            d->componentManufacturer != SoundMediaManufacturer)
            return nullptr;
        ComponentRecord* c = new (std::nothrow) ComponentRecord;
        if (c)
            c->format = &f;
        return c;
    }
    return nullptr;
}

OSErr CloseComponent(ComponentInstance component) {
    delete component;
    return noErr;
}

OSErr MovieExportAddDataSource(MovieExportComponent c, OSType trackType, TimeScale scale, LONG* trackID,
                               MovieExportGetPropertyUPP getPropertyProc, MovieExportGetDataUPP getDataProc,
                               void* refCon) {
    if (!c || !trackID || !getDataProc || scale <= 0)
        return paramErr;
    *trackID = c->nextId++;
    c->sources.push_back({*trackID, trackType, scale, getPropertyProc, getDataProc, refCon});
    return noErr;
}

OSErr MovieExportRemoveDataSource(MovieExportComponent c, LONG trackID) {
    if (!c)
        return paramErr;
    for (size_t i = 0; i < c->sources.size(); ++i) {
        if (c->sources[i].id == trackID) {
            c->sources.erase(c->sources.begin() + LONG(i));
            return noErr;
        }
    }
    return paramErr;
}

OSErr MovieExportDoUserDialog(MovieExportComponent c, Movie, Track, TimeValue, TimeValue, bool* canceled) {
    if (!c)
        return paramErr;
    if (canceled)
        *canceled = false;
    return noErr;
}

OSErr MovieExportGetSettingsAsAtomContainer(MovieExportComponent c, QTAtomContainer* settings) {
    if (!c || !settings)
        return paramErr;
    *settings = NewHandle(LONG(c->settings.size()));
    if (!*settings)
        return memFullErr;
    if (!c->settings.empty())
        memcpy(**settings, c->settings.data(), c->settings.size());
    return noErr;
}

OSErr MovieExportSetSettingsFromAtomContainer(MovieExportComponent c, QTAtomContainer settings) {
    if (!c || !settings)
        return paramErr;
    c->settings.assign(*settings, *settings + GetHandleSize(settings));
    return noErr;
}

namespace {

template <typename T> T Property(const DataSource& s, OSType type, T fallback) {
    T value = fallback;
    if (s.property && s.property(s.refCon, s.id, type, &value) != noErr)
        value = fallback;
    return value;
}

} // namespace

OSErr MovieExportFromProceduresToDataRef(MovieExportComponent c, Handle dataRef, OSType dataRefType) {
    if (!c || !dataRef || dataRefType != AliasDataHandlerSubType || GetHandleSize(dataRef) < 2)
        return paramErr;
    const std::string path(*dataRef, strnlen(*dataRef, size_t(GetHandleSize(dataRef))));
    const DataSource* sound = nullptr;
    for (const DataSource& s : c->sources)
        if (s.type == SoundMediaType && !sound)
            sound = &s;
    if (!sound)
        return paramErr;
    const int channels = Property<int16_t>(*sound, scSoundChannelCountType, 2);
    const int bits = Property<int16_t>(*sound, scSoundSampleSizeType, 16);
    const int rate =
        int(Property<UnsignedFixed>(*sound, scSoundSampleRateType, UnsignedFixed(44100) << 16) >> 16);
    if (channels < 1 || channels > 8 || (bits != 8 && bits != 16) || rate < 1)
        return paramErr;

    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, c->format->muxer, nullptr) < 0 || !out)
        return cantCreateSingleForkFile;
    AVStream* st = avformat_new_stream(out, nullptr);
    OSErr result = noErr;
    if (!st) {
        avformat_free_context(out);
        return memFullErr;
    }
    st->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    st->codecpar->codec_id = bits == 8 ? AV_CODEC_ID_PCM_S8 : AV_CODEC_ID_PCM_S16BE;
    st->codecpar->sample_rate = rate;
    av_channel_layout_default(&st->codecpar->ch_layout, channels);
    st->codecpar->bits_per_coded_sample = bits;
    st->codecpar->block_align = channels * bits / 8;
    st->codecpar->bit_rate = int64_t(rate) * channels * bits;
    st->time_base = AVRational{1, rate};
    if (avio_open(&out->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0) {
        avformat_free_context(out);
        return cantCreateSingleForkFile;
    }
    const bool headerWritten = avformat_write_header(out, nullptr) >= 0;
    if (!headerWritten)
        result = cantCreateSingleForkFile;

    std::vector<bool> done(c->sources.size(), false);
    std::vector<TimeValue> times(c->sources.size(), 0);
    size_t open = c->sources.size();
    int64_t written = 0; // sample frames
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> bytes;
    while (result == noErr && open > 0 && packet) {
        for (size_t i = 0; i < c->sources.size() && result == noErr; ++i) {
            if (done[i])
                continue;
            const DataSource& s = c->sources[i];
            MovieExportGetDataParams p{};
            p.recordSize = sizeof(p);
            p.trackID = s.id;
            p.sourceTimeScale = s.scale;
            p.requestedTime = times[i];
            const OSErr e = s.data(s.refCon, &p);
            if (e != noErr || p.dataSize <= 0 || !p.dataPtr) {
                done[i] = true;
                --open;
                if (e != noErr && e != eofErr)
                    result = e;
                continue;
            }
            times[i] = p.actualTime + p.actualSampleCount * std::max<TimeValue>(1, p.durationPerSample);
            if (&s != sound)
                continue;
            // The description says how the bytes are laid out.
            bool littleEndian = true;
            if (p.desc && GetHandleSize(p.desc) >= LONG(sizeof(SoundDescription)))
                littleEndian =
                    reinterpret_cast<SoundDescription*>(*p.desc)->dataFormat != FourCC('t', 'w', 'o', 's');
            const int frameBytes = channels * bits / 8;
            const LONG usable = p.dataSize - p.dataSize % frameBytes;
            bytes.assign(reinterpret_cast<uint8_t*>(p.dataPtr),
                         reinterpret_cast<uint8_t*>(p.dataPtr) + usable);
            if (bits == 16 && littleEndian)
                for (size_t k = 0; k + 1 < bytes.size(); k += 2)
                    std::swap(bytes[k], bytes[k + 1]);
            else if (bits == 8)
                for (uint8_t& b : bytes)
                    b = uint8_t(b ^ 0x80); // 8-bit sound arrives offset binary
            if (av_new_packet(packet, int(bytes.size())) < 0) {
                result = memFullErr;
                break;
            }
            memcpy(packet->data, bytes.data(), bytes.size());
            packet->stream_index = st->index;
            packet->pts = packet->dts = av_rescale_q(written, AVRational{1, rate}, st->time_base);
            packet->duration = LONG(bytes.size()) / frameBytes;
            written += packet->duration;
            if (av_write_frame(out, packet) < 0)
                result = cantCreateSingleForkFile;
            av_packet_unref(packet);
        }
    }
    av_packet_free(&packet);
    if (headerWritten && av_write_trailer(out) < 0 && result == noErr)
        result = cantCreateSingleForkFile;
    avio_closep(&out->pb);
    avformat_free_context(out);
    return result;
}
