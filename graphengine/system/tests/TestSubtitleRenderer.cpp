#include "graphengine/system/tests/TestSubtitleRenderer.h"

#include "basicutils/video/EColorFormat.h"

#include <uuids.h>

const GUID kSubtitleRendererId = {
    0x93A22E7A, 0x5091, 0x45EF, {0xBA, 0x61, 0x6D, 0xA2, 0x61, 0x56, 0xA5, 0xD0}};
const GUID kSubtitleRendererId2 = {
    0x9852A670, 0xF845, 0x491B, {0x9B, 0xE6, 0xEB, 0xD8, 0x41, 0xB8, 0xA6, 0x13}};

namespace {

CMediaType TextType() {
    CMediaType type;
    type.majortype = MEDIATYPE_Text;
    type.subtype = MEDIASUBTYPE_None;
    return type;
}

} // namespace

CMediaType TestSubtitlePictureType() { return TestVideoType(kColorI420, 320, 240); }

CTestFilter* MakeTestSubtitleRenderer(const GUID& id) {
    // Any id other than the first gets the second set of pin names; the types and the order of the
    // pins are the same for both.
    bool first = id == kSubtitleRendererId;
    CTestFilter* filter = new CTestFilter(id);
    filter->AddPin(first ? L"Video" : L"XForm In", PINDIR_INPUT, L"In")->Offer(TestSubtitlePictureType());
    filter->AddPin(first ? L"Input" : L"Subtitle", PINDIR_INPUT, L"Text")->Offer(TextType());
    filter->AddPin(first ? L"Output" : L"XForm Out", PINDIR_OUTPUT, L"Out")->Offer(TestSubtitlePictureType());
    return filter;
}

CTestFilter* MakeTestSubtitleSource(const GUID& id) {
    CTestFilter* filter = new CTestFilter(id);
    filter->AddPin(L"Video", PINDIR_OUTPUT)->Offer(TestSubtitlePictureType());
    filter->AddPin(L"Subtitle", PINDIR_OUTPUT)->Offer(TextType());
    return filter;
}
