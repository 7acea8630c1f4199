// Times 720 x 480 frames converted to 480 x 272 I420: the scaler alone
// (stretched) and the whole converter path (letterboxed 16:9), each beside
// libswscale doing the same conversion with nearest-neighbour sampling; the
// source picture is a pattern or the first picture of the clip named on the
// command line (a Unix path), decoded by the ffmpeg program.

#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/UColorSpace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

const int kW = 720, kH = 480, kTW = 480, kTH = 272;
const int kFrames = 200;

struct TInput {
    const char* name;
    EColorFormat color;
    AVPixelFormat sws;
};

// The best of three rounds: the machine may be busy with other work.
template <class F> double FramesPerSecond(F convert) {
    convert(); // warm-up: builds tables and contexts
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i)
            convert();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::max(best, kFrames / s);
    }
    return best;
}

// Plane pointers and strides of a source frame as libswscale takes them.
void SourcePlanes(const TInput& in, BYTE* data, const uint8_t* planes[4], int strides[4]) {
    std::memset(planes, 0, 4 * sizeof(planes[0]));
    std::memset(strides, 0, 4 * sizeof(strides[0]));
    switch (in.color) {
    case kColorYv12: // Y, V, U: handed over as Y, U, V
        planes[0] = data;
        planes[2] = data + kW * kH;
        planes[1] = data + kW * kH * 5 / 4;
        strides[0] = kW;
        strides[1] = strides[2] = kW / 2;
        break;
    case kColorYuy2:
        planes[0] = data;
        strides[0] = 2 * kW;
        break;
    default: { // bottom-up RGB: start at the last row, negative stride
        const int line = UColorSpace::GetLineSize(in.color, kW);
        planes[0] = data + (kH - 1) * line;
        strides[0] = -line;
        break;
    }
    }
}

double SwsFramesPerSecond(const TInput& in, std::vector<BYTE>& src, std::vector<BYTE>& dst, int top,
                          int height) {
    SwsContext* ctx =
        sws_getContext(kW, kH, in.sws, kTW, height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    if (!ctx)
        return 0;
    const uint8_t* planes[4];
    int strides[4];
    SourcePlanes(in, src.data(), planes, strides);
    BYTE* y = dst.data();
    BYTE* u = y + kTW * kTH;
    BYTE* v = u + (kTW / 2) * (kTH / 2);
    uint8_t* out[4] = {y + top * kTW, u + (top / 2) * (kTW / 2), v + (top / 2) * (kTW / 2), nullptr};
    const int outStrides[4] = {kTW, kTW / 2, kTW / 2, 0};
    const double fps = FramesPerSecond([&] {
        if (height != kTH) { // the bars of a letterboxed frame
            std::memset(y, 16, static_cast<size_t>(top) * kTW);
            std::memset(y + (top + height) * kTW, 16, static_cast<size_t>(kTH - top - height) * kTW);
        }
        sws_scale(ctx, planes, strides, 0, kH, out, outStrides);
    });
    sws_freeContext(ctx);
    return fps;
}

// The clip's first picture at 720 x 480 in the input's layout: bottom-up
// RGB rows, YV12 with V before U. False when ffmpeg cannot give it.
bool LoadClipPicture(const char* clip, const TInput& in, std::vector<BYTE>& src) {
    const char* format = in.color == kColorYuy2    ? "yuyv422"
                         : in.color == kColorYv12  ? "yuv420p"
                         : in.color == kColorRgb24 ? "bgr24"
                                                   : "bgra";
    const bool rgb = UColorSpace::IsRgb(in.color);
    std::string command = "ffmpeg -nostdin -v error -i '" + std::string(clip) +
                          "' -frames:v 1 -vf scale=720:480" + (rgb ? ",vflip" : "") + " -pix_fmt " + format +
                          " -f rawvideo - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    const size_t read = std::fread(src.data(), 1, src.size(), pipe);
    pclose(pipe);
    if (read != src.size())
        return false;
    if (in.color == kColorYv12) { // ffmpeg gives U first
        BYTE* u = src.data() + kW * kH;
        std::swap_ranges(u, u + kW * kH / 4, u + kW * kH / 4);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const TInput inputs[] = {
        {"YUY2", kColorYuy2, AV_PIX_FMT_YUYV422},
        {"YV12", kColorYv12, AV_PIX_FMT_YUV420P},
        {"RGB24", kColorRgb24, AV_PIX_FMT_BGR24},
        {"RGB32", kColorRgb32, AV_PIX_FMT_BGRA},
    };
    std::printf("720x480 -> 480x272 I420, best of 3 x %d frames, frames per second\n", kFrames);
    std::printf("%-6s %12s %12s %14s %14s\n", "input", "scaler", "swscale", "letterbox", "swscale+pad");
    for (const TInput& in : inputs) {
        std::vector<BYTE> src(UColorSpace::GetBufferSize(in.color, kW, kH));
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<BYTE>(i * 7 + (i >> 9));
        if (argc > 1 && !LoadClipPicture(argv[1], in, src)) {
            std::printf("the clip %s cannot be read\n", argv[1]);
            return 1;
        }
        std::vector<BYTE> dst(UColorSpace::GetBufferSize(kColorI420, kTW, kTH));
        const bool topDown = !UColorSpace::IsRgb(in.color);

        CVideoConverter stretch;
        stretch.SetInputFormat(in.color, kW, kH);
        stretch.SetInputTopDown(topDown);
        stretch.SetOutputFormat(kColorI420, kTW, kTH);
        const double scaler = FramesPerSecond([&] { stretch.Convert(src.data(), dst.data(), 0); });

        CAutoVideoConverter box;
        box.SetInputFormat(in.color, kW, kH);
        box.SetInputTopDown(topDown);
        box.SetOutputFormat(kColorI420, kTW, kTH);
        box.SetInputAspectRatio(16.0 / 9.0);
        box.SetOutputAspectRatio(static_cast<double>(kTW) / kTH);
        box.Convert(src.data(), dst.data(), 0);
        const int top = box.GetOutputY(), height = box.GetOutputHeight();
        // A new output address every frame, as a filter's samples give it:
        // the bars are painted each time.
        std::vector<BYTE> other(dst.size());
        bool flip = false;
        const double letterbox = FramesPerSecond([&] {
            flip = !flip;
            box.Convert(src.data(), flip ? other.data() : dst.data(), 0);
        });

        const double sws = SwsFramesPerSecond(in, src, dst, 0, kTH);
        const double swsPad = SwsFramesPerSecond(in, src, dst, top, height);
        std::printf("%-6s %12.0f %12.0f %14.0f %14.0f\n", in.name, scaler, sws, letterbox, swsPad);
    }
    return 0;
}
