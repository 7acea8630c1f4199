/*
 * Puts a filter into the wrapper's graph under its ANSI name made wide, and does nothing without a
 * graph or a filter.
 */
#include "graphengine/chains/UFilterWrapperUtils.h"

#include "graphengine/core/CDirectShowGraph.h"

#include <vector>

void AddFilterToGraph(CDirectShowGraph* graph, IBaseFilter* filter, const char* name) {
    IGraphBuilder* builder = graph ? graph->GetGraph() : nullptr;
    if (!builder || !filter)
        return;
    if (!name)
        name = "";
    int size = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    // A failed measurement leaves one zero, an empty name.
    std::vector<WCHAR> wide(size > 0 ? size : 1, 0);
    MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), int(wide.size()));
    builder->AddFilter(filter, wide.data());
}
