/*
 * Decodes a JPEG or GIF held in memory into a ProbedImage, with RGB rows from the top down. The
 * JPEG path uses libjpeg and leaves on any library error through a long jump; the GIF path feeds
 * giflib from memory through a read callback and turns colour indices into RGB. Both return false
 * on failure, and the image may then be partly filled, so callers should look at it only after
 * true.
 */
#include "commonfilters/bases/tests/ImageProbe.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

// manager has to stay the first member: libjpeg hands back a pointer to it, and the error handler
// casts that to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so control jumps back into ProbeJpeg.
void JpegErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegNoOutput(j_common_ptr) {}

struct GifSource {
    const uint8_t* data;
    size_t size, position;
};

int GifRead(GifFileType* gif, GifByteType* bytes, int count) {
    GifSource* source = static_cast<GifSource*>(gif->UserData);
    // Copies what is left when giflib asks for more: with 10 bytes remaining and 16 wanted, it
    // returns 10, and 0 after that. The short count tells giflib that the data has ended.
    const size_t left = source->size - source->position;
    const size_t n = size_t(count) < left ? size_t(count) : left;
    memcpy(bytes, source->data + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

} // namespace

bool ProbeJpeg(const uint8_t* data, size_t size, ProbedImage& image) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegNoOutput;
    // Set before the first call that can fail, so that an error in any later step lands here and
    // frees the decoder.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<uint8_t*>(data), size);
    jpeg_read_header(&info, TRUE);
    image.width = info.image_width;
    image.height = info.image_height;
    image.components = info.num_components;
    image.baseline = !info.progressive_mode && !info.arith_code;
    // Must stand between reading the header, which sets a default output colour space, and
    // starting the decoder, which uses the choice.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.rgb.assign(size_t(image.width) * image.height * 3, 0);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the target row is worked out anew each
        // time round.
        JSAMPROW row = &image.rgb[size_t(info.output_scanline) * image.width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool ProbeGif(const uint8_t* data, size_t size, ProbedImage& image) {
    GifSource source = {data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifRead, &error);
    if (!gif)
        return false;
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap;
    if (ok) {
        image.width = gif->SWidth;
        image.height = gif->SHeight;
        image.colorTableSize = gif->SColorMap->ColorCount;
        const SavedImage& frame = gif->SavedImages[0];
        image.rgb.assign(size_t(image.width) * image.height * 3, 0);
        for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
            // The remainder keeps the index inside the table: with 16 entries, index 17 reads
            // entry 1.
            const GifColorType& c = gif->SColorMap->Colors[frame.RasterBits[i] % image.colorTableSize];
            image.rgb[3 * i] = c.Red;
            image.rgb[3 * i + 1] = c.Green;
            image.rgb[3 * i + 2] = c.Blue;
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}
