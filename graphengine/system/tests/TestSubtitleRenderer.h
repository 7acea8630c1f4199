#pragma once

// A subtitle renderer of the test's own, served in-process under the class
// id the engine's subtitle wrapper asks for, and a splitter-like source
// with a picture and a subtitle stream to feed it.
#include "graphengine/core/tests/GraphTestKit.h"

// The class ids the subtitle wrapper tries, first and second.
extern const GUID kSubtitleRendererId;
extern const GUID kSubtitleRendererId2;

// Pins "Video" (pictures in), "Input" (subtitles in), "Output" (pictures
// out) under the first id; "XForm In", "Subtitle", "XForm Out" under the
// second, as another make names them. Pictures are I420 320x240.
CTestFilter* MakeTestSubtitleRenderer(const GUID& id);
// Outputs "Video" (I420 320x240) and "Subtitle" (text).
CTestFilter* MakeTestSubtitleSource(const GUID& id);
CMediaType TestSubtitlePictureType();

// The renderer served while it lives.
class CTestSubtitleRenderer {
public:
    explicit CTestSubtitleRenderer(const GUID& id = kSubtitleRendererId)
        : mRegistration(id, [id] { return MakeTestSubtitleRenderer(id); }) {}
    int Created() const { return mRegistration.Created(); }

private:
    CTestClassRegistration mRegistration;
};
