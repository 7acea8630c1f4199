/*
 * Turns tracks that a client supplies through callbacks into a file on disk: big-endian PCM, DV,
 * or a movie with compressed pictures and sound. A component is opened for a file type, gets its
 * data sources and perhaps settings, and is then told to export to a path. The export picks the
 * first picture and the first sound source; PullSources asks the sources for pieces by turns and
 * hands them to the writer of the file type. An error from a source or a writer stops the pulling.
 * Compression components share the record but have no format, which the export calls refuse.
 */
#include "platform/standins/MovieExport.h"
#include "platform/standins/ImageCompression.h"
#include "platform/standins/MovieToolboxPrivate.h"
#include "platform/standins/SoundCompression.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace movietoolbox;

namespace {

// One track as the client registered it. Times asked of it and reported by it count in units of
// scale; refCon goes back to both callbacks untouched. property may be null, data may not.
struct DataSource {
    LONG id;
    OSType type;
    TimeScale scale;
    MovieExportGetPropertyUPP property;
    MovieExportGetDataUPP data;
    void* refCon;
};

// What each file type writes: 'AIFF' the first sound source as big-endian
// PCM; 'dvc!' the first picture source as DV frames with the first sound
// source beside it; the movie types the first picture source compressed as
// the settings say, with the first sound source beside it. Other sources are
// pulled and left out, so their producers never wait. A movie type's sound
// starts as its own format; only the movie type holds uncompressed sound.
struct ExportFormat {
    OSType fileType;
    const char* muxer;
    bool movie;
    OSType sound;
    bool holdsPcm;
};
// Components keep a pointer to their row, so the table has to outlive them. A sound of 0 belongs
// to the types that get no compressors of their own.
const ExportFormat kFormats[] = {{FourCC('A', 'I', 'F', 'F'), "aiff", false, 0, true},
                                 {FourCC('d', 'v', 'c', '!'), "dv", false, 0, true},
                                 {FourCC('M', 'o', 'o', 'V'), "mov", true, k16BitLittleEndianFormat, true},
                                 {FourCC('m', 'p', 'g', '4'), "mp4", true, kMPEG4AudioFormat, false},
                                 {FourCC('3', 'g', 'p', 'p'), "3gp", true, kMPEG4AudioFormat, false}};

} // namespace

// An export component, or (without a format) a standard compression one.
// A movie type's compressors hold the settings of its pictures and sound.
struct ComponentRecord {
    // Null marks a plain compression component; the export calls test it before they touch the
    // sources.
    const ExportFormat* format = nullptr;
    std::vector<DataSource> sources;
    // Counts up and is not wound back when a source is removed, so an old id cannot come to mean a
    // newer source.
    LONG nextId = 1;
    // Used by the file types that are not movies: bytes kept and returned as they came. A movie
    // type keeps its settings in the two compressors below.
    std::vector<char> settings;
    Compressor* compressor = nullptr;
    SoundCompressor* sound = nullptr;
    // The record owns both compressors. Either may be null, because a component can have one, both
    // or none.
    ~ComponentRecord() {
        DeleteCompressor(compressor);
        DeleteSoundCompressor(sound);
    }
};

// Returns either a component with a working compressor or null, so callers need one test. A record
// whose compressor could not be made is deleted here.
ComponentInstance movietoolbox::NewCompressionComponent() {
    ComponentRecord* c = new (std::nothrow) ComponentRecord;
    if (c && !(c->compressor = NewCompressor())) {
        delete c;
        return nullptr;
    }
    return c;
}

// Uncompressed until told otherwise: what the sound is given keeps its worth.
ComponentInstance movietoolbox::NewSoundCompressionComponent() {
    ComponentRecord* c = new (std::nothrow) ComponentRecord;
    if (c && !(c->sound = NewSoundCompressor(k16BitBigEndianFormat))) {
        delete c;
        return nullptr;
    }
    return c;
}

// Null for a null component as well as for one without pictures to compress, so the settings code
// can ask without checking first.
Compressor* movietoolbox::CompressorOfComponent(ComponentInstance c) { return c ? c->compressor : nullptr; }
SoundCompressor* movietoolbox::SoundCompressorOfComponent(ComponentInstance c) {
    return c ? c->sound : nullptr;
}

// Finds the table row whose file type is the subtype asked for. The flag counts when the mask
// names it: a caller who demands a component without export from procedures gets none, since these
// components all have it. An unknown subtype or a foreign manufacturer gives null.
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
        // The sound is tried after the pictures; if it fails, deleting the record also frees the
        // picture compressor already made.
        if (c && f.movie &&
            (!(c->compressor = NewCompressor()) || !(c->sound = NewSoundCompressor(f.sound)))) {
            delete c;
            return nullptr;
        }
        return c;
    }
    return nullptr;
}

// Closing null is harmless, since deleting a null pointer does nothing.
OSErr CloseComponent(ComponentInstance component) {
    delete component;
    return noErr;
}

// The id is handed out from a running count, so it stays valid when other sources are removed and
// their places shift. A scale above 0 is required because the export divides by it. Without a
// property callback the defaults at the point of use apply.
OSErr MovieExportAddDataSource(MovieExportComponent c, OSType trackType, TimeScale scale, LONG* trackID,
                               MovieExportGetPropertyUPP getPropertyProc, MovieExportGetDataUPP getDataProc,
                               void* refCon) {
    if (!c || !c->format || !trackID || !getDataProc || scale <= 0)
        return paramErr;
    *trackID = c->nextId++;
    c->sources.push_back({*trackID, trackType, scale, getPropertyProc, getDataProc, refCon});
    return noErr;
}

// Erasing moves the later sources down, so pointers from FirstSource do not survive it. An id that
// is not there gives paramErr.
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

// A cancelled dialog is no error: it comes back as noErr with *canceled set. File types that are
// not movies have nothing to ask and succeed at once.
OSErr MovieExportDoUserDialog(MovieExportComponent c, Movie, Track, TimeValue, TimeValue, bool* canceled) {
    if (!c || !c->format)
        return paramErr;
    if (canceled)
        *canceled = false;
    // The movie types ask for the compression of their pictures and sound.
    if (c->format->movie) {
        // holdsPcm tells the dialog whether uncompressed sound may be offered, which the file type
        // decides.
        const OSErr e = RequestCompressionSettings(c, c->format->holdsPcm);
        if (e == scUserCancelled && canceled)
            *canceled = true;
        return e == scUserCancelled ? OSErr(noErr) : e;
    }
    return noErr;
}

// The caller gets a new handle. For a movie type it comes from the compression settings; for the
// others it holds the bytes last set, and is of size zero when there were none.
OSErr MovieExportGetSettingsAsAtomContainer(MovieExportComponent c, QTAtomContainer* settings) {
    if (!c || !c->format || !settings)
        return paramErr;
    if (c->format->movie)
        return SCGetSettingsAsAtomContainer(c, settings);
    *settings = NewHandle(LONG(c->settings.size()));
    if (!*settings)
        return memFullErr;
    if (!c->settings.empty())
        memcpy(**settings, c->settings.data(), c->settings.size());
    return noErr;
}

OSErr MovieExportSetSettingsFromAtomContainer(MovieExportComponent c, QTAtomContainer settings) {
    if (!c || !c->format || !settings)
        return paramErr;
    if (c->format->movie)
        return SCSetSettingsFromAtomContainer(c, settings);
    // A copy, so the caller keeps its handle. The bytes are not interpreted here.
    c->settings.assign(*settings, *settings + GetHandleSize(settings));
    return noErr;
}

namespace {

// Asks the source for one property. T must have the width the source writes for that type, since
// the callback gets a bare address. The fallback stands when there is no callback, and is put back
// when the callback fails, in case it had already written something.
template <typename T> T Property(const DataSource& s, OSType type, T fallback) {
    T value = fallback;
    if (s.property && s.property(s.refCon, s.id, type, &value) != noErr)
        value = fallback;
    return value;
}

// The piece's picture description, when it carries a whole one of some size.
const ImageDescription* PictureDescription(const MovieExportGetDataParams& p) {
    // The result points into the piece's own handle, so it is good only while that handle stays as
    // it is. The size is checked before any field is read.
    const ImageDescription* d = p.desc && GetHandleSize(p.desc) >= LONG(sizeof(ImageDescription))
                                    ? reinterpret_cast<const ImageDescription*>(*p.desc)
                                    : nullptr;
    return d && d->width > 0 && d->height > 0 ? d : nullptr;
}

// The DV writer: pictures scaled to the DV frame of the nearest standard
// (720x480 at 29.97 or 720x576 at 25) and repeated or skipped to its constant
// rate; sound converted to 48 kHz 16-bit stereo and padded with silence so
// the last frames are not lost for want of sound.
class DvWriter {
public:
    // The pointers start out null and the library's free calls accept that, so this works after
    // Open has stopped at any step. The file is closed before the context that holds it is freed.
    ~DvWriter() {
        sws_freeContext(mScale);
        swr_free(&mResample);
        av_frame_free(&mFrame);
        av_packet_free(&mPacket);
        avcodec_free_context(&mEncoder);
        if (mOut) {
            avio_closep(&mOut->pb);
            avformat_free_context(mOut);
        }
    }

    OSErr Open(const std::string& path, const DataSource& video, const DataSource* sound) {
        // Three 32-bit fields laid out as in SCTemporalSettings; the middle one is the frame rate
        // as 16.16 fixed point. A source that does not answer leaves 0, a rate not known.
        int32_t temporal[3] = {0, 0, 0};
        if (video.property)
            video.property(video.refCon, video.id, scTemporalSettingsType, temporal);
        const double rate = double(temporal[1]) / 65536.0;
        const Fixed height = Property<Fixed>(video, movieExportHeight, 0) >> 16;
        // A known rate goes to the nearer standard: 24 is 1 away from 25 but 5.97 from 29.97, so
        // it becomes 25; 30 becomes 29.97. Without a rate the height decides, and anything above
        // 480 lines takes the 576-line standard.
        mPal = rate > 0 ? std::fabs(rate - 25) < std::fabs(rate - 29.97) : height > 480;
        mRate = mPal ? AVRational{25, 1} : AVRational{30000, 1001};
        if (sound) {
            mChannels = Property<int16_t>(*sound, scSoundChannelCountType, 2);
            mBits = Property<int16_t>(*sound, scSoundSampleSizeType, 16);
            // The rate is unsigned 16.16: 44100 << 16 is 2890137600, more than a signed 32-bit
            // value can hold.
            mSoundRate =
                int(Property<UnsignedFixed>(*sound, scSoundSampleRateType, UnsignedFixed(44100) << 16) >> 16);
            if (mChannels < 1 || mChannels > 8 || (mBits != 8 && mBits != 16) || mSoundRate < 1)
                return paramErr;
        }
        if (avformat_alloc_output_context2(&mOut, nullptr, "dv", nullptr) < 0 || !mOut)
            return cantCreateSingleForkFile;
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
        mEncoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        mFrame = av_frame_alloc();
        mPacket = av_packet_alloc();
        if (!mEncoder || !mFrame || !mPacket)
            return memFullErr;
        mEncoder->width = 720;
        mEncoder->height = mPal ? 576 : 480;
        mEncoder->pix_fmt = mPal ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;
        // One tick is one DV frame, so a frame's number can serve as its time stamp.
        mEncoder->time_base = av_inv_q(mRate);
        mEncoder->framerate = mRate;
        // Pixels are not square. 720 * 16 / 15 = 768 against 576 lines and 720 * 8 / 9 = 640
        // against 480 both make a 4:3 picture.
        mEncoder->sample_aspect_ratio = mPal ? AVRational{16, 15} : AVRational{8, 9};
        if (avcodec_open2(mEncoder, codec, nullptr) < 0)
            return cantCreateSingleForkFile;
        // Format and size must be set before the buffer is asked for, as they determine how much
        // is allocated. This one frame is reused for the whole export.
        mFrame->format = mEncoder->pix_fmt;
        mFrame->width = mEncoder->width;
        mFrame->height = mEncoder->height;
        if (av_frame_get_buffer(mFrame, 0) < 0)
            return memFullErr;
        mVideo = avformat_new_stream(mOut, nullptr);
        if (!mVideo || avcodec_parameters_from_context(mVideo->codecpar, mEncoder) < 0)
            return memFullErr;
        mVideo->time_base = mEncoder->time_base;
        mVideo->avg_frame_rate = mRate;
        if (sound) {
            mSound = avformat_new_stream(mOut, nullptr);
            if (!mSound)
                return memFullErr;
            AVCodecParameters* a = mSound->codecpar;
            a->codec_type = AVMEDIA_TYPE_AUDIO;
            a->codec_id = AV_CODEC_ID_PCM_S16LE;
            a->sample_rate = kSoundRate;
            av_channel_layout_default(&a->ch_layout, 2);
            a->bits_per_coded_sample = 16;
            // Two channels of two bytes make 4 bytes a sample frame, or 32 bits, which gives the
            // bit rate on the next line.
            a->block_align = 4;
            a->bit_rate = int64_t(kSoundRate) * 32;
            mSound->time_base = AVRational{1, kSoundRate};
            AVChannelLayout in{}, out{};
            av_channel_layout_default(&in, mChannels);
            av_channel_layout_default(&out, 2);
            // The converter takes copies of the layouts, so the local ones can be released before
            // the result is tested, on success and failure alike.
            const int failed = swr_alloc_set_opts2(&mResample, &out, AV_SAMPLE_FMT_S16, kSoundRate, &in,
                                                   mBits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16,
                                                   mSoundRate, 0, nullptr);
            av_channel_layout_uninit(&in);
            av_channel_layout_uninit(&out);
            if (failed < 0 || swr_init(mResample) < 0)
                return paramErr;
        }
        // The "file:" prefix keeps a colon inside the path from being read as the name of a
        // protocol.
        if (avio_open(&mOut->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0)
            return cantCreateSingleForkFile;
        if (avformat_write_header(mOut, nullptr) < 0)
            return cantCreateSingleForkFile;
        // Finish writes a trailer only if this is set, as the muxer must not get one without a
        // header.
        mHeaderWritten = true;
        return noErr;
    }

    // A picture shown until `end` seconds: it fills every DV frame that
    // starts before then.
    OSErr AddPicture(const MovieExportGetDataParams& p, double end) {
        const ImageDescription* d = PictureDescription(p);
        if (!d)
            return paramErr;
        const AVPixelFormat format = d->depth == 32   ? AV_PIX_FMT_BGRA
                                     : d->depth == 24 ? AV_PIX_FMT_BGR24
                                     : d->depth == 16 ? AV_PIX_FMT_RGB555LE
                                                      : AV_PIX_FMT_NONE;
        const int bytes = d->depth / 8;
        // Rows are taken as packed, with no padding: 720 pixels of 24 bits are 2160 bytes. The
        // 64-bit type keeps the product with the height from overflowing.
        const int64_t rowBytes = int64_t(d->width) * bytes;
        if (format == AV_PIX_FMT_NONE || p.dataSize < rowBytes * d->height)
            return paramErr;
        // The number of DV frames due by `end`, rounded to the nearest. At 25 frames a second 0.1
        // s is 2.5 and gives 3. If that many have been sent already, the picture is too short to
        // be seen at this rate and is skipped.
        const int64_t frames =
            av_rescale_q(std::llround(end * 1e6), AVRational{1, 1000000}, mEncoder->time_base);
        if (frames <= mFrames)
            return noErr;
        // Keeps the scaler while size and format stay the same and replaces it when they change,
        // so pictures of one source may differ in size.
        mScale = sws_getCachedContext(mScale, d->width, d->height, format, mEncoder->width, mEncoder->height,
                                      mEncoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        // The encoder may still hold the buffer of the previous picture; this gives the frame one
        // of its own before it is overwritten.
        if (!mScale || av_frame_make_writable(mFrame) < 0)
            return memFullErr;
        const uint8_t* planes[4] = {reinterpret_cast<const uint8_t*>(p.dataPtr), nullptr, nullptr, nullptr};
        const int strides[4] = {int(rowBytes), 0, 0, 0};
        sws_scale(mScale, planes, strides, 0, d->height, mFrame->data, mFrame->linesize);
        // The same picture is sent once for each frame due. With 20 sent and 25 due, it goes out
        // five times as frames 20 to 24, so the numbers run on without a gap.
        for (; mFrames < frames; ++mFrames) {
            mFrame->pts = mFrames;
            if (avcodec_send_frame(mEncoder, mFrame) < 0)
                return cantCreateSingleForkFile;
            const OSErr e = Drain();
            if (e != noErr)
                return e;
        }
        return noErr;
    }

    OSErr AddSound(const MovieExportGetDataParams& p) {
        const int frameBytes = mChannels * mBits / 8;
        // Rounds down to whole sample frames: 4098 bytes of 16-bit stereo are 1024 frames, and the
        // last 2 bytes are ignored. A piece with less than one frame is no error.
        const int count = p.dataSize / frameBytes;
        if (count <= 0)
            return noErr;
        // Sound without a full description counts as little-endian; 'twos' is the one format read
        // as big-endian.
        bool littleEndian = true;
        if (p.desc && GetHandleSize(p.desc) >= LONG(sizeof(SoundDescription)))
            littleEndian =
                reinterpret_cast<SoundDescription*>(*p.desc)->dataFormat != FourCC('t', 'w', 'o', 's');
        // Worked on as a copy, because swapping in place would change memory that belongs to the
        // source.
        mIn.assign(reinterpret_cast<uint8_t*>(p.dataPtr),
                   reinterpret_cast<uint8_t*>(p.dataPtr) + size_t(count) * frameBytes);
        if (mBits == 16 && !littleEndian)
            for (size_t k = 0; k + 1 < mIn.size(); k += 2)
                std::swap(mIn[k], mIn[k + 1]);
        return Resample(mIn.data(), count);
    }

    // Flushes the encoder and the resampler and pads the sound to the last frame.
    OSErr Finish() {
        // The order matters. The encoder gives up its last packets first, then the resampler its
        // tail, then silence is added, and only then may Write send frames without waiting for
        // sound. A failure skips the later steps except the trailer.
        OSErr result = noErr;
        if (mEncoder && avcodec_send_frame(mEncoder, nullptr) >= 0)
            result = Drain();
        if (mResample && result == noErr)
            result = Resample(nullptr, 0);
        if (mSound && result == noErr) {
            // The length of all the pictures in 48 kHz sample frames, plus one: 25 frames at 25 a
            // second need 48001. The sound still waiting is stretched to that many with zeros.
            // This can be more than is due, but Write takes just what its frames need.
            const int64_t need = av_rescale_q(mFrames, mEncoder->time_base, AVRational{1, kSoundRate}) + 1;
            if (int64_t(mSamples.size() / 2) < need)
                mSamples.resize(size_t(need) * 2, 0);
        }
        if (result == noErr)
            result = Write(true);
        // The trailer goes out even after an error once there is a header, and its own failure
        // does not replace an earlier one.
        if (mHeaderWritten && av_write_trailer(mOut) < 0 && result == noErr)
            result = cantCreateSingleForkFile;
        mHeaderWritten = false;
        return result;
    }

    // Source sound frames that last one DV frame.
    LONG SoundPerFrame() const {
        // Used as the size of a sound request. At 44100 this is 1764 for 25 frames a second and
        // 1471 (1471.47 rounded) for 29.97. At least 1, because a request of 0 means no limit.
        return LONG(std::max<int64_t>(1, av_rescale_q(mSoundRate, av_inv_q(mRate), AVRational{1, 1})));
    }

private:
    static constexpr int kSoundRate = 48000;

    // Appends converted sound to mSamples and lets Write see whether a frame can go. Null data
    // with a count of 0 makes the converter give up the samples it held back.
    OSErr Resample(const uint8_t* data, int count) {
        // An upper bound. The vector grows to it, times two for stereo, and is cut back below to
        // what was really made.
        const int room = swr_get_out_samples(mResample, count);
        if (room < 0)
            return paramErr;
        const size_t at = mSamples.size();
        mSamples.resize(at + size_t(room) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(mSamples.data() + at);
        const uint8_t* in = data;
        const int made = swr_convert(mResample, &out, room, data ? &in : nullptr, count);
        if (made < 0)
            return paramErr;
        mSamples.resize(at + size_t(made) * 2);
        return Write(false);
    }

    OSErr Drain() {
        for (;;) {
            // EAGAIN means the encoder wants another picture, end of file that it has been
            // flushed. Either way the packets gathered so far are offered to Write.
            const int r = avcodec_receive_packet(mEncoder, mPacket);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return Write(false);
            if (r < 0)
                return cantCreateSingleForkFile;
            // mPacket is reused for the next packet, so the one that has to wait gets a reference
            // of its own.
            AVPacket* copy = av_packet_clone(mPacket);
            av_packet_unref(mPacket);
            if (!copy)
                return memFullErr;
            mPending.push_back(copy);
        }
    }

    // Each DV frame goes out once the sound up to its end is at hand, the
    // sound first, so the muxer always finds both.
    OSErr Write(bool last) {
        while (!mPending.empty()) {
            AVPacket* v = mPending.front();
            const int64_t frame = v->pts;
            // Where the frame ends in 48 kHz sample frames, counted from the start so that
            // rounding does not add up. At 29.97 frame 0 ends at 1602 and frame 1 at 3203, so they
            // take 1602 and 1601.
            const int64_t upTo = av_rescale_q(frame + 1, mEncoder->time_base, AVRational{1, kSoundRate});
            if (mSound) {
                const int64_t have = mSoundWritten + int64_t(mSamples.size() / 2);
                // Not enough sound yet: the frame stays queued until more arrives or until Finish
                // says that none will.
                if (have < upTo && !last)
                    return noErr;
                // Can be short of the frame's share on the last call, when the sound has run out,
                // and zero or less when the sound is already past this frame.
                const int64_t n = std::min<int64_t>(upTo - mSoundWritten, int64_t(mSamples.size() / 2));
                if (n > 0) {
                    if (av_new_packet(mPacket, int(n * 4)) < 0)
                        return memFullErr;
                    // n counts stereo frames: 4 bytes each in the packet, two values each in
                    // mSamples. The front of mSamples is the sample at mSoundWritten, so erasing
                    // and counting up must go together.
                    memcpy(mPacket->data, mSamples.data(), size_t(n) * 4);
                    mSamples.erase(mSamples.begin(), mSamples.begin() + n * 2);
                    mPacket->stream_index = mSound->index;
                    mPacket->pts = mPacket->dts = mSoundWritten;
                    mPacket->duration = n;
                    mSoundWritten += n;
                    const int r = av_write_frame(mOut, mPacket);
                    av_packet_unref(mPacket);
                    if (r < 0)
                        return cantCreateSingleForkFile;
                }
            }
            // Taken off the queue before it is written and freed, so that an error does not leave
            // a dead pointer there.
            mPending.erase(mPending.begin());
            v->stream_index = mVideo->index;
            av_packet_rescale_ts(v, mEncoder->time_base, mVideo->time_base);
            const int r = av_write_frame(mOut, v);
            av_packet_free(&v);
            if (r < 0)
                return cantCreateSingleForkFile;
        }
        // Sound beyond the pictures waits; a long stretch of it is kept bounded.
        const size_t keep = size_t(kSoundRate) * 2 * 10;
        // The bound is 48000 * 2 * 10 = 960000 values, ten seconds. What exceeds it is dropped
        // from the front, the oldest first, and mSoundWritten moves on by the same time so that
        // the rest keeps its place. An even number is dropped so that left and right do not change
        // sides.
        if (mSamples.size() > keep && mPending.empty() && !last) {
            const size_t drop = mSamples.size() - keep;
            mSamples.erase(mSamples.begin(), mSamples.begin() + LONG(drop - drop % 2));
            mSoundWritten += int64_t((drop - drop % 2) / 2);
        }
        return noErr;
    }

    AVFormatContext* mOut = nullptr;
    AVCodecContext* mEncoder = nullptr;
    AVStream* mVideo = nullptr;
    AVStream* mSound = nullptr;
    AVFrame* mFrame = nullptr;
    AVPacket* mPacket = nullptr;
    SwsContext* mScale = nullptr;
    SwrContext* mResample = nullptr;
    bool mPal = false, mHeaderWritten = false;
    // The DV frame rate; Open sets it together with mPal, and the encoder's time base is its
    // inverse.
    AVRational mRate{30000, 1001};
    int mChannels = 2, mBits = 16, mSoundRate = 44100;
    int64_t mFrames = 0;       // DV frames sent to the encoder
    int64_t mSoundWritten = 0; // 48 kHz sample frames handed to the muxer
    // 48 kHz interleaved stereo not yet written, starting at the time mSoundWritten.
    std::vector<int16_t> mSamples;
    std::vector<uint8_t> mIn;
    // Encoded frames in order, waiting for sound that reaches their end.
    std::vector<AVPacket*> mPending;
};

// The first source of that media type, or none.
const DataSource* FirstSource(MovieExportComponent c, OSType type) {
    // The result points into the component's list, and the exporters compare addresses to
    // recognise a source. Sources must therefore not be added or removed while an export runs.
    for (const DataSource& s : c->sources)
        if (s.type == type)
            return &s;
    return nullptr;
}

// Pulls every source to its end and hands each piece to take(source,
// piece, seconds reached), until take fails. The source furthest behind
// goes next, sound soundCount samples at a time (0: as much as it gives): a
// producer that paces its tracks against each other never waits on a pull
// of the other track. A source's end is no failure; its error is.
template <class Take>
OSErr PullSources(MovieExportComponent c, const DataSource* sound, LONG soundCount, Take take) {
    const size_t count = c->sources.size();
    // done, times and the component's sources share one index, and the count is taken once, so a
    // callback must not change the list.
    std::vector<bool> done(count, false);
    std::vector<TimeValue> times(count, 0);
    size_t open = count;
    OSErr result = noErr;
    while (result == noErr && open > 0) {
        size_t i = count;
        // Compares in seconds, because each source has its own scale: 300 at scale 600 and 22050
        // at scale 44100 are both 0.5. On a tie the source added first goes first.
        for (size_t k = 0; k < count; ++k)
            if (!done[k] && (i == count ||
                             double(times[k]) / c->sources[k].scale < double(times[i]) / c->sources[i].scale))
                i = k;
        const DataSource& s = c->sources[i];
        // Zeroed, so fields the source leaves alone read as 0 or null; the checks below and in the
        // writers count on that.
        MovieExportGetDataParams p{};
        p.recordSize = sizeof(p);
        p.trackID = s.id;
        p.sourceTimeScale = s.scale;
        p.requestedTime = times[i];
        if (&s == sound)
            p.requestedSampleCount = soundCount;
        const OSErr e = s.data(s.refCon, &p);
        // A source has ended when it returns eofErr and also when it succeeds without data. It is
        // not asked again; any other error ends the export.
        if (e != noErr || p.dataSize <= 0 || !p.dataPtr) {
            done[i] = true;
            --open;
            if (e != noErr && e != eofErr)
                result = e;
            continue;
        }
        // The next request starts where this piece ended: at time 1000 with 100 samples of
        // duration 1 it is 1100. A duration of 0 counts as 1, and the time moves by at least one
        // unit, so a source that repeats a time cannot hold up the loop for good.
        times[i] = std::max(times[i] + 1,
                            p.actualTime + p.actualSampleCount * std::max<TimeValue>(1, p.durationPerSample));
        result = take(s, p, double(times[i]) / s.scale);
    }
    return result;
}

OSErr ExportDv(MovieExportComponent c, const std::string& path) {
    const DataSource* video = FirstSource(c, VideoMediaType);
    const DataSource* sound = FirstSource(c, SoundMediaType);
    // DV needs pictures; sound is optional, and a null sound source passes through the calls
    // below.
    if (!video)
        return paramErr;
    DvWriter writer;
    OSErr result = writer.Open(path, *video, sound);
    // The request size depends on the frame rate, which Open has just chosen. Pieces of other
    // sources are accepted and dropped.
    if (result == noErr)
        result = PullSources(c, sound, writer.SoundPerFrame(),
                             [&](const DataSource& s, const MovieExportGetDataParams& p, double reached) {
                                 if (&s == video)
                                     return writer.AddPicture(p, reached);
                                 return &s == sound ? writer.AddSound(p) : OSErr(noErr);
                             });
    // Called after a failure too, so that a file already begun gets its trailer. The first error
    // is the one returned.
    const OSErr finished = writer.Finish();
    return result != noErr ? result : finished;
}

// The pictures of a source compressed one by one into a movie track, sound
// beside them in the format chosen. The compression starts from the
// component's settings; what the sources answer for them takes precedence.
class MovieWriterExport {
public:
    MovieWriterExport(MovieExportComponent c) : mComponent(c) {}
    ~MovieWriterExport() {
        // The sequence is ended before its component is closed. mDescription belongs to that
        // component, so it is not disposed of here.
        if (mCompressor) {
            SCCompressSequenceEnd(mCompressor);
            CloseComponent(mCompressor);
        }
        DisposeMovie(mMovie);
        DisposeHandle(mSoundDescription);
        swr_free(&mResample);
        av_frame_free(&mAacFrame);
        av_packet_free(&mAacPacket);
        avcodec_free_context(&mAac);
    }

    // Sets up the tracks there are sources for; either may be null, though ExportMovie makes sure
    // that one is given. Whatever exists when a step fails is left to the destructor.
    OSErr Open(const std::string& path, const DataSource* video, const DataSource* sound) {
        mMovie = NewMovieFileOfType(path, mComponent->format->muxer);
        if (!mMovie)
            return memFullErr;
        if (video) {
            // A compressor for this export alone: what the source asks for below does not alter
            // the settings the user chose in the export component.
            mCompressor = NewCompressionComponent();
            if (!mCompressor)
                return memFullErr;
            QTAtomContainer settings = nullptr;
            SCGetSettingsAsAtomContainer(mComponent, &settings);
            SCSetSettingsFromAtomContainer(mCompressor, settings);
            DisposeHandle(settings);
            SCSpatialSettings spatial;
            SCTemporalSettings temporal;
            SCDataRateSettings rate;
            // Filled in before the source is asked, so a source that answers none of the three, or
            // has no callback, leaves the component's settings standing.
            SCGetInfo(mCompressor, scSpatialSettingsType, &spatial);
            SCGetInfo(mCompressor, scTemporalSettingsType, &temporal);
            SCGetInfo(mCompressor, scDataRateSettingsType, &rate);
            const CodecType own = spatial.codecType;
            if (video->property) {
                video->property(video->refCon, video->id, scSpatialSettingsType, &spatial);
                video->property(video->refCon, video->id, scTemporalSettingsType, &temporal);
                video->property(video->refCon, video->id, scDataRateSettingsType, &rate);
            }
            // A source may answer without naming a codec, for instance to set a quality; the
            // component's codec then stays.
            if (!spatial.codecType)
                spatial.codecType = own;
            if (SCSetInfo(mCompressor, scSpatialSettingsType, &spatial) != noErr)
                return badFormat;
            SCSetInfo(mCompressor, scTemporalSettingsType, &temporal);
            SCSetInfo(mCompressor, scDataRateSettingsType, &rate);
            // Width and height are 16.16 fixed point as the source gives them, 0 if it gives none.
            // The media runs in the source's own time scale, so durations need no conversion.
            mVideoTrack = NewMovieTrack(mMovie, Property<Fixed>(*video, movieExportWidth, 0),
                                        Property<Fixed>(*video, movieExportHeight, 0), 0);
            mVideo =
                mVideoTrack ? NewTrackMedia(mVideoTrack, VideoMediaType, video->scale, nullptr, 0) : nullptr;
            if (!mVideo)
                return GetMoviesError();
        }
        if (sound) {
            mChannels = Property<int16_t>(*sound, scSoundChannelCountType, 2);
            mBits = Property<int16_t>(*sound, scSoundSampleSizeType, 16);
            if (mChannels < 1 || mChannels > 8 || (mBits != 8 && mBits != 16))
                return paramErr;
            OSType format = 0;
            int32_t bitRate = 0;
            // The component's choice serves as the fallback, so the source's answer wins if there
            // is one.
            SCGetInfo(mComponent, scSoundCompressionType, &format);
            SCGetInfo(mComponent, scSoundBitRateType, &bitRate);
            mFormat = Property<OSType>(*sound, scSoundCompressionType, format);
            bitRate = Property<int32_t>(*sound, scSoundBitRateType, bitRate);
            // AAC gets its encoder and description now. Any other format has to be one of the two
            // uncompressed ones, and the file type must be able to hold it.
            if (mFormat == kMPEG4AudioFormat) {
                const OSErr e = OpenAac(sound->scale, bitRate);
                if (e != noErr)
                    return e;
            } else if ((mFormat != k16BitBigEndianFormat && mFormat != k16BitLittleEndianFormat) ||
                       !mComponent->format->holdsPcm) {
                // The MPEG-4 file types hold no uncompressed sound.
                return badFormat;
            }
            mSoundTrack = NewMovieTrack(mMovie, 0, 0, 0x100);
            // The source's scale is taken as its sample rate too: one unit of media time is one
            // sample frame, which AddSound and the encoder's time base rely on.
            mSound =
                mSoundTrack ? NewTrackMedia(mSoundTrack, SoundMediaType, sound->scale, nullptr, 0) : nullptr;
            if (!mSound)
                return GetMoviesError();
        }
        return noErr;
    }

    OSErr AddPicture(const MovieExportGetDataParams& p) {
        const ImageDescription* d = PictureDescription(p);
        if (!d)
            return paramErr;
        const OSType format = d->depth == 32   ? k32BGRAPixelFormat
                              : d->depth == 24 ? k24BGRPixelFormat
                              : d->depth == 16 ? k16LE555PixelFormat
                                               : 0;
        // Rows without padding, as the source delivers them; the same length goes to the pixel map
        // below.
        const LONG rowBytes = LONG(d->width) * (d->depth / 8);
        if (!format || p.dataSize < rowBytes * d->height)
            return paramErr;
        const Rect bounds = {0, 0, d->height, d->width};
        GWorldPtr world = nullptr;
        // Describes the source's own pixels to the compressor, so p.dataPtr has to stay valid
        // until the world is disposed of.
        OSErr e = QTNewGWorldFromPtr(&world, format, &bounds, nullptr, nullptr, 0, p.dataPtr, rowBytes);
        if (e != noErr)
            return e;
        PixMapHandle pixels = GetGWorldPixMap(world);
        // The sequence starts with the first picture, since size and depth are not known earlier.
        // A description that is set means it has started, and later pictures go straight to the
        // frame call.
        if (!mDescription)
            e = SCCompressSequenceBegin(mCompressor, pixels, &bounds, &mDescription);
        Handle data = nullptr;
        LONG size = 0;
        short notSync = 0;
        if (e == noErr)
            e = SCCompressSequenceFrame(mCompressor, pixels, &bounds, &data, &size, &notSync);
        // Disposed of before the result is looked at, so that a failed frame does not leave it
        // behind. data belongs to the compressor and is not freed here.
        DisposeGWorld(world);
        if (e != noErr)
            return e;
        // Only the first picture's time is kept, for Finish to place the track. The pictures after
        // it follow end to end by their durations, each at least 1.
        if (GetMediaSampleCount(mVideo) == 0)
            mVideoStart = p.actualTime;
        return AddMediaSample(mVideo, data, 0, ULONG(size), std::max<TimeValue>(1, p.durationPerSample),
                              reinterpret_cast<SampleDescriptionHandle>(mDescription), 1,
                              notSync ? mediaSampleNotSync : 0, nullptr);
    }

    OSErr AddSound(const MovieExportGetDataParams& p) {
        const LONG frameBytes = mChannels * mBits / 8;
        // Rounds down to whole sample frames; a piece that holds none is passed over without an
        // error.
        const LONG count = p.dataSize / frameBytes;
        if (count <= 0)
            return noErr;
        if (mAac) {
            // The start time is that of the first piece with sound in it. mAacStarted also tells
            // Finish whether there is anything to flush.
            if (!mAacStarted)
                mSoundStart = p.actualTime;
            mAacStarted = true;
            return EncodeAac(reinterpret_cast<const uint8_t*>(p.dataPtr), count, LittleEndian(p));
        }
        // Made from the first piece and then used for all of them, so the format must not change
        // halfway.
        if (!mSoundDescription) {
            mSoundDescription = NewHandleClear(LONG(sizeof(SoundDescription)));
            if (!mSoundDescription)
                return memFullErr;
            SoundDescription* d = reinterpret_cast<SoundDescription*>(*mSoundDescription);
            d->descSize = 36;
            // 8-bit sound arrives offset binary, as 'raw ' holds it.
            d->dataFormat = mBits == 8 ? FourCC('r', 'a', 'w', ' ') : mFormat;
            d->numChannels = int16_t(mChannels);
            d->sampleSize = int16_t(mBits);
            // As 16.16 fixed point; the scale stands for the sample rate here.
            d->sampleRate = UnsignedFixed(p.sourceTimeScale) << 16;
            mSoundStart = p.actualTime;
        }
        // A copy, because the bytes may have to be swapped and the source's memory is not to be
        // changed.
        Handle data = NewHandle(count * frameBytes);
        if (!data)
            return memFullErr;
        memcpy(*data, p.dataPtr, size_t(count * frameBytes));
        // Swaps only if the piece and the track differ in byte order: little-endian sound for a
        // little-endian track stays as it is, for a big-endian one it is turned. Single bytes have
        // no order, so 8-bit sound is left alone.
        if (mBits == 16 && LittleEndian(p) != (mFormat == k16BitLittleEndianFormat))
            for (LONG k = 0; k + 1 < count * frameBytes; k += 2)
                std::swap((*data)[k], (*data)[k + 1]);
        // One sample per frame, each lasting 1 unit. The call has to take the bytes in, as the
        // handle is disposed of right after it.
        const OSErr e = AddMediaSample(mSound, data, 0, ULONG(count * frameBytes), 1, mSoundDescription,
                                       count, 0, nullptr);
        DisposeHandle(data);
        return e;
    }

    OSErr Finish() {
        // Without any sound delivered there is nothing in the encoder to flush, and the sound
        // track stays empty.
        if (mAac && mAacStarted) {
            const OSErr e = EncodeAac(nullptr, 0, true);
            if (e != noErr)
                return e;
        }
        const TimeScale scale = GetMovieTimeScale(mMovie);
        // The start time is converted from the media's scale to the movie's: 1500 at scale 30000
        // is 0.05 s, or 30 at scale 600. A track that starts later than the other so keeps its
        // delay. Media without samples are not inserted.
        if (mVideo && GetMediaSampleCount(mVideo) > 0)
            InsertMediaIntoTrack(mVideoTrack,
                                 TimeValue(av_rescale(mVideoStart, scale, GetMediaTimeScale(mVideo))), 0,
                                 GetMediaDuration(mVideo), fixed1);
        if (mSound && GetMediaSampleCount(mSound) > 0)
            InsertMediaIntoTrack(mSoundTrack,
                                 TimeValue(av_rescale(mSoundStart, scale, GetMediaTimeScale(mSound))), 0,
                                 GetMediaDuration(mSound), fixed1);
        // Comes last, because the file is made from the tracks as they stand at this call.
        return AddMovieResource(mMovie, 0, nullptr, nullptr);
    }

private:
    static bool LittleEndian(const MovieExportGetDataParams& p) {
        // The same rule as for DV: no description, or one too short to read, counts as
        // little-endian.
        return !(p.desc && GetHandleSize(p.desc) >= LONG(sizeof(SoundDescription)) &&
                 reinterpret_cast<SoundDescription*>(*p.desc)->dataFormat == FourCC('t', 'w', 'o', 's'));
    }

    OSErr OpenAac(int rate, int32_t bitRate) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        mAac = codec ? avcodec_alloc_context3(codec) : nullptr;
        mAacFrame = av_frame_alloc();
        mAacPacket = av_packet_alloc();
        if (!mAac || !mAacFrame || !mAacPacket)
            return memFullErr;
        mAac->sample_fmt = AV_SAMPLE_FMT_FLTP;
        mAac->sample_rate = rate;
        av_channel_layout_default(&mAac->ch_layout, mChannels);
        // Without a rate chosen, 64000 bits a second for mono and 128000 for two channels or more.
        mAac->bit_rate = bitRate > 0 ? bitRate : 64000 * std::min(mChannels, 2);
        mAac->time_base = AVRational{1, rate};
        // Must be set before the encoder is opened, or the setup data copied further down would
        // not be made.
        mAac->flags |= AV_CODEC_FLAG_GLOBAL_HEADER; // the description carries the decoder's setup
        if (avcodec_open2(mAac, codec, nullptr) < 0)
            return badFormat;
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, mChannels);
        // Rate and layout are the same on both sides. The converter turns the samples into planar
        // floats and, more to the point, stores them until a whole encoder frame has come
        // together.
        const int failed =
            swr_alloc_set_opts2(&mResample, &layout, AV_SAMPLE_FMT_FLTP, rate, &layout,
                                mBits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16, rate, 0, nullptr);
        av_channel_layout_uninit(&layout);
        if (failed < 0 || swr_init(mResample) < 0)
            return paramErr;
        mAacFrame->format = AV_SAMPLE_FMT_FLTP;
        // The encoder sets its frame size on opening, so the frame can be laid out only now. The
        // buffer is made for a full frame, the largest that EncodeAac asks for.
        mAacFrame->nb_samples = mAac->frame_size;
        mAacFrame->sample_rate = rate;
        av_channel_layout_copy(&mAacFrame->ch_layout, &mAac->ch_layout);
        if (av_frame_get_buffer(mAacFrame, 0) < 0)
            return memFullErr;
        // The sound description with the decoder's setup behind it.
        mSoundDescription = NewHandleClear(LONG(sizeof(SoundDescription)) + mAac->extradata_size);
        if (!mSoundDescription)
            return memFullErr;
        // The setup data lies directly behind the structure and is covered by the handle's size;
        // descSize counts only the 36 bytes of the description itself.
        SoundDescription* d = reinterpret_cast<SoundDescription*>(*mSoundDescription);
        d->descSize = 36;
        d->dataFormat = FourCC('m', 'p', '4', 'a');
        d->numChannels = int16_t(mChannels);
        d->sampleSize = 16;
        d->compressionID = variableCompression;
        d->sampleRate = UnsignedFixed(rate) << 16;
        if (mAac->extradata_size > 0)
            memcpy(*mSoundDescription + sizeof(SoundDescription), mAac->extradata,
                   size_t(mAac->extradata_size));
        return noErr;
    }

    // Sound into whole encoder frames; the last call (no data) pads and drains.
    OSErr EncodeAac(const uint8_t* data, LONG count, bool littleEndian) {
        const uint8_t* in = data;
        // Declared outside the block because `in` may point into it until the converter has taken
        // the samples.
        std::vector<uint8_t> swapped;
        if (data && mBits == 16 && !littleEndian) {
            swapped.assign(data, data + size_t(count) * mChannels * 2);
            for (size_t k = 0; k + 1 < swapped.size(); k += 2)
                std::swap(swapped[k], swapped[k + 1]);
            in = swapped.data();
        }
        // With no room for output the converter only stores what it is given. Null input tells it
        // that the sound is over.
        if (swr_convert(mResample, nullptr, 0, data ? &in : nullptr, data ? count : 0) < 0)
            return paramErr;
        for (;;) {
            // Whole frames only while sound keeps coming. With a frame size of 1024 and 2500
            // samples stored, two frames go out and 452 samples wait; if the last call follows,
            // they go out as a frame of 452.
            const int queued = swr_get_out_samples(mResample, 0);
            if (queued <= 0 || (data && queued < mAac->frame_size))
                break;
            // The encoder may still refer to the previous frame's samples, so they must not be
            // overwritten in place.
            if (av_frame_make_writable(mAacFrame) < 0)
                return memFullErr;
            const int made = swr_convert(mResample, mAacFrame->data, mAac->frame_size, nullptr, 0);
            if (made <= 0)
                break;
            mAacFrame->nb_samples = made;
            // The time stamp is the number of samples sent so far, in units of one sample as the
            // encoder's time base has it.
            mAacFrame->pts = mAacSamples;
            mAacSamples += made;
            if (avcodec_send_frame(mAac, mAacFrame) < 0)
                return codecErr;
            const OSErr e = DrainAac();
            if (e != noErr)
                return e;
        }
        if (data)
            return noErr;
        // A null frame asks for the packets still held. The encoder takes no more sound after
        // this, so a call without data has to be the last.
        if (avcodec_send_frame(mAac, nullptr) < 0)
            return codecErr;
        return DrainAac();
    }

    OSErr DrainAac() {
        for (;;) {
            const int r = avcodec_receive_packet(mAac, mAacPacket);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return noErr;
            if (r < 0)
                return codecErr;
            Handle data = NewHandle(mAacPacket->size);
            OSErr e = data ? noErr : memFullErr;
            if (data) {
                memcpy(*data, mAacPacket->data, size_t(mAacPacket->size));
                // Each packet becomes one media sample. Its duration is in sample frames, which is
                // also the unit of the sound media; a packet without one counts as 1.
                e = AddMediaSample(mSound, data, 0, ULONG(mAacPacket->size),
                                   TimeValue(std::max<int64_t>(1, mAacPacket->duration)), mSoundDescription,
                                   1, 0, nullptr);
                DisposeHandle(data);
            }
            // Released before the error is looked at, so the packet is empty again on both ways
            // out.
            av_packet_unref(mAacPacket);
            if (e != noErr)
                return e;
        }
    }

    MovieExportComponent mComponent;
    Movie mMovie = nullptr;
    ComponentInstance mCompressor = nullptr;
    // Null until the first picture has started the sequence.
    ImageDescriptionHandle mDescription = nullptr; // the compressor's
    Track mVideoTrack = nullptr, mSoundTrack = nullptr;
    Media mVideo = nullptr, mSound = nullptr;
    Handle mSoundDescription = nullptr;
    // In the time scale of the source, which is also that of the media.
    TimeValue mVideoStart = 0, mSoundStart = 0;
    int mChannels = 2, mBits = 16;
    OSType mFormat = 0; // of the sound
    AVCodecContext* mAac = nullptr;
    AVFrame* mAacFrame = nullptr;
    AVPacket* mAacPacket = nullptr;
    SwrContext* mResample = nullptr;
    // Samples per channel sent to the encoder, the time stamp of its next frame.
    int64_t mAacSamples = 0;
    bool mAacStarted = false;
};

OSErr ExportMovie(MovieExportComponent c, const std::string& path) {
    const DataSource* video = FirstSource(c, VideoMediaType);
    const DataSource* sound = FirstSource(c, SoundMediaType);
    // Either kind alone makes a movie; with neither there is nothing to export.
    if (!video && !sound)
        return paramErr;
    MovieWriterExport writer(c);
    OSErr result = writer.Open(path, video, sound);
    // Sound is asked for in tenths of a second: 4410 samples at scale 44100, and at least 1 for
    // very small scales. Without a sound source the 1 is not used, as no source matches the null
    // pointer.
    if (result == noErr)
        result = PullSources(c, sound, sound ? std::max<LONG>(1, sound->scale / 10) : 1,
                             [&](const DataSource& s, const MovieExportGetDataParams& p, double) {
                                 if (&s == video)
                                     return writer.AddPicture(p);
                                 return &s == sound ? writer.AddSound(p) : OSErr(noErr);
                             });
    // Nothing is written for a failed export.
    return result != noErr ? result : writer.Finish();
}
} // namespace

// Runs the export on the calling thread until the sources end or something fails. DV and movies
// have writers of their own; what is left after them is the plain sound file, written directly
// below.
OSErr MovieExportFromProceduresToDataRef(MovieExportComponent c, Handle dataRef, OSType dataRefType) {
    if (!c || !c->format || !dataRef || dataRefType != AliasDataHandlerSubType || GetHandleSize(dataRef) < 2)
        return paramErr;
    // The handle holds the path as bytes. It ends at the first zero or, if there is none, at the
    // end of the handle, so nothing behind the handle is read.
    const std::string path(*dataRef, strnlen(*dataRef, size_t(GetHandleSize(dataRef))));
    if (c->format->fileType == FourCC('d', 'v', 'c', '!'))
        return ExportDv(c, path);
    if (c->format->movie)
        return ExportMovie(c, path);
    const DataSource* sound = FirstSource(c, SoundMediaType);
    // A sound file cannot do without a sound source, whatever other sources there are.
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
    // Big-endian for 16 bits, signed for 8; the samples are brought into this form piece by piece
    // further down.
    st->codecpar->codec_id = bits == 8 ? AV_CODEC_ID_PCM_S8 : AV_CODEC_ID_PCM_S16BE;
    st->codecpar->sample_rate = rate;
    av_channel_layout_default(&st->codecpar->ch_layout, channels);
    st->codecpar->bits_per_coded_sample = bits;
    // 16-bit stereo gives 4 bytes a frame, and at 44100 a bit rate of 1411200.
    st->codecpar->block_align = channels * bits / 8;
    st->codecpar->bit_rate = int64_t(rate) * channels * bits;
    st->time_base = AVRational{1, rate};
    if (avio_open(&out->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0) {
        avformat_free_context(out);
        return cantCreateSingleForkFile;
    }
    // A failure here does not return at once: the steps below are skipped by way of result, and
    // the cleanup at the end still runs.
    const bool headerWritten = avformat_write_header(out, nullptr) >= 0;
    if (!headerWritten)
        result = cantCreateSingleForkFile;

    int64_t written = 0; // sample frames
    AVPacket* packet = av_packet_alloc();
    if (!packet && result == noErr)
        result = memFullErr;
    std::vector<uint8_t> bytes;
    const int frameBytes = channels * bits / 8;
    if (result == noErr)
        result =
            PullSources(c, sound, 0, [&](const DataSource& s, const MovieExportGetDataParams& p, double) {
                // Other sources are pulled like the sound and their pieces are dropped.
                if (&s != sound)
                    return OSErr(noErr);
                // The description says how the bytes are laid out.
                bool littleEndian = true;
                if (p.desc && GetHandleSize(p.desc) >= LONG(sizeof(SoundDescription)))
                    littleEndian = reinterpret_cast<SoundDescription*>(*p.desc)->dataFormat !=
                                   FourCC('t', 'w', 'o', 's');
                // Cuts off an incomplete last frame: of 4099 bytes at 4 a frame, 4096 are used.
                const LONG usable = p.dataSize - p.dataSize % frameBytes;
                bytes.assign(reinterpret_cast<uint8_t*>(p.dataPtr),
                             reinterpret_cast<uint8_t*>(p.dataPtr) + usable);
                // Changes the copy, not the source's buffer. 16-bit sound is swapped unless it
                // came big-endian; for 8 bits flipping the top bit turns offset binary into
                // signed, so silence goes from 0x80 to 0.
                if (bits == 16 && littleEndian)
                    for (size_t k = 0; k + 1 < bytes.size(); k += 2)
                        std::swap(bytes[k], bytes[k + 1]);
                else if (bits == 8)
                    for (uint8_t& b : bytes)
                        b = uint8_t(b ^ 0x80); // 8-bit sound arrives offset binary
                if (av_new_packet(packet, int(bytes.size())) < 0)
                    return OSErr(memFullErr);
                memcpy(packet->data, bytes.data(), bytes.size());
                packet->stream_index = st->index;
                // The time comes from the frames written, not from the piece, so pieces are joined
                // without gaps. It is converted because writing the header may have changed the
                // stream's time base.
                packet->pts = packet->dts = av_rescale_q(written, AVRational{1, rate}, st->time_base);
                packet->duration = LONG(bytes.size()) / frameBytes;
                written += packet->duration;
                const OSErr e = av_write_frame(out, packet) < 0 ? cantCreateSingleForkFile : noErr;
                // av_write_frame leaves the packet with the caller, so it is released here, after
                // a failed write as well.
                av_packet_unref(packet);
                return e;
            });
    av_packet_free(&packet);
    // Also after a failed pull, so that the header's sizes are completed for what was written; an
    // earlier error is the one reported.
    if (headerWritten && av_write_trailer(out) < 0 && result == noErr)
        result = cantCreateSingleForkFile;
    avio_closep(&out->pb);
    avformat_free_context(out);
    return result;
}
