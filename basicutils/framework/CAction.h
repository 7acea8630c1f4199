#pragma once

#include "basicutils/framework/CPointerList.h"

// A change that can be done, undone and redone.
class CAction {
public:
    CAction() : mDone(false) {}
    CAction(const CAction& other) = default;
    CAction& operator=(const CAction& other) = default;
    virtual ~CAction();

    virtual bool DoSelf() { return false; }
    virtual bool UndoSelf() { return true; }

    // Does the action; once done and when record is true, the current action
    // list (if any) takes it over. Returns whether the action is done.
    bool Do(bool record);
    // Returns true when the action is not done afterwards.
    bool Undo();
    bool IsDone() const { return mDone; }

private:
    bool mDone;
};

// The actions done in one document or window, in order, with the last one
// done as the current action; the list constructed last records new actions.
class CActionList {
public:
    CActionList();
    virtual ~CActionList();

    // Drops the redo tail, appends the action (which the list then owns) and
    // makes it current.
    void AddAction(CAction* action);
    // Deletes every action after the given one (every action for null);
    // nothing when the action is not in the list.
    void ClearAfter(CAction* action);
    // Redo is possible.
    bool CanDo() const;
    bool CanUndo() const { return mCurrent != nullptr; }
    // Redoes the action after the current one.
    void Do();
    void Undo();

    CAction* GetCurrent() const { return mCurrent; }
    int GetActionCount() const { return mActions.GetItemCount(); }
    CAction* GetAction(int index) const { return static_cast<CAction*>(mActions.GetAt(index)); }

    static CActionList* sActionList;

private:
    // Nothing copies an action list; a copy would share its actions.
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    CPointerList mActions;
    CAction* mCurrent;
};
