/*
 * Wraps the filters that end a graph by writing a file. The shared path is
 * CMediaFileWriter::Create: create the filter, get its file sink, give it the path, then call the
 * virtual ConfigureFilter. Derived writers mostly differ in the class id their constructors set,
 * and some add a step around Create. The path must be set before Create, since that is when the
 * sink receives it.
 */
#include "graphengine/chains/CFileWriters.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UFileUtils.h"

#include <uuids.h>

#include <vector>

namespace {

const GUID kPlatformFileWriter = {
    0x8596E5F0, 0x0DA5, 0x11D0, {0xBD, 0x21, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
const GUID kImageWriter = {0x0ED94708, 0xEE06, 0x426B, {0xB7, 0x30, 0x25, 0x69, 0x8E, 0xEF, 0x3C, 0x82}};
const GUID kMpeg1Export = {0x8F3AB018, 0xFD82, 0x43AC, {0xAB, 0x53, 0x4B, 0x81, 0x7B, 0x67, 0x1B, 0x43}};

// The pin is allocated here and belongs to the caller; CffWriter deletes its two in its
// destructor.
CFilterPin* NamedInput(CDirectShowFilter* owner, const char* name, const GUID& major) {
    CFilterPin* pin = new CFilterPin(owner, name, true);
    pin->SetMediaType(major, GUID_NULL);
    pin->SearchTag(name, true);
    return pin;
}

} // namespace

CMediaFileWriter::CMediaFileWriter(CDirectShowGraph* graph, const char* name)
    : COutputFilter(graph, name), mFileSink(nullptr) {
    // Derived constructors run after this one and replace the id and flags where they need others.
    mId = CLSID_SelvaneFileWriter;
    mOwnComponent = true;
}

CMediaFileWriter::~CMediaFileWriter() { Release(); }

bool CMediaFileWriter::CreateFileSink() {
    if (!CDirectShowFilter::Create())
        return false;
    // The sink is kept between calls, so a repeated Create sends the path again through the same
    // interface.
    if (!mFileSink)
        mFileSink = QueryFilterInterface<IFileSinkFilter>(mFilter, IID_IFileSinkFilter);
    if (!mFileSink)
        return false;
    // A length of -1 makes the count include the final zero: "out.avi" has 7 characters and gives
    // 8. If the count fails with 0, the vector still holds one zero, so its data is never a null
    // pointer.
    int size = MultiByteToWideChar(CP_ACP, 0, mFilePath, -1, nullptr, 0);
    std::vector<WCHAR> path(size > 0 ? size : 1, 0);
    MultiByteToWideChar(CP_ACP, 0, mFilePath, -1, path.data(), int(path.size()));
    return SUCCEEDED(mFileSink->SetFileName(path.data(), nullptr));
}

bool CMediaFileWriter::Create() { return CreateFileSink() && ConfigureFilter(); }

void CMediaFileWriter::Release() {
    // The sink is an interface of the filter, so its reference is given up before the base class
    // lets go of the filter.
    ReleaseFilterInterface(mFileSink);
    COutputFilter::Release();
}

CStandardFileWriter::CStandardFileWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name) {
    mId = kPlatformFileWriter;
    mOwnComponent = false;
    mStandardComponent = true;
}

bool CStandardFileWriter::Create() {
    // The old file is deleted only while no filter exists, so calling Create again does not delete
    // what a live filter is writing.
    if (!mFilter && !mFilePath.IsEmpty())
        UFileUtils::DeleteFileA(mFilePath);
    return CMediaFileWriter::Create();
}

CFlashFileWriter::CFlashFileWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name) {
    mId = kImageWriter;
}

CImageFileWriter::CImageFileWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name) {
    mId = kImageWriter;
    mOwnComponent = false;
}

bool CImageFileWriter::Create() {
    if (!CMediaFileWriter::Create())
        return false;
    UDirectoryUtils::CreateDirectoryIfNotExist(mFilePath);
    return true;
}

// The two bit rates set here are only what the getters report; they reach the filter once a setter
// has raised the matching flag. The id stays empty for the derived writers to fill in.
CffWriter::CffWriter(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name), mVideoPin(NamedInput(this, "Video", MEDIATYPE_Video)),
      mAudioPin(NamedInput(this, "Audio", MEDIATYPE_Audio)), mVideoBitRate(256000), mAudioBitRate(128000),
      mVideoBitRateSet(false), mAudioBitRateSet(false) {
    mId = GUID_NULL;
    mOwnComponent = false;
}

CffWriter::~CffWriter() {
    // Release uses both pins, so it must run before they are deleted. The base destructor later
    // calls its own Release, which does not touch them.
    Release();
    delete mVideoPin;
    delete mAudioPin;
}

void CffWriter::Release() {
    mVideoPin->Release();
    mAudioPin->Release();
    CMediaFileWriter::Release();
}

bool CffWriter::ConfigureFilter() {
    if (!mVideoBitRateSet && !mAudioBitRateSet)
        return true;
    IExportBitRates* rates = QueryFilterInterface<IExportBitRates>(mFilter, IID_IExportBitRates);
    if (!rates)
        return true;
    // Zero stands for a rate left to the filter, and negative rates become zero too. With only the
    // video rate set to 800000, the call is SetBitRates(800000, 0), not the stored audio default
    // of 128000.
    LONG video = mVideoBitRateSet && mVideoBitRate > 0 ? mVideoBitRate : 0;
    LONG audio = mAudioBitRateSet && mAudioBitRate > 0 ? mAudioBitRate : 0;
    bool set = SUCCEEDED(rates->SetBitRates(video, audio));
    rates->Release();
    return set;
}

CffMpeg1Writer::CffMpeg1Writer(CDirectShowGraph* graph, const char* name) : CffWriter(graph, name) {
    mId = kMpeg1Export;
}

CffPspWriter::CffPspWriter(CDirectShowGraph* graph, const char* name) : CffWriter(graph, name) {
    mId = CLSID_SelvanePspExport;
}
