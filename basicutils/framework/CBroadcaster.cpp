/*
 * Links broadcasters and listeners and delivers messages by direct call. Each link is stored on
 * both sides, so AddListener and RemoveListener on the broadcaster update both lists, while the
 * listener's AddBroadcaster and RemoveBroadcaster change just its own. Notify wraps its arguments
 * in a record, Broadcast passes it to ListenToMessage, and that unpacks it into Respond. Whichever
 * side is destroyed first removes itself from the other.
 */
#include "basicutils/framework/CBroadcaster.h"

CListener::CListener() : mListening(true) {}

// Copies the flag but no links, since the broadcasters hold the address of the original and know
// nothing of the copy.
CListener::CListener(const CListener& other) : mListening(other.mListening) {}

CListener& CListener::operator=(const CListener& other) {
    mListening = other.mListening;
    return *this;
}

CListener::~CListener() {
    // RemoveListener calls back into RemoveBroadcaster, which shrinks this list during the loop;
    // counting down keeps the remaining indexes valid.
    for (int i = mBroadcasters.GetItemCount() - 1; i >= 0; --i) {
        CBroadcaster* b = static_cast<CBroadcaster*>(mBroadcasters.GetAt(i));
        if (b)
            b->RemoveListener(this);
        else
            mBroadcasters.RemoveAt(i);
    }
    mBroadcasters.RemoveAll();
}

bool CListener::ListenToMessage(LONG message, void* p, void*) {
    if (message == kMessageBroadcasterDied) {
        RemoveBroadcaster(static_cast<CBroadcaster*>(p));
        return true;
    }
    if (message == kMessageNotification) {
        const SNotification* n = static_cast<const SNotification*>(p);
        return Respond(n->code, n->sender, n->p1, n->p2);
    }
    return false;
}

bool CListener::Respond(LONG, CBroadcaster*, LPARAM, LPARAM) { return false; }

void CListener::AddBroadcaster(CBroadcaster* b) { mBroadcasters.Add(b); }

void CListener::RemoveBroadcaster(CBroadcaster* b) { mBroadcasters.Remove(b); }

CBroadcaster::CBroadcaster() : mBroadcasting(true) {}

CBroadcaster::CBroadcaster(const CBroadcaster& other) : mBroadcasting(other.mBroadcasting) {}

CBroadcaster& CBroadcaster::operator=(const CBroadcaster& other) {
    mBroadcasting = other.mBroadcasting;
    return *this;
}

CBroadcaster::~CBroadcaster() {
    // A muted broadcaster must still announce its end, or Broadcast would return early and
    // listeners would get no message.
    mBroadcasting = true;
    Broadcast(kMessageBroadcasterDied, this, nullptr);
    // Listeners that were not listening still hold a link: drop it.
    for (int i = mListeners.GetItemCount() - 1; i >= 0; --i) {
        CListener* l = static_cast<CListener*>(mListeners.GetAt(i));
        if (l)
            l->RemoveBroadcaster(this);
    }
    mListeners.RemoveAll();
}

void CBroadcaster::AddListener(CListener* l) {
    if (!l)
        return;
    mListeners.Add(l);
    l->AddBroadcaster(this);
}

void CBroadcaster::RemoveListener(CListener* l) {
    if (!l)
        return;
    l->RemoveBroadcaster(this);
    mListeners.Remove(l);
}

bool CBroadcaster::Broadcast(LONG message, void* p, void* q) {
    if (!mBroadcasting)
        return true;
    // Counting down lets a listener unlink itself while handling the message: only entries already
    // visited move.
    for (int i = mListeners.GetItemCount() - 1; i >= 0; --i) {
        // The list may shrink while listeners run: re-read it at each step.
        if (i >= mListeners.GetItemCount())
            continue;
        CListener* l = static_cast<CListener*>(mListeners.GetAt(i));
        if (l && l->IsListening())
            l->ListenToMessage(message, p, q);
    }
    // The listeners' results are dropped, so true says nothing about whether anyone handled the
    // message.
    return true;
}

bool CBroadcaster::Notify(LONG code, LPARAM p1, LPARAM p2) {
    SNotification record = {code, this, p1, p2};
    return Broadcast(kMessageNotification, &record, nullptr);
}
