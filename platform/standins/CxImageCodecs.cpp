/*
 * Compresses pixel rows into a JPEG or a GIF held in one malloc block, through libjpeg and giflib.
 * Both encoders fetch rows from the top down through Row, whatever their order in memory, and set
 * the caller's pointer and size only on success; the caller then frees the block. JPEG errors come
 * back by longjmp into the encoder, while GIF errors are return codes gathered in one flag.
 */
#include "platform/standins/CxImageCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct JpegError {
    // Must stay the first member: JpegErrorExit casts libjpeg's pointer to it back to the whole
    // JpegError to reach jump.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegSilence(j_common_ptr, int) {}
void JpegNoOutput(j_common_ptr) {}

struct GifSink {
    uint8_t* data;
    size_t size, allocated;
    bool failed;
};

int GifWrite(GifFileType* gif, const GifByteType* bytes, int count) {
    GifSink* sink = static_cast<GifSink*>(gif->UserData);
    if (sink->size + count > sink->allocated) {
        // Doubles until the bytes fit: 4000 held of 4096 and 200 more to write gives 8192.
        size_t grown = sink->allocated ? sink->allocated * 2 : 4096;
        while (grown < sink->size + count)
            grown *= 2;
        uint8_t* data = static_cast<uint8_t*>(realloc(sink->data, grown));
        // A failed realloc leaves the old block alive, so the sink keeps it and CxEncodeGif frees
        // it. The short count tells giflib that the write failed.
        if (!data) {
            sink->failed = true;
            return 0;
        }
        sink->data = data;
        sink->allocated = grown;
    }
    memcpy(sink->data + sink->size, bytes, count);
    sink->size += count;
    return count;
}

// With 480 bottom-up rows, y 0 is row 479 in memory.
const uint8_t* Row(const uint8_t* bits, unsigned height, size_t stride, bool bottomUp, unsigned y) {
    return bits + (bottomUp ? height - 1 - y : y) * stride;
}

} // namespace

bool CxEncodeJpeg(const uint8_t* bits, unsigned width, unsigned height, size_t stride, bool bottomUp,
                  int quality, uint8_t** out, size_t* size) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegSilence;
    error.manager.output_message = JpegNoOutput;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    // Must be set before jpeg_set_defaults, which derives the file's colour space from it.
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(Row(bits, height, stride, bottomUp, info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last bytes and settles buffer and length, so they are read only after this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    *out = buffer;
    *size = length;
    return true;
}

bool CxEncodeGif(const uint8_t* bits, unsigned width, unsigned height, size_t stride, bool bottomUp,
                 const CxGifColor* palette, int colors, uint8_t** out, size_t* size) {
    std::vector<GifColorType> table(colors);
    for (int i = 0; i < colors; ++i) {
        table[i].Red = palette[i].red;
        table[i].Green = palette[i].green;
        table[i].Blue = palette[i].blue;
    }
    GifSink sink = {nullptr, 0, 0, false};
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, GifWrite, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(colors, table.data());
    bool ok = map != nullptr;
    ok = ok && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(width);
    for (unsigned y = 0; ok && y < height; ++y) {
        // EGifPutLine takes a writable line, so the caller's const row is copied first.
        memcpy(line.data(), Row(bits, height, stride, bottomUp, y), width);
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    // Closing writes the trailer and releases gif, so it stands first in the expression and runs
    // after an earlier failure too.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok && !sink.failed;
    GifFreeMapObject(map);
    if (!ok) {
        free(sink.data);
        return false;
    }
    *out = sink.data;
    *size = sink.size;
    return true;
}
