/*
 * Checks how actions are done, undone and recorded in the current action list. Each test action
 * adds a letter to a shared string, so the string shows which actions are in effect and in what
 * order. A counter raised by the destructor shows when the list deletes its actions. Recorded
 * actions are made with new because the list owns them; those on the stack are never recorded.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CAction.h"

#include <memory>
#include <string>

namespace {

// Appends its letter to a shared text when done and removes it when undone.
class Letter : public CAction {
public:
    // The text and the counter are only pointed to, so tests declare them before the list that
    // deletes the letters.
    Letter(char letter, std::string* text, int* deaths = nullptr)
        : mLetter(letter), mText(text), mDeaths(deaths) {}
    ~Letter() override {
        if (mDeaths)
            ++*mDeaths;
    }
    bool DoSelf() override {
        if (failDo)
            return false;
        *mText += mLetter;
        return true;
    }
    bool UndoSelf() override {
        // Succeeds only when its own letter is last, so undoing out of order fails and leaves the
        // text alone.
        if (failUndo || mText->empty() || mText->back() != mLetter)
            return false;
        mText->pop_back();
        return true;
    }
    bool failDo = false;
    bool failUndo = false;

private:
    char mLetter;
    std::string* mText;
    int* mDeaths;
};

} // namespace

TEST(CAction, RecordsIntoTheCurrentListOnlyWhenDone) {
    std::string text;
    // No list exists yet, so Do(true) has nowhere to record and the action may live on the stack.
    Letter alone('x', &text);
    EXPECT_TRUE(alone.Do(true)) << "without a list nothing records it";
    EXPECT_TRUE(alone.IsDone());
    EXPECT_TRUE(alone.Undo());
    EXPECT_FALSE(alone.IsDone());

    CActionList list;
    // Constructing a list makes it the current one.
    EXPECT_EQ(&list, CActionList::sActionList);
    Letter* failing = new Letter('f', &text);
    failing->failDo = true;
    EXPECT_FALSE(failing->Do(true));
    EXPECT_EQ(0, list.GetActionCount());
    // A failed action was not recorded, so it still belongs to the test.
    delete failing;

    Letter* a = new Letter('a', &text);
    EXPECT_TRUE(a->Do(true));
    EXPECT_EQ(1, list.GetActionCount());
    EXPECT_EQ(a, list.GetCurrent());
    Letter unrecorded('u', &text);
    // Do(false) performs the action without handing it to the list, which would otherwise delete a
    // stack object.
    EXPECT_TRUE(unrecorded.Do(false));
    EXPECT_EQ(1, list.GetActionCount());

    // The base cannot do anything and undoes nothing.
    CAction base;
    EXPECT_FALSE(base.Do(true));
    EXPECT_TRUE(base.Undo());
}

TEST(CAction, FailedUndoKeepsTheActionDone) {
    std::string text;
    Letter a('a', &text);
    a.Do(false);
    a.failUndo = true;
    EXPECT_FALSE(a.Undo());
    EXPECT_TRUE(a.IsDone());
}

TEST(CActionList, UndoRedoAndANewActionDropsTheRedoTail) {
    std::string text;
    int deaths = 0;
    // Held by pointer so that the list can be destroyed, and the deletions counted, before the
    // test ends.
    auto list = std::make_unique<CActionList>();
    Letter* a = new Letter('a', &text, &deaths);
    Letter* b = new Letter('b', &text, &deaths);
    Letter* c = new Letter('c', &text, &deaths);
    a->Do(true);
    b->Do(true);
    c->Do(true);
    EXPECT_EQ("abc", text);
    EXPECT_FALSE(list->CanDo());
    // Two undos take back c and then b, leaving a as the current action.
    list->Undo();
    list->Undo();
    EXPECT_EQ("a", text);
    EXPECT_EQ(a, list->GetCurrent());
    EXPECT_TRUE(list->CanDo());
    EXPECT_TRUE(list->CanUndo());

    Letter* d = new Letter('d', &text, &deaths);
    // Recording d after a deletes the undone b and c, which can no longer be redone.
    d->Do(true);
    EXPECT_EQ("ad", text);
    EXPECT_EQ(2, deaths) << "b and c were dropped";
    EXPECT_EQ(2, list->GetActionCount());
    EXPECT_FALSE(list->CanDo());

    list->Undo();
    list->Undo();
    EXPECT_EQ("", text);
    // With everything undone there is no current action, yet both actions stay in the list for
    // redo.
    EXPECT_EQ(nullptr, list->GetCurrent());
    EXPECT_FALSE(list->CanUndo());
    list->Undo(); // nothing done: nothing happens
    EXPECT_TRUE(list->CanDo());
    list->Do(); // redoes the first action
    EXPECT_EQ("a", text);
    EXPECT_EQ(a, list->GetCurrent());
    list->Do();
    list->Do(); // nothing left to redo
    EXPECT_EQ("ad", text);

    list.reset();
    // The two dropped earlier plus a and d, deleted with the list.
    EXPECT_EQ(4, deaths);
    EXPECT_EQ(nullptr, CActionList::sActionList);
}

TEST(CActionList, FailuresLeaveTheCurrentActionInPlace) {
    std::string text;
    CActionList list;
    Letter* a = new Letter('a', &text);
    Letter* b = new Letter('b', &text);
    a->Do(true);
    b->Do(true);
    b->failUndo = true;
    // b refuses to be undone, so the list must not step back to a.
    list.Undo();
    EXPECT_EQ(b, list.GetCurrent());
    b->failUndo = false;
    list.Undo();
    EXPECT_EQ(a, list.GetCurrent());
    b->failDo = true;
    // b is next to redo but fails, so a stays current and the text is unchanged.
    list.Do();
    EXPECT_EQ(a, list.GetCurrent());
    EXPECT_EQ("a", text);
}

TEST(CActionList, ClearAfterKeepsTheActionsUpToTheGivenOne) {
    std::string text;
    int deaths = 0;
    CActionList list;
    Letter* a = new Letter('a', &text, &deaths);
    Letter* b = new Letter('b', &text, &deaths);
    a->Do(true);
    b->Do(true);
    Letter stranger('s', &text);
    // An action that is not in the list removes nothing.
    list.ClearAfter(&stranger);
    EXPECT_EQ(2, list.GetActionCount());
    // b was current and is deleted here, so the list has to fall back to a.
    list.ClearAfter(a);
    EXPECT_EQ(1, list.GetActionCount());
    EXPECT_EQ(1, deaths);
    EXPECT_EQ(a, list.GetCurrent()) << "the current action never points at a deleted one";
    // Null means after nothing, so every action goes.
    list.ClearAfter(nullptr);
    EXPECT_EQ(0, list.GetActionCount());
    EXPECT_EQ(nullptr, list.GetCurrent());
}

TEST(CActionList, TheListConstructedLastRecords) {
    std::string text;
    CActionList first;
    {
        CActionList second;
        EXPECT_EQ(&second, CActionList::sActionList);
        (new Letter('a', &text))->Do(true);
        EXPECT_EQ(1, second.GetActionCount());
        EXPECT_EQ(0, first.GetActionCount());
    }
    // Destroying the second list clears the pointer; it does not go back to the first, which still
    // exists.
    EXPECT_EQ(nullptr, CActionList::sActionList);
}
