#pragma once

#include "basicutils/framework/CPointerList.h"
#include "basicutils/video/CAutoVideoConverter.h"
#include "windowsutils/CBitmapFeeder.h"

// One picture of a slide show: its file, how long it shows and its aspect
// ratio (0: the picture's own width over height).
struct SSlideFile {
    char path[264];
    double duration;
    double aspectRatio;
};
static_assert(sizeof(SSlideFile) == 280, "slide records are 280 bytes");

// Renders the pictures of a slide list one by one into its buffer,
// letterboxed into the output aspect ratio.
class CSlideShowFeeder : public CBitmapFeeder {
public:
    enum { kMaxPath = 260 };

    CSlideShowFeeder();
    ~CSlideShowFeeder() override;

    void Reset();
    void AddFile(const char* path, double duration, double aspectRatio);
    int GetFileCount() const { return mSlides.GetItemCount(); }
    // Null outside the list.
    SSlideFile* GetFile(int index) const;
    void SetAspectRatio(double ratio) { mAspectRatio = ratio; }
    double GetAspectRatio() const { return mAspectRatio; }
    // The sum of the durations before the slide.
    double GetStartTime(int index) const;
    // Loads and converts the slide into the buffer; start and end are its times.
    bool Render(int index, double& start, double& end);

private:
    CPointerList mSlides;
    double mAspectRatio;
    CAutoVideoConverter mConverter;
};
