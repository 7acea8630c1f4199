/*
 * Walks the movie's nested boxes and patches bytes in place, so no size or offset changes. Each
 * mdia box is searched by its own ZeroIn call, which patches only after seeing both a video
 * handler and a media header, in either order.
 */
#include "graphengine/inputs/tests/UntimedMovie.h"

namespace {

unsigned long long BigEndian(const std::string& bytes, size_t at, int size) {
    unsigned long long value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

int ZeroIn(std::string& movie, size_t begin, size_t end, bool inMedia) {
    int patched = 0;
    size_t mdhd = std::string::npos;
    bool video = false;
    for (size_t at = begin; at + 8 <= end;) {
        size_t size = static_cast<size_t>(BigEndian(movie, at, 4)), header = 8;
        // A size of 1 means that a 64-bit size follows the type; 0 means that the box runs to the
        // end of its parent.
        if (size == 1 && at + 16 <= end) {
            size = static_cast<size_t>(BigEndian(movie, at + 8, 8));
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // A box smaller than its header or larger than its parent ends the walk, which also keeps
        // the loop moving forward.
        if (size < header || size > end - at)
            break;
        const std::string type = movie.substr(at + 4, 4);
        if (type == "moov" || type == "trak")
            patched += ZeroIn(movie, at + header, at + size, false);
        else if (type == "mdia")
            patched += ZeroIn(movie, at + header, at + size, true);
        else if (inMedia && type == "hdlr" && size >= header + 12)
            video = movie.compare(at + header + 8, 4, "vide") == 0;
        else if (inMedia && type == "mdhd" && size >= header + 24)
            mdhd = at + header;
        at += size;
    }
    if (video && mdhd != std::string::npos) {
        // After version and flags, the creation and change times (4 or 8 bytes each).
        movie.replace(mdhd + 4 + (movie[mdhd] == 1 ? 16 : 8), 4, std::string(4, '\0'));
        ++patched;
    }
    return patched;
}

} // namespace

int ZeroVideoTimeScale(std::string& movie) { return ZeroIn(movie, 0, movie.size(), false); }
