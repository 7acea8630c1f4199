#pragma once

// An administrator whose job is an empty graph: it runs, pauses, stops and
// ends as a real job's graph does, without filters.
#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/outputs/COutputFilters2.h"

#include <string>
#include <vector>

namespace AdministratorTestKit {

class CEmptyInput : public CInputFilters2 {
public:
    explicit CEmptyInput(CDirectShowGraph* graph) : CInputFilters2(graph) {}
    bool CreateAndConnect() override { return true; }
    int GetVideoPinCount(EOutputType kind) override { return kind == kOutputRender ? 1 : 0; }
};

class CAcceptingStage : public CNilOutputFilters2 {
public:
    explicit CAcceptingStage(CDirectShowGraph* graph) : CNilOutputFilters2(graph) {}
    bool Connect(CInputFilters2*) override { return true; }
};

class CFakeAdministrator : public CDirectShowAdministrator2 {
public:
    // Creation fails when told; the log, when given, hears of the deletion.
    explicit CFakeAdministrator(bool creates = true, std::vector<std::string>* log = nullptr)
        : mCreates(creates), mLog(log) {}
    ~CFakeAdministrator() override {
        Release();
        if (mLog)
            mLog->push_back("deleted");
    }
    bool CreateInputFilters() override {
        if (!mCreates)
            return false;
        mInputFilters = new CEmptyInput(mGraph);
        return true;
    }
    bool CreateRenderOutputFilters() override {
        mRenderOutputFilters = new CAcceptingStage(mGraph);
        return true;
    }
    // The graph reached the end of its streams.
    void End() {
        LONG veto = 0;
        if (mGraph)
            mGraph->Broadcast(CDirectShowGraph::kEndOfStream, &veto, nullptr);
    }

private:
    bool mCreates;
    std::vector<std::string>* mLog;
};

} // namespace AdministratorTestKit
