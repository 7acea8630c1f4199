#include "platform/standins/MovieToolbox.h"
#include "platform/standins/MoviePictureConverter.h"
#include "platform/standins/MovieToolboxPrivate.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

using namespace movietoolbox;

namespace {

// The C library's own starting threshold for blocks mapped on their own.
const int kOwnMappingSize = 128 * 1024;

thread_local OSErr tLastError = noErr;
thread_local OSErr tMemError = noErr;

// One sample of a media, in presentation order.
struct SampleEntry {
    TimeValue time;
    TimeValue duration;
    int64_t pts; // presentation, in the stream's time base
    int64_t dts; // where a seek must land to decode it
    int32_t size;
    bool key;
    bool hasPts; // the file gave the presentation time; else it is worked out

    // What names the packet again when read: its pts, else its dts.
    int64_t Stamp() const { return hasPts ? pts : dts; }
};
// A movie keeps an entry for each packet as long as it is open.
static_assert(sizeof(SampleEntry) <= 32, "a long movie's index grows with each byte");

// The stamp that names a packet while reading; AV_NOPTS_VALUE without any.
int64_t PacketStamp(const AVPacket* packet) {
    return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
}

// Demuxers that open what a file names (playlists, manifests, session
// descriptions, edit lists) rather than read the file.
const char* const kReferringFormats[] = {"hls", "dash", "concat", "imf", "sdp", "rtsp", "rtp"};

bool Refers(const AVInputFormat* format) {
    for (const char* name : kReferringFormats)
        if (av_match_name(name, format->name))
            return true;
    return false;
}

// Opens the file the user chose and nothing else: the file protocol only,
// and no format that would go on to other files or the network.
int OpenLocalInput(const std::string& path, AVFormatContext** format) {
    const std::string url = "file:" + path;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVIOContext* probe = nullptr;
    const AVInputFormat* found = nullptr;
    int result = avio_open2(&probe, url.c_str(), AVIO_FLAG_READ, nullptr, &options);
    if (result >= 0)
        result = av_probe_input_buffer2(probe, &found, url.c_str(), nullptr, 0, 0);
    avio_closep(&probe);
    if (result >= 0 && (!found || Refers(found)))
        result = AVERROR_INVALIDDATA;
    if (result >= 0) {
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        result = avformat_open_input(format, url.c_str(), found, &options);
    }
    av_dict_free(&options);
    return result;
}

} // namespace

void movietoolbox::SetError(OSErr error) { tLastError = error; }

// A demuxer over the file that reads one stream only.
struct StreamReader {
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;

    ~StreamReader() { Close(); }
    bool Open(const std::string& path, int streamIndex) {
        if (OpenLocalInput(path, &format) < 0)
            return false;
        if (avformat_find_stream_info(format, nullptr) < 0 || streamIndex >= int(format->nb_streams))
            return false;
        for (unsigned i = 0; i < format->nb_streams; ++i)
            format->streams[i]->discard = int(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        stream = streamIndex;
        packet = av_packet_alloc();
        return packet != nullptr;
    }
    void Close() {
        av_packet_free(&packet);
        if (format)
            avformat_close_input(&format);
    }
    // The next packet of the stream into `packet`; false at the end.
    bool Next() {
        for (;;) {
            av_packet_unref(packet);
            if (av_read_frame(format, packet) < 0)
                return false;
            if (packet->stream_index == stream)
                return true;
        }
    }
    // Demuxers seek on decode times: a presentation time would land past a
    // key frame whose pictures are shown later than it is decoded.
    bool Seek(int64_t dts) { return av_seek_frame(format, stream, dts, AVSEEK_FLAG_BACKWARD) >= 0; }
};

struct MediaRecord {
    TrackRecord* track = nullptr;
    OSType type = 0;
    int stream = -1;
    AVRational timeBase{1, 1};
    TimeScale scale = 1;
    int64_t startPts = 0;
    bool hasStart = false;
    std::vector<SampleEntry> samples;
    TimeValue duration = 0;
    AVRational frameRate{0, 1}; // the stream's own, 0 when it names none
    LONG count = 0;             // samples, a picture's repeats counted
    SoundDescription sound{};
    std::vector<uint8_t> wave; // WaveParams and extradata
    std::string path;

    // Media samples.
    StreamReader reader;
    bool readerOpen = false;
    LONG cursor = -1; // entry the reader's next packet gives

    // Pictures (the movie's video media).
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr; // the latest decoded frame
    TimeValue frameTime = -1; // its time, -1 without one
    TimeValue drawnTime = -1; // the time last drawn
    bool decoderDrained = false;
    movietoolbox::PictureConverter converter;

    TimeValue ToTime(int64_t pts) const { return TimeValue((pts - startPts) * timeBase.num); }
    int64_t ToPts(TimeValue t) const { return int64_t(t) / timeBase.num + startPts; }

    // Where to seek to decode the entry: the decode time of the key frame
    // shown at or before it (pictures shown before a key frame of an open
    // group need the group before), else the media's start.
    int64_t SeekTarget(LONG index) const {
        for (LONG i = index; i >= 0; --i)
            if (samples[size_t(i)].key)
                return samples[size_t(i)].dts;
        int64_t first = samples.empty() ? 0 : samples.front().dts;
        for (const SampleEntry& e : samples)
            first = std::min(first, e.dts);
        return first;
    }

    // The time of the first entry after the time (one unit on past the last).
    TimeValue TimeAfter(TimeValue t) const {
        auto it = std::upper_bound(samples.begin(), samples.end(), t,
                                   [](TimeValue v, const SampleEntry& e) { return v < e.time; });
        return it == samples.end() ? t + 1 : it->time;
    }

    // The entry that holds the time, or the first after it; -1 past the end.
    LONG Find(TimeValue t) const {
        auto it = std::upper_bound(samples.begin(), samples.end(), t,
                                   [](TimeValue v, const SampleEntry& e) { return v < e.time; });
        if (it != samples.begin()) {
            const SampleEntry& e = *(it - 1);
            if (t < e.time + std::max<TimeValue>(e.duration, 1))
                return LONG(it - samples.begin()) - 1;
        }
        return it == samples.end() ? -1 : LONG(it - samples.begin());
    }

    bool EnsureReader() {
        if (!readerOpen) {
            if (!reader.Open(path, stream))
                return false;
            readerOpen = true;
            cursor = 0;
        }
        return true;
    }

    ~MediaRecord() {
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
    }
};

struct TrackRecord {
    MovieRecord* movie = nullptr;
    MediaRecord media;
    TimeValue offset = 0;
    int width = 0, height = 0;
};

struct GWorldRecord {
    OSType format = 0;
    int width = 0, height = 0;
    LONG rowBytes = 0;
    // Zeroed pages from calloc, which the process only holds once drawn on: a
    // world that frames are drawn past, straight into the caller's memory,
    // costs no memory. Unused over memory of the caller's.
    std::unique_ptr<uint8_t, void (*)(void*)> pixels{nullptr, std::free};
    uint8_t* base = nullptr;
    GWorldPtr self = nullptr; // what the pixel map handle points at
};

struct MovieRecord {
    std::vector<TrackRecord*> tracks;
    TrackRecord* video = nullptr;
    TimeValue time = 0;
    GWorldPtr world = nullptr;
    bool active = false;
    MovieWriter* writer = nullptr; // a movie being made
    ~MovieRecord() {
        DeleteMovieWriter(writer);
        for (TrackRecord* t : tracks)
            delete t;
    }
};

namespace {

std::mutex& FilesLock() {
    static std::mutex lock;
    return lock;
}
// Open movie files by reference number: their paths.
std::vector<std::string>& Files() {
    static std::vector<std::string> files;
    return files;
}

OSType HandlerType(AVMediaType type) {
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return VideoMediaType;
    case AVMEDIA_TYPE_AUDIO:
        return SoundMediaType;
    case AVMEDIA_TYPE_SUBTITLE:
        return TextMediaType;
    default:
        return FourCC('d', 'a', 't', 'a');
    }
}

void FillSound(MediaRecord& media, const AVCodecParameters* par) {
    SoundDescription& s = media.sound;
    s.descSize = sizeof(SoundDescription);
    s.codecId = par->codec_id;
    s.media = &media;
    s.dataFormat = SoundFormatOfCodec(par->codec_id);
    s.numChannels = short(par->ch_layout.nb_channels);
    s.sampleSize = par->codec_id == AV_CODEC_ID_PCM_U8 ? 8 : 16;
    const bool pcm = s.dataFormat == FourCC('t', 'w', 'o', 's') ||
                     s.dataFormat == FourCC('s', 'o', 'w', 't') || s.dataFormat == FourCC('r', 'a', 'w', ' ');
    s.compressionID = pcm ? fixedCompression : variableCompression;
    s.sampleRate = UnsignedFixed(par->sample_rate) << 16;
    if (CodecOfPlainSoundFormat(s.dataFormat, s.sampleSize) != par->codec_id) {
        WaveParams w{};
        w.codecId = par->codec_id;
        w.sampleRate = par->sample_rate;
        w.channels = par->ch_layout.nb_channels;
        w.bitsPerCodedSample = par->bits_per_coded_sample;
        w.blockAlign = par->block_align;
        w.frameSize = par->frame_size;
        w.bitRate = par->bit_rate;
        w.extraSize = par->extradata_size;
        media.wave.resize(sizeof(w) + size_t(std::max(0, par->extradata_size)));
        memcpy(media.wave.data(), &w, sizeof(w));
        if (par->extradata_size > 0)
            memcpy(media.wave.data() + sizeof(w), par->extradata, size_t(par->extradata_size));
    }
}

// Reads every packet once: the samples of each media, in presentation order.
void IndexSamples(AVFormatContext* format, MovieRecord* movie) {
    std::vector<MediaRecord*> byStream(format->nb_streams, nullptr);
    for (TrackRecord* t : movie->tracks)
        byStream[size_t(t->media.stream)] = &t->media;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return;
    while (av_read_frame(format, packet) >= 0) {
        MediaRecord* media =
            packet->stream_index < int(byStream.size()) ? byStream[size_t(packet->stream_index)] : nullptr;
        const int64_t stamp = PacketStamp(packet);
        if (media && stamp != AV_NOPTS_VALUE && packet->size > 0)
            media->samples.push_back({0, TimeValue(packet->duration), stamp,
                                      packet->dts != AV_NOPTS_VALUE ? packet->dts : stamp, packet->size,
                                      (packet->flags & AV_PKT_FLAG_KEY) != 0, packet->pts != AV_NOPTS_VALUE});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
}

// Program streams and AVIs give no presentation time to many reference
// pictures of a stream with B-frames. A reference picture is shown once the
// next one is decoded, a B-frame (shown as decoded: its time is its decode
// time) at once; the pictures so ordered take the decode times in order,
// shifted by the reorder delay that a picture with a time of its own gives.
void WorkOutPresentationTimes(std::vector<SampleEntry>& s) {
    if (std::all_of(s.begin(), s.end(), [](const SampleEntry& e) { return e.hasPts; }))
        return;
    std::vector<SampleEntry*> decoded;
    for (SampleEntry& e : s)
        decoded.push_back(&e);
    std::stable_sort(decoded.begin(), decoded.end(),
                     [](const SampleEntry* a, const SampleEntry* b) { return a->dts < b->dts; });
    std::vector<SampleEntry*> shown;
    SampleEntry* held = nullptr;
    for (SampleEntry* e : decoded) {
        if (e->hasPts && e->pts == e->dts) {
            shown.push_back(e);
            continue;
        }
        if (held)
            shown.push_back(held);
        held = e;
    }
    if (held)
        shown.push_back(held);
    int64_t delay = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->hasPts) {
            delay = shown[i]->pts - decoded[i]->dts;
            break;
        }
    for (size_t i = 0; i < shown.size(); ++i)
        if (!shown[i]->hasPts)
            shown[i]->pts = decoded[i]->dts + delay;
}

// Pictures shown, counted in the stream's frame periods: a gap of several
// periods (an AVI's empty chunk, a picture the encoder dropped) repeats the
// picture before it, so the count over the duration is the stream's rate.
// Streams whose samples mostly do not last one period are counted as they are.
LONG CountPictures(const MediaRecord& media) {
    const std::vector<SampleEntry>& s = media.samples;
    if (media.type != VideoMediaType || media.frameRate.num <= 0 || media.frameRate.den <= 0 || s.empty())
        return LONG(s.size());
    const double period = double(media.scale) * media.frameRate.den / media.frameRate.num;
    size_t onePeriod = 0;
    for (const SampleEntry& e : s)
        onePeriod += std::fabs(e.duration - period) <= 0.02 * period;
    if (period <= 0 || onePeriod * 2 < s.size())
        return LONG(s.size());
    // Before its first picture the media shows that picture too (an AVI's
    // reorder delay).
    LONG count = LONG(std::max(0L, std::lround(s.front().time / period)));
    for (const SampleEntry& e : s)
        count += LONG(std::max(1L, std::lround(e.duration / period)));
    return count;
}

void FinishMedia(MediaRecord& media) {
    std::vector<SampleEntry>& s = media.samples;
    WorkOutPresentationTimes(s);
    std::stable_sort(s.begin(), s.end(),
                     [](const SampleEntry& a, const SampleEntry& b) { return a.pts < b.pts; });
    // Repeated times (broken files) would make two samples of one time.
    s.erase(std::unique(s.begin(), s.end(),
                        [](const SampleEntry& a, const SampleEntry& b) { return a.pts == b.pts; }),
            s.end());
    // Without a start of its own the media starts with its first sample; with
    // one, samples before it (encoder priming) lie before the time line.
    if (!s.empty() && !media.hasStart)
        media.startPts = s.front().pts;
    for (SampleEntry& e : s) {
        e.time = media.ToTime(e.pts);
        e.duration = TimeValue(e.duration * media.timeBase.num);
    }
    TimeValue typical = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const TimeValue gap = s[i + 1].time - s[i].time;
        if (media.type == VideoMediaType || s[i].duration <= 0)
            s[i].duration = gap;
        typical = s[i].duration;
    }
    if (!s.empty() && s.back().duration <= 0)
        s.back().duration = typical > 0 ? typical : 1;
    media.duration = s.empty() ? 0 : s.back().time + s.back().duration;
    media.count = CountPictures(media);
    // The index lives as long as the movie: the room its growth left over would too.
    s.shrink_to_fit();
}

} // namespace

OSErr Gestalt(OSType selector, LONG* response) {
    if (selector != gestaltQuickTime || !response)
        return paramErr;
    *response = kMovieServicesVersion;
    return noErr;
}

const char* GetMovieServicesVersionText() { return "Quillo movie services 1.0 over FFmpeg"; }

OSErr InitializeQTML(LONG) {
    av_log_set_level(AV_LOG_QUIET);
    // Left to itself, the C library raises the size from which a block is
    // mapped on its own to the largest block freed so far, and keeps freed
    // blocks below that size in the heap of the thread that made them: over
    // a conversion, the buffers of the largest packets and pictures that the
    // decoder's many threads free pile up in their heaps, more the longer the
    // clip. Held at its starting size, large blocks go back when freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingSize);
    return noErr;
}
void TerminateQTML() {}
OSErr EnterMovies() { return noErr; }
void ExitMovies() {}
OSErr QTMLThreadSetup(DWORD, HANDLE) { return noErr; }

Handle NewHandle(LONG size) {
    tMemError = memFullErr;
    if (size < 0)
        return nullptr;
    HandleBlock* block = new (std::nothrow) HandleBlock{nullptr, 0};
    if (!block)
        return nullptr;
    block->data = static_cast<Ptr>(malloc(size_t(size ? size : 1)));
    if (!block->data) {
        delete block;
        return nullptr;
    }
    block->size = size;
    tMemError = noErr;
    return &block->data;
}

Handle NewHandleClear(LONG size) {
    Handle h = NewHandle(size);
    if (h)
        memset(*h, 0, size_t(size));
    return h;
}

void DisposeHandle(Handle h) {
    if (!h)
        return;
    HandleBlock* block = reinterpret_cast<HandleBlock*>(h);
    free(block->data);
    delete block;
}

LONG GetHandleSize(Handle h) { return h ? reinterpret_cast<HandleBlock*>(h)->size : 0; }

OSErr SetHandleSize(Handle h, LONG size) {
    if (!h || size < 0)
        return tMemError = paramErr;
    HandleBlock* block = reinterpret_cast<HandleBlock*>(h);
    Ptr data = static_cast<Ptr>(realloc(block->data, size_t(size ? size : 1)));
    if (!data)
        return tMemError = memFullErr;
    block->data = data;
    block->size = size;
    return tMemError = noErr;
}

void HLock(Handle) {}
void HUnlock(Handle) {}
OSErr MemError() { return tMemError; }

OSErr NativePathNameToFSSpec(const char* path, FSSpec* spec, LONG) {
    if (!path || !*path || !spec)
        return paramErr;
    std::string unixPath;
    if (path[0] == '/') {
        unixPath = path;
    } else {
        const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
        if (length <= 0)
            return paramErr;
        std::vector<WCHAR> wide(size_t(length), 0);
        MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length);
        char* name = wine_get_unix_file_name(wide.data());
        if (!name)
            return fnfErr;
        unixPath = name;
        HeapFree(GetProcessHeap(), 0, name);
    }
    if (unixPath.size() >= sizeof(spec->path))
        return paramErr;
    strcpy(spec->path, unixPath.c_str());
    return noErr;
}

OSErr QTNewAlias(const FSSpec* spec, AliasHandle* alias, bool) {
    if (!spec || !alias)
        return paramErr;
    const LONG length = LONG(strlen(spec->path)) + 1;
    *alias = NewHandle(length);
    if (!*alias)
        return memFullErr;
    memcpy(**alias, spec->path, size_t(length));
    return noErr;
}

OSErr OpenMovieFile(const FSSpec* spec, short* refNum, int8_t) {
    if (!spec || !refNum)
        return paramErr;
    FILE* f = fopen(spec->path, "rb");
    if (!f)
        return tLastError = fnfErr;
    fclose(f);
    std::lock_guard<std::mutex> lock(FilesLock());
    std::vector<std::string>& files = Files();
    size_t i = 0;
    while (i < files.size() && !files[i].empty())
        ++i;
    if (i == files.size())
        files.emplace_back();
    files[i] = spec->path;
    *refNum = short(i + 1);
    return noErr;
}

OSErr CloseMovieFile(short refNum) {
    std::lock_guard<std::mutex> lock(FilesLock());
    std::vector<std::string>& files = Files();
    if (refNum < 1 || size_t(refNum) > files.size())
        return paramErr;
    files[size_t(refNum - 1)].clear();
    return noErr;
}

OSErr NewMovieFromFile(Movie* movie, short refNum, short*, unsigned char*, short flags, bool*) {
    if (!movie)
        return paramErr;
    *movie = nullptr;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(FilesLock());
        if (refNum < 1 || size_t(refNum) > Files().size() || Files()[size_t(refNum - 1)].empty())
            return tLastError = paramErr;
        path = Files()[size_t(refNum - 1)];
    }
    AVFormatContext* format = nullptr;
    if (OpenLocalInput(path, &format) < 0)
        return tLastError = invalidMovie;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return tLastError = invalidMovie;
    }
    MovieRecord* m = new MovieRecord;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* st = format->streams[i];
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        TrackRecord* t = new TrackRecord;
        t->movie = m;
        MediaRecord& media = t->media;
        media.track = t;
        media.type = HandlerType(st->codecpar->codec_type);
        media.stream = int(i);
        media.timeBase = st->time_base;
        media.scale = st->time_base.den;
        media.startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        media.hasStart = st->start_time != AV_NOPTS_VALUE;
        media.path = path;
        media.frameRate = st->r_frame_rate.num > 0 ? st->r_frame_rate : st->avg_frame_rate;
        if (media.type == VideoMediaType) {
            t->width = st->codecpar->width;
            t->height = st->codecpar->height;
            if (!m->video && t->width > 0 && t->height > 0)
                m->video = t;
        } else if (media.type == SoundMediaType) {
            FillSound(media, st->codecpar);
        }
        m->tracks.push_back(t);
    }
    IndexSamples(format, m);
    avformat_close_input(&format);
    // Reading every packet once leaves the heap holding room the conversion
    // never uses again (the largest packets', the reading's own index), more
    // the longer the file: handed back, it no longer adds to the peak.
    malloc_trim(0);
    // Track offsets place every media on the movie's time line, which starts
    // with the earliest sample of any track.
    double movieStart = 0;
    bool any = false;
    for (TrackRecord* t : m->tracks) {
        FinishMedia(t->media);
        const double start = double(t->media.startPts) * av_q2d(t->media.timeBase);
        if (!t->media.samples.empty() && (!any || start < movieStart)) {
            movieStart = start;
            any = true;
        }
    }
    for (TrackRecord* t : m->tracks) {
        const double start = double(t->media.startPts) * av_q2d(t->media.timeBase);
        t->offset = TimeValue((start - movieStart) * t->media.scale + 0.5);
    }
    m->active = (flags & newMovieActive) != 0;
    *movie = m;
    return tLastError = noErr;
}

void DisposeMovie(Movie movie) { delete movie; }
void SetMovieActive(Movie movie, bool active) {
    if (movie)
        movie->active = active;
}
LONG GetMovieTrackCount(Movie movie) { return movie ? LONG(movie->tracks.size()) : 0; }

Track GetMovieIndTrack(Movie movie, LONG index) {
    if (!movie || index < 1 || size_t(index) > movie->tracks.size()) {
        tLastError = invalidTrack;
        return nullptr;
    }
    return movie->tracks[size_t(index - 1)];
}

Media GetTrackMedia(Track track) { return track ? &track->media : nullptr; }
TimeValue GetTrackOffset(Track track) { return track ? track->offset : 0; }

void GetTrackDimensions(Track track, Fixed* width, Fixed* height) {
    if (width)
        *width = track ? Fixed(track->width) << 16 : 0;
    if (height)
        *height = track ? Fixed(track->height) << 16 : 0;
}

void GetMediaHandlerDescription(Media media, OSType* mediaType, unsigned char* creatorName,
                                OSType* creatorManufacturer) {
    if (mediaType)
        *mediaType = media ? media->type : 0;
    if (creatorName)
        creatorName[0] = 0;
    if (creatorManufacturer)
        *creatorManufacturer = 0;
}

TimeScale GetMediaTimeScale(Media media) { return media ? media->scale : 0; }
TimeValue GetMediaDuration(Media media) { return media ? media->duration : 0; }
LONG GetMediaSampleCount(Media media) { return media ? media->count : 0; }
OSErr GetMoviesError() { return tLastError; }
void ClearMoviesStickyError() { tLastError = noErr; }

void GetMovieBox(Movie movie, Rect* box) {
    if (!box)
        return;
    *box = Rect{0, 0, 0, 0};
    if (movie && movie->video) {
        box->bottom = short(movie->video->height);
        box->right = short(movie->video->width);
    }
}

void GetMediaSampleDescription(Media media, LONG, SampleDescriptionHandle description) {
    if (!media || !description) {
        tLastError = paramErr;
        return;
    }
    if (media->type != SoundMediaType) {
        SetHandleSize(description, 0);
        return;
    }
    if (SetHandleSize(description, sizeof(SoundDescription)) == noErr)
        memcpy(*description, &media->sound, sizeof(SoundDescription));
}

OSErr GetSoundDescriptionExtension(SoundDescriptionHandle description, Handle* extension, OSType idType) {
    if (!description || !extension || idType != siDecompressionParams)
        return paramErr;
    *extension = nullptr;
    const Media media = (*description)->media;
    if (!media || media->wave.empty())
        return paramErr;
    *extension = NewHandle(LONG(media->wave.size()));
    if (!*extension)
        return memFullErr;
    memcpy(**extension, media->wave.data(), media->wave.size());
    return noErr;
}

void GetMediaNextInterestingTime(Media media, short flags, TimeValue time, Fixed, TimeValue* interestingTime,
                                 TimeValue* interestingDuration) {
    TimeValue found = -1, duration = 0;
    if (media && !media->samples.empty()) {
        LONG i = media->Find(time);
        if (i >= 0 && media->samples[size_t(i)].time < time && !(flags & nextTimeEdgeOK))
            ++i;
        if (i >= 0 && media->samples[size_t(i)].time < time && (flags & nextTimeMediaSample))
            ++i; // a boundary at or after the time
        if (i >= 0 && size_t(i) < media->samples.size()) {
            found = media->samples[size_t(i)].time;
            duration = media->samples[size_t(i)].duration;
        }
    }
    if (interestingTime)
        *interestingTime = found;
    if (interestingDuration)
        *interestingDuration = duration;
}

void GetMovieNextInterestingTime(Movie movie, short flags, short numMediaTypes, const OSType* whichMediaTypes,
                                 TimeValue time, Fixed, TimeValue* interestingTime,
                                 TimeValue* interestingDuration) {
    TimeValue found = -1, duration = 0;
    const bool visual =
        numMediaTypes == 0 || (whichMediaTypes && whichMediaTypes[0] == VisualMediaCharacteristic);
    if (movie && movie->video && visual) {
        const MediaRecord& m = movie->video->media;
        LONG i = m.Find(time);
        if (i >= 0 && (flags & nextTimeStep) && m.samples[size_t(i)].time < time)
            ++i; // a step goes to the frame that starts next
        if (i >= 0 && !(flags & nextTimeEdgeOK) && m.samples[size_t(i)].time == time &&
            (flags & nextTimeStep))
            ++i;
        if (i >= 0 && size_t(i) < m.samples.size()) {
            found = m.samples[size_t(i)].time;
            duration = m.samples[size_t(i)].duration;
        }
    }
    if (interestingTime)
        *interestingTime = found;
    if (interestingDuration)
        *interestingDuration = duration;
}

void SetMovieTimeValue(Movie movie, TimeValue time) {
    if (!movie) {
        tLastError = invalidMovie;
        return;
    }
    movie->time = time;
    tLastError = noErr;
}

namespace {

bool OpenDecoder(MediaRecord& m) {
    if (m.decoder)
        return true;
    if (!m.EnsureReader())
        return false;
    const AVCodecParameters* par = m.reader.format->streams[m.stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec)
        return false;
    m.decoder = avcodec_alloc_context3(codec);
    m.frame = av_frame_alloc();
    if (!m.decoder || !m.frame || avcodec_parameters_to_context(m.decoder, par) < 0)
        return false;
    m.decoder->thread_count = movietoolbox::WorkerThreads();
    m.decoder->pkt_timebase = m.timeBase;
    return avcodec_open2(m.decoder, codec, nullptr) >= 0;
}

// Decodes the next frame into m.frame; false at the end of the stream.
bool DecodeNext(MediaRecord& m) {
    for (;;) {
        const int got = avcodec_receive_frame(m.decoder, m.frame);
        if (got >= 0) {
            int64_t pts = m.frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE)
                pts = m.frame->pts;
            // A picture without a time (the last reference picture of a
            // program stream) is the one the index shows next.
            m.frameTime = pts != AV_NOPTS_VALUE ? m.ToTime(pts) : m.TimeAfter(m.frameTime);
            return true;
        }
        if (got != AVERROR(EAGAIN) || m.decoderDrained)
            return false;
        if (m.reader.Next()) {
            if (avcodec_send_packet(m.decoder, m.reader.packet) < 0 && m.reader.packet->size > 0)
                continue; // a damaged packet: go on with the next
        } else {
            avcodec_send_packet(m.decoder, nullptr);
            m.decoderDrained = true;
        }
    }
}

// Makes the frame at or right after the time the decoded one.
bool DecodeAt(MediaRecord& m, TimeValue target) {
    const LONG index = m.Find(target);
    if (index < 0)
        return false;
    const TimeValue frameStart = m.samples[size_t(index)].time;
    const bool forward = m.frameTime >= 0 && m.frameTime <= frameStart && m.drawnTime < frameStart &&
                         frameStart - m.frameTime < 4 * m.scale;
    if (m.frameTime == frameStart || (m.frameTime > frameStart && m.drawnTime < frameStart))
        return true;
    if (!forward) {
        // Back to the key frame before the picture and decode up to it.
        if (!m.reader.Seek(m.SeekTarget(index)))
            return false;
        avcodec_flush_buffers(m.decoder);
        m.decoderDrained = false;
        m.frameTime = -1;
    }
    while (m.frameTime < frameStart) {
        if (!DecodeNext(m))
            return false;
    }
    return true;
}

AVPixelFormat PixelFormat(OSType format) {
    switch (format) {
    case k32BGRAPixelFormat:
        return AV_PIX_FMT_BGRA;
    case k32BGRXPixelFormat:
        return AV_PIX_FMT_BGR0;
    case k24BGRPixelFormat:
        return AV_PIX_FMT_BGR24;
    case k16LE555PixelFormat:
        return AV_PIX_FMT_RGB555LE;
    case k16LE565PixelFormat:
        return AV_PIX_FMT_RGB565LE;
    default:
        return AV_PIX_FMT_NONE;
    }
}

int BytesPerPixel(OSType format) {
    switch (format) {
    case k24BGRPixelFormat:
        return 3;
    case k16LE555PixelFormat:
    case k16LE565PixelFormat:
        return 2;
    default:
        return 4;
    }
}

} // namespace

void MoviesTask(Movie movie, LONG) {
    if (!movie || !movie->video || !movie->world) {
        tLastError = movie ? noErr : invalidMovie;
        return;
    }
    MediaRecord& m = movie->video->media;
    if (!OpenDecoder(m) || !DecodeAt(m, movie->time)) {
        tLastError = m.decoder ? invalidTime : codecErr;
        return;
    }
    GWorldRecord* w = movie->world;
    if (!m.converter.Convert(m.frame, w->base, int(w->rowBytes), w->width, w->height,
                             PixelFormat(w->format))) {
        tLastError = codecErr;
        return;
    }
    m.drawnTime = m.frameTime;
    tLastError = noErr;
}

OSErr QTNewGWorld(GWorldPtr* world, OSType pixelFormat, const Rect* bounds, void*, GDHandle, LONG) {
    if (!world || !bounds || PixelFormat(pixelFormat) == AV_PIX_FMT_NONE)
        return paramErr;
    const int width = bounds->right - bounds->left, height = bounds->bottom - bounds->top;
    if (width <= 0 || height <= 0)
        return paramErr;
    GWorldRecord* w = new (std::nothrow) GWorldRecord;
    if (!w)
        return memFullErr;
    w->format = pixelFormat;
    w->width = width;
    w->height = height;
    w->rowBytes = (LONG(width) * BytesPerPixel(pixelFormat) + 3) & ~3L;
    w->pixels.reset(static_cast<uint8_t*>(std::calloc(size_t(w->rowBytes) * size_t(height), 1)));
    if (!w->pixels) {
        delete w;
        return memFullErr;
    }
    w->base = w->pixels.get();
    w->self = w;
    *world = w;
    return noErr;
}

OSErr QTNewGWorldFromPtr(GWorldPtr* world, OSType pixelFormat, const Rect* bounds, void*, GDHandle, LONG,
                         void* baseAddr, LONG rowBytes) {
    if (!world || !bounds || !baseAddr || PixelFormat(pixelFormat) == AV_PIX_FMT_NONE)
        return paramErr;
    const int width = bounds->right - bounds->left, height = bounds->bottom - bounds->top;
    if (width <= 0 || height <= 0 || rowBytes < LONG(width) * BytesPerPixel(pixelFormat))
        return paramErr;
    GWorldRecord* w = new (std::nothrow) GWorldRecord;
    if (!w)
        return memFullErr;
    w->format = pixelFormat;
    w->width = width;
    w->height = height;
    w->rowBytes = rowBytes;
    w->base = static_cast<uint8_t*>(baseAddr);
    w->self = w;
    *world = w;
    return noErr;
}

void DisposeGWorld(GWorldPtr world) { delete world; }
PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? &world->self : nullptr; }
bool LockPixels(PixMapHandle pixels) { return pixels && *pixels; }
void UnlockPixels(PixMapHandle) {}
Ptr GetPixBaseAddr(PixMapHandle pixels) {
    return pixels && *pixels ? reinterpret_cast<Ptr>((*pixels)->base) : nullptr;
}
LONG QTGetPixMapHandleRowBytes(PixMapHandle pixels) { return pixels && *pixels ? (*pixels)->rowBytes : 0; }

void SetMovieGWorld(Movie movie, CGrafPtr port, GDHandle) {
    if (movie)
        movie->world = port;
}

void GetMovieGWorld(Movie movie, CGrafPtr* port, GDHandle* device) {
    if (port)
        *port = movie ? movie->world : nullptr;
    if (device)
        *device = nullptr;
}

OSErr GetMediaSample(Media media, Handle dataOut, LONG maxSizeToGrow, LONG* size, TimeValue time,
                     TimeValue* sampleTime, TimeValue* durationPerSample, SampleDescriptionHandle description,
                     LONG* sampleDescriptionIndex, LONG, LONG* numberOfSamples, short* sampleFlags) {
    if (!media || !dataOut)
        return tLastError = paramErr;
    const LONG index = media->Find(time);
    if (index < 0)
        return tLastError = noMoreSamples;
    const SampleEntry& entry = media->samples[size_t(index)];
    const LONG room = std::max(GetHandleSize(dataOut), maxSizeToGrow);
    if (entry.size > room) {
        if (size)
            *size = entry.size;
        return tLastError = bufferTooSmallErr;
    }
    if (!media->EnsureReader())
        return tLastError = invalidMedia;
    StreamReader& r = media->reader;
    if (media->cursor != index) {
        if (!r.Seek(media->SeekTarget(index)))
            return tLastError = invalidMedia;
        media->cursor = -1;
    }
    // Read on to the sample's packet (the reader's next one when in order).
    bool found = false;
    while (r.Next()) {
        const int64_t stamp = PacketStamp(r.packet);
        const int64_t dts = r.packet->dts != AV_NOPTS_VALUE ? r.packet->dts : stamp;
        if (stamp == entry.Stamp() && dts == entry.dts) {
            found = true;
            break;
        }
        if (stamp > entry.Stamp() && media->cursor == index)
            break;
    }
    if (!found || r.packet->size > room) {
        media->cursor = -1;
        return tLastError = found ? bufferTooSmallErr : noMoreSamples;
    }
    if (GetHandleSize(dataOut) < r.packet->size && SetHandleSize(dataOut, r.packet->size) != noErr)
        return tLastError = memFullErr;
    memcpy(*dataOut, r.packet->data, size_t(r.packet->size));
    media->cursor = index + 1;
    if (size)
        *size = r.packet->size;
    if (sampleTime)
        *sampleTime = entry.time;
    if (durationPerSample)
        *durationPerSample = entry.duration;
    if (numberOfSamples)
        *numberOfSamples = 1;
    if (sampleFlags)
        *sampleFlags = entry.key ? 0 : 1;
    if (sampleDescriptionIndex)
        *sampleDescriptionIndex = 1;
    if (description)
        GetMediaSampleDescription(media, 1, description);
    return tLastError = noErr;
}

Movie movietoolbox::NewWrittenMovie(MovieWriter* writer) {
    MovieRecord* movie = new (std::nothrow) MovieRecord;
    if (movie)
        movie->writer = writer;
    return movie;
}

MovieWriter* movietoolbox::WriterOf(Movie movie) { return movie ? movie->writer : nullptr; }

Track movietoolbox::AddWrittenTrack(Movie movie, int width, int height) {
    TrackRecord* track = movie ? new (std::nothrow) TrackRecord : nullptr;
    if (!track)
        return nullptr;
    track->movie = movie;
    track->media.track = track;
    track->width = width;
    track->height = height;
    movie->tracks.push_back(track);
    return track;
}

Media movietoolbox::SetWrittenMedia(Track track, OSType type, TimeScale scale) {
    if (!track || !track->movie || !track->movie->writer || scale <= 0)
        return nullptr;
    track->media.type = type;
    track->media.scale = scale;
    if (type == VideoMediaType && !track->movie->video)
        track->movie->video = track;
    return &track->media;
}

Movie movietoolbox::MovieOf(Media media) { return media && media->track ? media->track->movie : nullptr; }
Movie movietoolbox::MovieOf(Track track) { return track ? track->movie : nullptr; }

void movietoolbox::NoteWrittenSample(Media media, TimeValue time, TimeValue duration, int32_t size,
                                     bool key) {
    media->samples.push_back({time, duration, 0, 0, size, key, true});
    media->duration = std::max(media->duration, time + duration);
}

bool movietoolbox::GetPixMapFormat(PixMapHandle pixels, AVPixelFormat* format, int* width, int* height) {
    if (!pixels || !*pixels || !(*pixels)->base)
        return false;
    *format = PixelFormat((*pixels)->format);
    *width = (*pixels)->width;
    *height = (*pixels)->height;
    return true;
}
