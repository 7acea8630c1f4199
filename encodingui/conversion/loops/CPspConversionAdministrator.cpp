/*
 * Adds a thumbnail, a choice of scaling and a check of the finished movie to the general
 * conversion. The base class fills the output chain first and the values set here then go on top,
 * so that order must stay. Writing and checking both take the thumbnail's path from
 * GetThumbnailFilePath, which follows the save file's path.
 */
#include "encodingui/conversion/loops/CPspConversionAdministrator.h"

#include "encodingui/conversion/loops/CMovieResultCheck.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "windowsutils/UFileUtils.h"

CPspConversionAdministrator::CPspConversionAdministrator() {}

CPspConversionAdministrator::CPspConversionAdministrator(const CPspConversionAdministrator& other)
    : CMediaConversionAdministrator2(other) {}

CPspConversionAdministrator&
CPspConversionAdministrator::operator=(const CPspConversionAdministrator& other) {
    CMediaConversionAdministrator2::operator=(other);
    return *this;
}

CPspConversionAdministrator::~CPspConversionAdministrator() {}

bool CPspConversionAdministrator::CreateProcessingOutputFilters() {
    if (!CMediaConversionAdministrator2::CreateProcessingOutputFilters())
        return false;
    CFileOutputFilters2* chain = dynamic_cast<CFileOutputFilters2*>(GetProcessingOutputFilters());
    if (!chain)
        return false;
    chain->SetThumbnailFrameCapture(CSnapshotOutput::kCaptureOneFrame);
    chain->SetThumbnailImageType(CSnapshotOutput::kImageJpeg);
    // The time is worked out from the whole file's length first. If it falls outside the part
    // being converted, the part's own length is used.
    double at = PspCaptureTime(GetMediaFile().GetDuration());
    chain->SetThumbnailCaptureTime(InPart(at) ? at : PspCaptureTime(GetDuration().GetDuration()));
    chain->SetThumbnailResize(true);
    chain->SetThumbnailWidth(kThumbnailWidth);
    chain->SetThumbnailHeight(kThumbnailHeight);
    chain->SetThumbnailFilePath(GetThumbnailFilePath());
    // Replaces the scaling that the base class took from the aspect-ratio settings.
    chain->SetVideoScaling(
        static_cast<TVideoScaling>(PspScaling(mAspectRatio.GetInput(), mAspectRatio.GetOutput())));
    return true;
}

CString CPspConversionAdministrator::GetThumbnailFilePath() {
    return UFileUtils::ReplaceExtension(mSaveFile.GetFilePath(), kThumbnailExtension);
}

CString CPspConversionAdministrator::CheckResult() {
    CMovieResultCheck check;
    check.SetMoviePath(mSaveFile.GetFilePath());
    check.SetThumbnailPath(GetThumbnailFilePath());
    check.SetLength(GetPartLength());
    check.SetWantsVideo(true);
    // A source without a selected sound track must not fail the check for lacking sound.
    check.SetWantsAudio(GetMediaFile().GetSelectedAudio() != nullptr);
    return check.Check();
}

// From 1.33 to 1.78 gives letterbox, from 1.78 to 1.33 pan and scan; equal ratios give letterbox.
CAspectRatioInfo2::TVideoScaling CPspConversionAdministrator::PspScaling(double input, double output) {
    return output >= input ? CAspectRatioInfo2::kLetterbox : CAspectRatioInfo2::kPanAndScan;
}
