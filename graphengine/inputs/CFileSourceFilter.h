#pragma once

#include "graphengine/chains/CMultiOutputFilter.h"

// The source of a media file: the filter of its class id loads the path, or,
// with no id, the graph picks a source for the path itself.
class CFileSourceFilter : public CSourceFilter {
public:
    CFileSourceFilter(CDirectShowGraph* graph, const char* name);
    ~CFileSourceFilter() override;

    // Makes the filter only when there is none: called again on a live
    // filter it releases it and fails.
    bool Create() override;
    void SetFilePath(const char* path) override { mFilePath = path ? path : ""; }
    const CString& GetFilePath() const { return mFilePath; }

protected:
    CString mFilePath;
};
