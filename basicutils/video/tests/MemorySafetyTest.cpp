/*
 * Runs the converters and the field remover over buffers that end or begin right at an
 * inaccessible page. Most runs check no pixels: an access outside a buffer ends the program, so
 * reaching the end is the result. RunOne does the work for one pair of formats, first through
 * CAutoVideoConverter and, for a cropped geometry, again through a plain CVideoConverter on the
 * same two buffers. A last test also checks that cropped rows of equal width really get copied.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/CFieldRemover.h"
#include "basicutils/video/UColorSpace.h"
#include "basicutils/video/tests/GuardedBuffer.h"

#include <vector>

// Every pair of formats, numbered-only and unknown values included, over odd
// and tiny sizes, crops, letterboxing and flips, with buffers of exactly the
// documented size between inaccessible pages: a single byte read or written
// outside them ends the test program.

namespace {

// Gives 39 values, which makes 39 * 39 = 1521 pairs. With six geometries, two flips and two
// alignments that comes to 36504 calls of RunOne, so each added value costs noticeable run time.
std::vector<EColorFormat> AllFormats() {
    std::vector<EColorFormat> f;
    for (int c = 100; c <= 107; ++c)
        f.push_back(static_cast<EColorFormat>(c));
    for (int c = 200; c <= 210; ++c)
        f.push_back(static_cast<EColorFormat>(c));
    for (int c : {0,    99,   1000, 2000, 2003, 2012, 2020, 2023, 2030, 2031,
                  2033, 2004, 3000, 3005, 3013, 3024, 3030, 3034, 3035, 3006})
        f.push_back(static_cast<EColorFormat>(c));
    return f;
}

struct TGeometry {
    // Input size, then target size.
    WORD w, h, tw, th;
    WORD inX, inY, inW, inH; // 0 width: the whole picture
    bool letterbox;
};

// The crop is used only where letterbox is false, so of these entries only the 33 x 17 one reaches
// the second converter; its columns 3 to 31 lie inside the picture.
const TGeometry kGeometries[] = {
    {1, 1, 1, 1, 0, 0, 0, 0, false},     {3, 5, 7, 3, 0, 0, 0, 0, false},   {7, 3, 2, 9, 0, 0, 0, 0, false},
    {33, 17, 9, 5, 3, 1, 29, 15, false}, {16, 9, 31, 17, 0, 0, 0, 0, true}, {5, 7, 64, 36, 1, 1, 3, 5, true},
};

void RunOne(EColorFormat in, EColorFormat out, const TGeometry& g, bool flip, CGuardedBuffer::TAlign align) {
    CAutoVideoConverter conv;
    conv.SetInputFormat(in, g.w, g.h);
    conv.SetOutputFormat(out, g.tw, g.th);
    conv.SetInputTopDown(!flip);
    if (g.letterbox) {
        conv.SetInputAspectRatio(16.0 / 9);
        conv.SetOutputAspectRatio(4.0 / 3);
    } else if (g.inW) {
        conv.SetVideoScaling(kVideoScalingStretch);
    }
    CGuardedBuffer src(UColorSpace::GetBufferSize(in, g.w, g.h), align, 0x5A);
    // The size is asked for after both formats are set, since it depends on them.
    CGuardedBuffer dst(conv.GetOutputBufferSize(), align, 0xA5);
    // The result is ignored on purpose: a pair may be refused, as long as neither buffer is
    // overrun.
    conv.Convert(src.Data(), dst.Data(), 0);
    conv.Black();
    conv.BlackAll(dst.Data());
    if (g.inW && !g.letterbox) { // a crop, through the plain converter
        CVideoConverter crop;
        crop.SetInputFormat(in, g.w, g.h);
        crop.SetOutputFormat(out, g.tw, g.th);
        crop.SetInputX(g.inX);
        crop.SetInputY(g.inY);
        crop.SetInputWidth(g.inW);
        crop.SetInputHeight(g.inH);
        crop.SetOutputX(1);
        crop.SetOutputWidth(static_cast<WORD>(g.tw - 1));
        crop.SetInputTopDown(!flip);
        // Tying grey to the flip covers both colour paths without doubling the number of runs.
        crop.SetGreyScale(flip);
        crop.Convert(src.Data(), dst.Data(), 0);
        crop.Black();
    }
}

} // namespace

TEST(MemorySafety, EveryFormatPairStaysInsideItsBuffers) {
    const std::vector<EColorFormat> formats = AllFormats();
    for (const TGeometry& g : kGeometries)
        for (EColorFormat in : formats)
            for (EColorFormat out : formats)
                for (int flip = 0; flip < 2; ++flip)
                    for (auto align : {CGuardedBuffer::kAlignEnd, CGuardedBuffer::kAlignStart})
                        RunOne(in, out, g, flip != 0, align);
    // Getting here is the pass; a stray access would have ended the process earlier.
    SUCCEED();
}

TEST(MemorySafety, FieldRemovalStaysInsideItsBuffer) {
    for (EColorFormat c : AllFormats())
        for (SHORT h : {1, 2, 5, -5})
            for (auto align : {CGuardedBuffer::kAlignEnd, CGuardedBuffer::kAlignStart}) {
                // A negative height stands for the other row order, so the buffer is sized from
                // its magnitude while SetVideoFrame gets the signed value and a matching flag.
                CGuardedBuffer f(UColorSpace::GetBufferSize(c, 7, static_cast<WORD>(h < 0 ? -h : h)), align,
                                 1);
                CFieldRemover fr;
                fr.SetVideoFrame(f.Data(), c, 7, h, h < 0);
                fr.Process();
            }
    SUCCEED();
}

TEST(MemorySafety, CroppedRowCopiesStopAtTheRowEnd) {
    // Equal widths copy whole rows: the padded RGB24 row of a crop that
    // starts at x = 1 would run 3 bytes past the last input row.
    for (EColorFormat c : {kColorRgb24, kColorRgb32, kColorYuy2, kColorRgb555}) {
        CGuardedBuffer src(UColorSpace::GetBufferSize(c, 4, 2), CGuardedBuffer::kAlignEnd, 7);
        CVideoConverter conv;
        conv.SetInputFormat(c, 4, 2);
        // The target stays 4 pixels wide while input and output areas are both 3 wide, so no
        // column is resized and the row copy is chosen.
        conv.SetOutputFormat(c, 4, 2);
        conv.SetInputX(1);
        conv.SetInputWidth(3);
        conv.SetOutputX(0);
        conv.SetOutputWidth(3);
        CGuardedBuffer dst(conv.GetOutputBufferSize(), CGuardedBuffer::kAlignEnd, 0);
        EXPECT_TRUE(conv.Convert(src.Data(), dst.Data(), 0)) << c;
        // The source is filled with 7 and the destination with 0, so this shows that a copy took
        // place.
        EXPECT_EQ(7, dst.Data()[0]) << c;
    }
}
