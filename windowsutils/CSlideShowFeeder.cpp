/*
 * Keeps a list of slide records and renders one at a time: the picture is loaded, then the
 * converter scales it into the feeder's buffer. AddFile only notes the path, so a missing file
 * shows up first in Render, which reads the file again at each call. The bitmap size must be set
 * beforehand.
 */
#include "windowsutils/CSlideShowFeeder.h"

#include "windowsutils/CDcBitmapLoader.h"

#include <cstring>

CSlideShowFeeder::CSlideShowFeeder() : mAspectRatio(4.0 / 3.0) {
    mConverter.SetVideoScaling(kVideoScalingLetterBox);
}

CSlideShowFeeder::~CSlideShowFeeder() { Reset(); }

void CSlideShowFeeder::Reset() {
    // The records are owned here, so pointers from GetFile end with Reset.
    for (int i = mSlides.GetItemCount() - 1; i >= 0; --i)
        delete static_cast<SSlideFile*>(mSlides.GetAt(i));
    mSlides.RemoveAll();
}

void CSlideShowFeeder::AddFile(const char* path, double duration, double aspectRatio) {
    SSlideFile* slide = new SSlideFile;
    std::memset(slide, 0, sizeof *slide);
    lstrcpynA(slide->path, path ? path : "", kMaxPath);
    slide->duration = duration;
    slide->aspectRatio = aspectRatio;
    mSlides.Add(slide);
}

SSlideFile* CSlideShowFeeder::GetFile(int index) const {
    if (index < 0 || index >= mSlides.GetItemCount())
        return nullptr;
    return static_cast<SSlideFile*>(mSlides.GetAt(index));
}

double CSlideShowFeeder::GetStartTime(int index) const {
    double start = 0.0;
    // Durations 5, 3 and 4 give slide 2 the start 8; an index past the end gives the total, 12.
    for (int i = 0; i < index && i < mSlides.GetItemCount(); ++i)
        start += GetFile(i)->duration;
    return start;
}

bool CSlideShowFeeder::Render(int index, double& start, double& end) {
    if (GetBitmapWidth() == 0 || GetBitmapHeight() == 0)
        return false;
    BYTE* buffer = GetBuffer();
    SSlideFile* slide = GetFile(index);
    if (!slide || !buffer)
        return false;
    // The times are set before loading, so they hold even when the picture cannot be read; the
    // earlier exits leave them untouched.
    start = GetStartTime(index);
    end = start + slide->duration;

    CDcBitmapLoader loader;
    if (!loader.Load(slide->path) || loader.GetWidth() == 0 || loader.GetHeight() == 0)
        return false;
    int width = loader.GetWidth();
    int height = loader.GetHeight();
    // The cast keeps the fraction: 800 by 600 gives 1.33, where integer division would give 1.
    mConverter.SetInputAspectRatio(slide->aspectRatio != 0.0 ? slide->aspectRatio
                                                             : static_cast<double>(width) / height);
    mConverter.SetOutputAspectRatio(mAspectRatio);
    mConverter.SetOriginalWidth(static_cast<WORD>(width));
    mConverter.SetOriginalHeight(static_cast<WORD>(height));
    mConverter.SetInputTopDown(false); // the loader's copy stores the bottom row first
    mConverter.SetTargetWidth(GetBitmapWidth());
    mConverter.SetTargetHeight(GetBitmapHeight());
    mConverter.SetInputColor(loader.GetColor());
    mConverter.SetOutputColor(GetColor());
    mConverter.SetOutputTopDown(GetNegativeHeight());
    BYTE* data = loader.GetData();
    if (!data)
        return false;
    return mConverter.Convert(data, buffer, start);
}
