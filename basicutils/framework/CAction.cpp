/*
 * Runs undoable changes and keeps them as a linear history with one current position. A successful
 * recorded CAction::Do hands the action to the list, which first drops what had been undone. The
 * list's Undo and Do then move the current pointer back and forward.
 */
#include "basicutils/framework/CAction.h"

CActionList* CActionList::sActionList = nullptr;

CAction::~CAction() {}

bool CAction::Do(bool record) {
    if (DoSelf()) {
        if (record && CActionList::sActionList)
            CActionList::sActionList->AddAction(this);
        mDone = true;
    }
    return mDone;
}

bool CAction::Undo() {
    if (UndoSelf())
        mDone = false;
    return !mDone;
}

CActionList::CActionList() : mCurrent(nullptr) { sActionList = this; }

CActionList::~CActionList() {
    sActionList = nullptr;
    mCurrent = nullptr;
    ClearAfter(nullptr);
}

void CActionList::AddAction(CAction* action) {
    ClearAfter(mCurrent);
    mActions.Add(action);
    mCurrent = action;
}

void CActionList::ClearAfter(CAction* action) {
    int first = 0;
    if (action) {
        int index = mActions.GetIndex(action);
        if (index < 0)
            return;
        first = index + 1;
    }
    // Runs from the end so removals leave lower indexes valid. With A, B, C and A current, adding
    // D gives first = 1: C and B go, leaving A, D.
    for (int i = mActions.GetItemCount() - 1; i >= first; --i) {
        CAction* doomed = GetAction(i);
        mActions.RemoveAt(i);
        if (doomed == mCurrent)
            mCurrent = action;
        delete doomed;
    }
}

bool CActionList::CanDo() const {
    if (mCurrent)
        return mActions.GetNext(mCurrent) != nullptr;
    return mActions.GetItemCount() != 0;
}

void CActionList::Do() {
    CAction* next = mCurrent ? static_cast<CAction*>(mActions.GetNext(mCurrent)) : GetAction(0);
    // Must pass false: recording again would make AddAction delete this very action as part of the
    // redo tail.
    if (next && next->Do(false))
        mCurrent = next;
}

void CActionList::Undo() {
    if (mCurrent && mCurrent->Undo())
        mCurrent = static_cast<CAction*>(mActions.GetPrevious(mCurrent));
}
