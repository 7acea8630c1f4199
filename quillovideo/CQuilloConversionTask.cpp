/*
 * Picks the loop a conversion runs and hooks it up. Both CreateLoopSelf overrides hand the batch
 * to a new loop, while CreateLoop attaches the listener to whatever the base returns, so the PSP
 * variant needs no listener code of its own. SetBatch has to come first, because the loop gets the
 * pointer as it stands at creation.
 */
#include "quillovideo/CQuilloConversionTask.h"

#include "encodingui/conversion/loops/CConversionLoop.h"
#include "encodingui/conversion/loops/CPspConversionLoop.h"
#include "mediadata/CConversionBatch.h"

CQuilloConversionTask::CQuilloConversionTask() : mBatch(nullptr), mLoopListener(nullptr) { SetTitle(kTitle); }

CQuilloConversionTask::~CQuilloConversionTask() {}

CString CQuilloConversionTask::GetError() {
    const char* problem = mBatch ? mBatch->Validate() : nullptr;
    return problem ? problem : "";
}

bool CQuilloConversionTask::IsReporting() const {
    // The cast gives null both without a loop and for another loop type; either way the answer is
    // false.
    CConversionLoop* loop = dynamic_cast<CConversionLoop*>(GetLoop());
    return loop && loop->IsReporting();
}

CDxLoop2* CQuilloConversionTask::CreateLoop() {
    CDxLoop2* loop = CDxLoopTask::CreateLoop();
    if (loop && mLoopListener)
        loop->AddListener(mLoopListener);
    return loop;
}

CDxLoop2* CQuilloConversionTask::CreateLoopSelf() {
    CConversionLoop* loop = new CConversionLoop;
    loop->SetBatch(mBatch);
    return loop;
}

CQuilloPspConversionTask::CQuilloPspConversionTask() {}

CQuilloPspConversionTask::~CQuilloPspConversionTask() {}

CDxLoop2* CQuilloPspConversionTask::CreateLoopSelf() {
    CPspConversionLoop* loop = new CPspConversionLoop;
    loop->SetBatch(mBatch);
    return loop;
}
