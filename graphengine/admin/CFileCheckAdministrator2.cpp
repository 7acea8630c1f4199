/*
 * Sets up a graph that reads one file into a decoding test output instead of a renderer. The path
 * is handed over when the input filters are created, and the duration is read from the graph.
 */
#include "graphengine/admin/CFileCheckAdministrator2.h"

#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CFileInputFilters2.h"
#include "graphengine/outputs/CDecodingOutputFilters.h"
#include "windowsutils/UFileUtils.h"

CFileCheckAdministrator2::CFileCheckAdministrator2() {}

CFileCheckAdministrator2::CFileCheckAdministrator2(const CFileCheckAdministrator2& other)
    : CDirectShowAdministrator2(other), mFilePath(other.mFilePath) {}

CFileCheckAdministrator2& CFileCheckAdministrator2::operator=(const CFileCheckAdministrator2& other) {
    if (this != &other) {
        CDirectShowAdministrator2::operator=(other);
        mFilePath = other.mFilePath;
    }
    return *this;
}

CFileCheckAdministrator2::~CFileCheckAdministrator2() {}

bool CFileCheckAdministrator2::CreateInputFilters() {
    CFileInputFilters2* input = new CFileInputFilters2(mGraph);
    // Uses the path as it is now, so it must be set before this step.
    input->SetFilePath(mFilePath);
    mInputFilters = input;
    return true;
}

bool CFileCheckAdministrator2::CreateProcessingOutputFilters() {
    mProcessingOutputFilters = new CDecodingTestOutputFilters2(mGraph);
    return true;
}

void CFileCheckAdministrator2::Reset() {
    CDirectShowAdministrator2::Reset();
    // The path goes with the graph, so each file needs its path set again after a Reset.
    mFilePath.Empty();
}

double CFileCheckAdministrator2::GetDuration() {
    double seconds = 0;
    // No graph and an unreadable length both give 0.
    if (!mGraph || !mGraph->GetDuration(seconds))
        return 0;
    return seconds;
}

// Works from the path alone, so it needs no graph, but has no name to give after Reset.
CString CFileCheckAdministrator2::GetVideoName() {
    return UFileUtils::GetFileNameWithoutExtension(mFilePath);
}
