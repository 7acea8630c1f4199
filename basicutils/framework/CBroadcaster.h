#pragma once

#include "basicutils/framework/CPointerList.h"

class CBroadcaster;

// Messages of ListenToMessage: the broadcaster's end, a notification, or a
// direct message whose arguments the sender defines.
enum { kMessageBroadcasterDied = 0, kMessageNotification = 1 };

// The record of message 1; it lives on the sender's stack for one broadcast.
// p1 and p2 are pointer-sized: list notifications carry the item.
struct SNotification {
    LONG code;
    CBroadcaster* sender;
    LPARAM p1;
    LPARAM p2;
};

class CListener {
public:
    CListener();
    CListener(const CListener& other);
    CListener& operator=(const CListener& other);
    virtual ~CListener();

    virtual bool ListenToMessage(LONG message, void* p, void* q);
    virtual bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2);

    void AddBroadcaster(CBroadcaster* b);
    void RemoveBroadcaster(CBroadcaster* b);
    void StartListening() { mListening = true; }
    void StopListening() { mListening = false; }
    bool IsListening() const { return mListening; }
    const CPointerList& GetBroadcasters() const { return mBroadcasters; }

private:
    CPointerList mBroadcasters;
    bool mListening;
};

// Delivers notifications synchronously to its listeners, last added first.
class CBroadcaster {
public:
    CBroadcaster();
    CBroadcaster(const CBroadcaster& other);
    CBroadcaster& operator=(const CBroadcaster& other);
    virtual ~CBroadcaster();

    void AddListener(CListener* l);
    void RemoveListener(CListener* l);
    void StartBroadcasting() { mBroadcasting = true; }
    void StopBroadcasting() { mBroadcasting = false; }
    bool IsBroadcasting() const { return mBroadcasting; }
    bool Broadcast(LONG message, void* p, void* q);
    bool Notify(LONG code, LPARAM p1, LPARAM p2);
    const CPointerList& GetListeners() const { return mListeners; }

private:
    CPointerList mListeners;
    bool mBroadcasting;
};
