/*
 * Supplies the defaults for progress reporting: the detail calls ask GetChildAction each time and
 * pass on that child's own text and progress, or null and 0.0 without a child.
 */
#include "basicutils/framework/CProgressAction.h"

#include "basicutils/framework/UStringBuffer.h"

CProgressAction::~CProgressAction() {}

const char* CProgressAction::GetText() { return UStringBuffer::Reserve(1); }

const char* CProgressAction::GetDetailText() {
    CProgressAction* child = GetChildAction();
    return child ? child->GetText() : nullptr;
}

double CProgressAction::GetDetailProgress() {
    CProgressAction* child = GetChildAction();
    return child ? child->GetProgress() : 0.0;
}

const char* CProgressAction::GetDetail(double& progress) {
    progress = GetDetailProgress();
    return GetDetailText();
}
