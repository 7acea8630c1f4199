/*
 * Puts a file's source filter into the graph, either by letting the graph builder choose one for
 * the path or by creating the filter of a set class id and having it load the path. The path and
 * id must be set before Create, and a failed Create ends in Release.
 */
#include "graphengine/inputs/CFileSourceFilter.h"

#include "graphengine/core/CDirectShowGraph.h"

#include <vector>

namespace {

std::vector<WCHAR> Wide(const char* text) {
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> wide(size > 0 ? size : 1, 0);
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
    return wide;
}

} // namespace

CFileSourceFilter::CFileSourceFilter(CDirectShowGraph* graph, const char* name)
    : CSourceFilter(graph, name) {}

// A virtual call in a destructor stops at this class, so subclasses release their own members
// themselves.
CFileSourceFilter::~CFileSourceFilter() { Release(); }

bool CFileSourceFilter::Create() {
    IGraphBuilder* builder = mGraph ? mGraph->GetGraph() : nullptr;
    if (mFilter || !builder) {
        Release();
        return false;
    }
    std::vector<WCHAR> path = Wide(mFilePath);
    if (mId == GUID_NULL) {
        std::vector<WCHAR> name = Wide(mName);
        if (SUCCEEDED(builder->AddSourceFilter(path.data(), name.data(), &mFilter)) && mFilter) {
            CompleteCreate();
            return true;
        }
        // Cleared first so that Release finds no filter to let go.
        mFilter = nullptr;
        Release();
        return false;
    }
    if (!CDirectShowFilter::Create()) {
        Release();
        return false;
    }
    IFileSourceFilter* source = nullptr;
    bool loaded =
        SUCCEEDED(mFilter->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source))) &&
        SUCCEEDED(source->Load(path.data(), nullptr));
    // The interface is only needed for loading. It is null when the query failed, and is given
    // back before the filter itself may be released.
    if (source)
        source->Release();
    if (!loaded)
        Release();
    return loaded;
}
