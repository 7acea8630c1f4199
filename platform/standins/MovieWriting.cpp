/*
 * Collects the samples of a new movie in a temporary file, then writes them out as one finished
 * file through FFmpeg's muxer. The functions reach a movie's MovieWriter from a movie, track or
 * media handle by way of WriterOf and MovieOf, and it holds a WrittenMedia for each media. A
 * caller creates the movie, adds a track, gives it a media, adds samples, sets the track's start
 * and last adds the movie resource. Only that last step makes the file; until then the sample
 * bytes lie in the spool, and memory holds just their offsets, sizes and times.
 */
#include "platform/standins/ImageCompression.h"
#include "platform/standins/MovieToolboxPrivate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

using namespace movietoolbox;

namespace {

// One entry stands for one AddMediaSample call, however many samples that call counted. Times are
// in the media's own scale.
struct WrittenSample {
    int64_t offset; // in the spool
    int32_t size;
    TimeValue time, duration;
    bool key;
};

struct WrittenMedia {
    Track track;
    Media media;
    OSType type;
    TimeScale scale;
    std::vector<char> description;
    std::vector<WrittenSample> samples;
    // Sum of the durations so far, and so the time the next sample gets; samples follow each other
    // without gaps.
    TimeValue end = 0;
    TimeValue trackStart = 0; // in the movie's time scale
};

} // namespace

struct movietoolbox::MovieWriter {
    std::string path;
    std::string muxer;
    FILE* spool = nullptr;
    int64_t spooled = 0;
    std::vector<WrittenMedia> medias;
    TimeScale scale = 600;

    ~MovieWriter() {
        if (spool)
            fclose(spool);
    }
    // The pointer holds only until medias grows, so it must not be kept across NewTrackMedia.
    WrittenMedia* Find(Media media) {
        for (WrittenMedia& m : medias)
            if (m.media == media)
                return &m;
        return nullptr;
    }
    WrittenMedia* Find(Track track) {
        for (WrittenMedia& m : medias)
            if (m.track == track)
                return &m;
        return nullptr;
    }
    OSErr Write();
};

void movietoolbox::DeleteMovieWriter(MovieWriter* writer) { delete writer; }

Movie movietoolbox::NewMovieFileOfType(const std::string& path, const char* muxer) {
    MovieWriter* writer = new (std::nothrow) MovieWriter;
    if (!writer)
        return nullptr;
    writer->path = path;
    writer->muxer = muxer;
    Movie movie = NewWrittenMovie(writer);
    // Without a movie nothing else holds the writer, so it is freed here.
    if (!movie)
        delete writer;
    return movie;
}

OSErr CreateMovieFile(const FSSpec* spec, OSType, short, LONG flags, short* refNum, Movie* movie) {
    if (!spec || !movie || !spec->path[0])
        return paramErr;
    *movie = nullptr;
    // An existing file is an error unless the flag allows its removal. It is removed at once,
    // while its replacement appears only with AddMovieResource.
    if (access(spec->path, F_OK) == 0) {
        if (!(flags & createMovieFileDeleteCurFile))
            return -48; // dupFNErr
        if (unlink(spec->path) != 0)
            return cantCreateSingleForkFile;
    }
    *movie = NewMovieFileOfType(spec->path, "mov");
    if (!*movie)
        return memFullErr;
    // The movie keeps its file itself: there is no file to close.
    if (refNum)
        *refNum = 0;
    return noErr;
}

TimeScale GetMovieTimeScale(Movie movie) {
    MovieWriter* w = WriterOf(movie);
    return w ? w->scale : (movie ? 600 : 0);
}

Track NewMovieTrack(Movie movie, Fixed width, Fixed height, short) {
    MovieWriter* w = WriterOf(movie);
    if (!w) {
        SetError(invalidMovie);
        return nullptr;
    }
    // Fixed is 16.16, so the shift keeps whole pixels: 0x02800000 gives 640.
    Track track = AddWrittenTrack(movie, width >> 16, height >> 16);
    SetError(track ? noErr : memFullErr);
    return track;
}

Media NewTrackMedia(Track track, OSType mediaType, TimeScale scale, Handle, OSType) {
    MovieWriter* w = WriterOf(MovieOf(track));
    // A track takes one media, and only pictures or sound can be written.
    if (!w || w->Find(track) || (mediaType != VideoMediaType && mediaType != SoundMediaType)) {
        SetError(w ? paramErr : invalidTrack);
        return nullptr;
    }
    Media media = SetWrittenMedia(track, mediaType, scale);
    if (media)
        w->medias.push_back({track, media, mediaType, scale, {}, {}});
    SetError(media ? noErr : paramErr);
    return media;
}

OSErr BeginMediaEdits(Media media) { return WriterOf(MovieOf(media)) ? noErr : invalidMedia; }
OSErr EndMediaEdits(Media media) { return WriterOf(MovieOf(media)) ? noErr : invalidMedia; }

OSErr AddMediaSample(Media media, Handle data, LONG offset, ULONG size, TimeValue durationPerSample,
                     SampleDescriptionHandle description, LONG numberOfSamples, short sampleFlags,
                     TimeValue* sampleTime) {
    MovieWriter* w = WriterOf(MovieOf(media));
    WrittenMedia* m = w ? w->Find(media) : nullptr;
    if (!m)
        return invalidMedia;
    // The sum is taken in 64 bits so that a large offset and size cannot wrap round the check.
    // With a 150-byte handle, offset 100 and size 50 pass, size 51 does not.
    if (!data || offset < 0 || size == 0 || numberOfSamples < 1 || durationPerSample < 1 ||
        int64_t(offset) + size > GetHandleSize(data))
        return paramErr;
    // A description stays in force for later calls that pass none, so the first call must bring
    // one. Write applies the last one given to all samples of the media.
    if (description && GetHandleSize(description) > 0)
        m->description.assign(*description, *description + GetHandleSize(description));
    if (m->description.empty())
        return paramErr;
    if (!w->spool && !(w->spool = tmpfile()))
        return cantCreateSingleForkFile;
    if (fwrite(*data + offset, 1, size, w->spool) != size)
        return cantCreateSingleForkFile;
    // The samples of one call are kept as one block: 1024 samples of duration 1 become one entry
    // lasting 1024.
    const TimeValue duration = durationPerSample * numberOfSamples;
    m->samples.push_back({w->spooled, int32_t(size), m->end, duration, !(sampleFlags & mediaSampleNotSync)});
    w->spooled += size;
    NoteWrittenSample(media, m->end, duration, int32_t(size), !(sampleFlags & mediaSampleNotSync));
    if (sampleTime)
        *sampleTime = m->end;
    m->end += duration;
    return noErr;
}

// Only the start is kept; the whole media is written, whatever range or rate is passed. A second
// call replaces the start, and without a call it is 0.
OSErr InsertMediaIntoTrack(Track track, TimeValue trackStart, TimeValue, TimeValue, Fixed) {
    MovieWriter* w = WriterOf(MovieOf(track));
    WrittenMedia* m = w ? w->Find(track) : nullptr;
    if (!m || trackStart < 0)
        return invalidTrack;
    m->trackStart = trackStart;
    return noErr;
}

namespace {

// The stream parameters of a media's description; false for a format the
// file cannot hold.
bool Describe(const WrittenMedia& m, AVCodecParameters* p) {
    if (m.type == VideoMediaType) {
        if (m.description.size() < sizeof(ImageDescription))
            return false;
        ImageDescription d;
        memcpy(&d, m.description.data(), sizeof(d));
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        p->codec_id = CodecOfImageType(d.cType);
        p->width = d.width;
        p->height = d.height;
        p->bits_per_coded_sample = d.depth;
        // Raw pictures need their byte layout as well, since the codec id alone does not tell it.
        if (p->codec_id == AV_CODEC_ID_RAWVIDEO)
            p->format = d.depth == 32 ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24;
        return p->codec_id != AV_CODEC_ID_NONE && d.width > 0 && d.height > 0;
    }
    if (m.description.size() < sizeof(SoundDescription))
        return false;
    SoundDescription d;
    memcpy(&d, m.description.data(), sizeof(d));
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    if (d.dataFormat == FourCC('m', 'p', '4', 'a')) {
        // The decoder's setup follows the description.
        const size_t extra = m.description.size() - sizeof(SoundDescription);
        p->codec_id = AV_CODEC_ID_AAC;
        // The rate is unsigned 16.16: 0xAC440000 gives 44100.
        p->sample_rate = int(d.sampleRate >> 16);
        av_channel_layout_default(&p->ch_layout, d.numChannels);
        // FFmpeg wants zeroed padding after the setup bytes, as its readers may run past their
        // end. The parameters own the block and free it with av_free, so it must come from
        // FFmpeg's allocator.
        p->extradata = static_cast<uint8_t*>(av_mallocz(extra + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!p->extradata)
            return false;
        memcpy(p->extradata, m.description.data() + sizeof(SoundDescription), extra);
        p->extradata_size = int(extra);
        return p->sample_rate > 0 && d.numChannels > 0;
    }
    p->codec_id = d.dataFormat == FourCC('t', 'w', 'o', 's')
                      ? (d.sampleSize == 8 ? AV_CODEC_ID_PCM_S8 : AV_CODEC_ID_PCM_S16BE)
                  : d.dataFormat == FourCC('s', 'o', 'w', 't') ? AV_CODEC_ID_PCM_S16LE
                  : d.dataFormat == FourCC('r', 'a', 'w', ' ') ? AV_CODEC_ID_PCM_U8
                                                               : AV_CODEC_ID_NONE;
    p->sample_rate = int(d.sampleRate >> 16);
    av_channel_layout_default(&p->ch_layout, d.numChannels);
    p->bits_per_coded_sample = d.sampleSize;
    // Bytes of one frame over all channels: 2 channels of 16 bits give 4.
    p->block_align = d.numChannels * d.sampleSize / 8;
    return p->codec_id != AV_CODEC_ID_NONE && p->sample_rate > 0 && d.numChannels > 0 && p->block_align > 0;
}

} // namespace

// The file is written whole, beside its name first, so a failed movie never
// leaves a half-written file under it.
OSErr MovieWriter::Write() {
    const std::string part = path + ".part";
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, muxer.c_str(), nullptr) < 0 || !out)
        return cantCreateSingleForkFile;
    OSErr result = noErr;
    std::vector<std::pair<const WrittenMedia*, AVStream*>> streams;
    for (const WrittenMedia& m : medias) {
        // A media without samples gets no stream; if that leaves none, the result is paramErr and
        // no file is opened.
        if (m.samples.empty())
            continue;
        AVStream* st = avformat_new_stream(out, nullptr);
        if (!st || !Describe(m, st->codecpar)) {
            result = st ? badFormat : memFullErr;
            break;
        }
        // Only a wish: the muxer may choose another base when the header is written, which is why
        // each packet is rescaled below.
        st->time_base = AVRational{1, m.scale};
        streams.push_back({&m, st});
    }
    bool header = false, opened = false;
    if (result == noErr && streams.empty())
        result = paramErr;
    if (result == noErr) {
        // The prefix keeps a path with a colon from being read as another protocol.
        opened = avio_open(&out->pb, ("file:" + part).c_str(), AVIO_FLAG_WRITE) >= 0;
        header = opened && avformat_write_header(out, nullptr) >= 0;
        if (!header)
            result = opened ? badFormat : cantCreateSingleForkFile;
    }
    // Samples in time order across the streams.
    struct Entry {
        double at;
        size_t stream, sample;
    };
    std::vector<Entry> order;
    for (size_t s = 0; s < streams.size(); ++s) {
        const WrittenMedia& m = *streams[s].first;
        for (size_t i = 0; i < m.samples.size(); ++i)
            order.push_back({double(m.samples[i].time) / m.scale, s, i});
    }
    // Stable, so samples of equal time keep the order in which their medias were added. A sound
    // sample at 1024/48000 (0.021 s) goes before a picture at 1001/24000 (0.042 s).
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
    AVPacket* packet = av_packet_alloc();
    if (!packet && result == noErr)
        result = memFullErr;
    for (size_t k = 0; k < order.size() && result == noErr; ++k) {
        const WrittenMedia& m = *streams[order[k].stream].first;
        AVStream* st = streams[order[k].stream].second;
        const WrittenSample& sample = m.samples[order[k].sample];
        if (av_new_packet(packet, sample.size) < 0) {
            result = memFullErr;
            break;
        }
        if (fseeko(spool, sample.offset, SEEK_SET) != 0 ||
            fread(packet->data, 1, size_t(sample.size), spool) != size_t(sample.size)) {
            result = cantCreateSingleForkFile;
            break;
        }
        // Brings the start from the movie's scale to the media's: 300 at 600 becomes 12000 at
        // 24000, half a second in both.
        const int64_t start = av_rescale(m.trackStart, m.scale, scale);
        packet->stream_index = st->index;
        packet->pts = packet->dts = start + sample.time;
        packet->duration = sample.duration;
        if (sample.key)
            packet->flags |= AV_PKT_FLAG_KEY;
        av_packet_rescale_ts(packet, AVRational{1, m.scale}, st->time_base);
        if (av_interleaved_write_frame(out, packet) < 0)
            result = cantCreateSingleForkFile;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // The trailer is due whenever the header was written, even after a failed sample, since it
    // releases what the muxer set up. An earlier error is kept over one from here.
    if (header && av_write_trailer(out) < 0 && result == noErr)
        result = cantCreateSingleForkFile;
    // Freeing the context does not close a file opened by the caller, so this must come first.
    if (opened)
        avio_closep(&out->pb);
    avformat_free_context(out);
    if (result == noErr && rename(part.c_str(), path.c_str()) != 0)
        result = cantCreateSingleForkFile;
    if (result != noErr && opened)
        unlink(part.c_str());
    return result;
}

OSErr AddMovieResource(Movie movie, short, short* resId, const unsigned char*) {
    MovieWriter* w = WriterOf(movie);
    if (!w)
        return invalidMovie;
    if (resId)
        *resId = 128;
    return w->Write();
}
