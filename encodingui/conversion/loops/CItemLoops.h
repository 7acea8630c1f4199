#pragma once

#include "basicutils/framework/CPointerList.h"
#include "basicutils/framework/UStringBuffer.h"
#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/admin/CDxLoop2.h"
#include "mediadata/CMediaInfo2.h"
#include "mediadata/CSaveFile2.h"
#include "mfcutils/dialogs/CRepeatPrompter.h"

#include <afxwin.h>

#include <map>

class CMediaOutput2;
class CSaveDir2;

// The progress over a walk: the parts already done plus the running part's
// share of its own length.
inline double WalkProgress(double total, double done, CProgressAction* running, double runningLength) {
    if (total <= 0.0)
        return 0.0;
    if (!running)
        return done / total;
    return (running->GetProgress() * runningLength + done) / total;
}

// The walk of a loop over the items of a list, one after the other, adding up
// the lengths of the items done for the progress; when it wraps, the end of
// the list starts it again at the first item. A current item still in the
// list when the loop starts again is where the walk resumes. Subclasses give
// the list, the length of an item and which items the walk takes.
template <class TItem> class CItemPlaybackLoop : public CDxLoop2 {
public:
    using Item = TItem;

    // p: the loop, q: the new current item (null at the end).
    enum : LONG { kCurrentItemChanged = 592310 };

    void Reset() override {
        CDxLoop2::Reset();
        mCurrentItem = nullptr;
    }

    bool Start() override {
        if (mCurrentItem) {
            if (!HasItemList() || GetItemIndex(mCurrentItem) < 0) {
                mCurrentItem = nullptr;
                mAdvance = true;
            } else {
                mAdvance = false;
            }
        }
        mDoneTime = 0.0;
        mTotalTime = CalculateTotalTime();
        if (mAdministrator)
            mAdministrator->Reset();
        return CDxLoop2::Start();
    }

    bool NextItem() override {
        if (!HasItemList())
            return false;
        // A resumed walk starts with the remembered item itself.
        TItem* item = mCurrentItem;
        if (!item || mAdvance) {
            if (item)
                mDoneTime += GetItemLength(item);
            item = NextWalked(item);
        }
        if (!item && mWrap)
            item = NextWalked(nullptr);
        mCurrentItem = item;
        mAdvance = true;
        Broadcast(kCurrentItemChanged, this, mCurrentItem);
        return mCurrentItem != nullptr;
    }

    double GetEstimateTime() override {
        if (IsLastItem() && GetChildAction())
            return GetDetailEstimateTime();
        return CWindowsProgressAction::GetEstimateTime();
    }

    // The length of the items the walk takes.
    virtual double CalculateTotalTime() {
        double total = 0.0;
        for (int i = 0; i < GetItemCount(); ++i)
            if (IsWalked(GetItemAt(i)))
                total += GetItemLength(GetItemAt(i));
        return total;
    }

    bool IsLastItem() {
        return HasItemList() && mCurrentItem && GetItemIndex(mCurrentItem) == GetItemCount() - 1;
    }

protected:
    CItemPlaybackLoop()
        : mCurrentItem(nullptr), mTotalTime(0.0), mDoneTime(0.0), mAdvance(true), mWrap(true) {}

    // Without a list the walk has nothing to take.
    virtual bool HasItemList() const = 0;
    virtual int GetItemCount() const = 0;
    // Null past the end.
    virtual TItem* GetItemAt(int index) const = 0;
    // -1 for an item the list does not hold.
    virtual int GetItemIndex(TItem* item) const = 0;
    virtual double GetItemLength(TItem* item) = 0;
    virtual bool IsWalked(TItem* /*item*/) const { return true; }

    // The item after the given one, the first for none; null past the end.
    TItem* ItemAfter(TItem* item) const { return GetItemAt(item ? GetItemIndex(item) + 1 : 0); }

    // The progress text of the current item, from a format with %d, %d and
    // %s: its place among the items walked, and how many they are.
    const char* FormatText(const char* format) {
        if (!HasItemList() || !mCurrentItem)
            return UStringBuffer::Text("");
        int position = 0, count = 0;
        int current = GetItemIndex(mCurrentItem);
        for (int i = 0; i < GetItemCount(); ++i) {
            if (!IsWalked(GetItemAt(i)))
                continue;
            ++count;
            if (i <= current)
                ++position;
        }
        CString text;
        text.Format(format, position, count, count > 1 ? "s" : "");
        return UStringBuffer::Text(text);
    }

    TItem* mCurrentItem;
    double mTotalTime;
    double mDoneTime;
    bool mAdvance;
    bool mWrap;

private:
    TItem* NextWalked(TItem* item) const {
        item = ItemAfter(item);
        while (item && !IsWalked(item))
            item = ItemAfter(item);
        return item;
    }
};

// A walk that converts each item it takes with one output into one folder:
// each item is marked converting, converted, canceled or failed, and the items
// that did not convert are reported at the end with the reason. It never
// wraps. Subclasses make and run each item's job and name an item in the report.
template <class TPlaybackLoop> class CItemConversionLoop : public TPlaybackLoop {
public:
    using Item = typename TPlaybackLoop::Item;

    void Reset() override {
        TPlaybackLoop::Reset();
        mOutput = nullptr;
        mFolder = nullptr;
    }

    bool Start() override {
        ResetStatus();
        ClearFailures();
        this->StartProgress();
        mFilePrompter.Reset();
        return TPlaybackLoop::Start();
    }

    bool NextItem() override {
        if (!TPlaybackLoop::NextItem())
            return false;
        this->mCurrentItem->SetStatus(kStatusConverting);
        PrepareSaveFile();
        return true;
    }

    void OnComplete() override {
        // A job that ended on an error is no conversion, whatever was written.
        CString error = this->mAdministrator ? this->mAdministrator->GetErrorText() : CString();
        if (!error.IsEmpty())
            MarkFailed(error);
        else if (this->mCurrentItem)
            this->mCurrentItem->SetStatus(kStatusConverted);
        TPlaybackLoop::OnComplete();
    }

    void FailItem() override {
        MarkFailed(this->mAdministrator ? static_cast<const char*>(this->mAdministrator->GetErrorText())
                                        : "");
    }

    void Skip() override {
        if (this->mCurrentItem)
            this->mCurrentItem->SetStatus(kStatusCanceled);
        TPlaybackLoop::Skip();
    }

    // The current item and the later ones the walk takes are canceled.
    void Cancel() override {
        if (this->HasItemList() && this->mCurrentItem)
            for (int i = this->GetItemIndex(this->mCurrentItem); i >= 0 && i < this->GetItemCount(); ++i)
                if (this->IsWalked(this->GetItemAt(i)))
                    this->GetItemAt(i)->SetStatus(kStatusCanceled);
        TPlaybackLoop::Cancel();
        ClearFailures();
    }

    void FinishLoop() override {
        CString report = BuildReport();
        if (!report.IsEmpty())
            AfxMessageBox(report, MB_OK);
        ClearFailures();
    }

    virtual void ResetStatus() {
        for (int i = 0; i < this->GetItemCount(); ++i)
            this->GetItemAt(i)->SetStatus(kStatusReady);
    }

    // The final report for the failed items listed now; empty without any.
    virtual CString BuildReport() const = 0;

    void SetSaveDir(CSaveDir2* folder) { mFolder = folder; }
    void SetOutput(CMediaOutput2* output) { mOutput = output; }
    CMediaOutput2* GetOutput() const { return mOutput; }
    CSaveDir2* GetFolder() const { return mFolder; }
    CSaveFile2& GetSaveFile() { return mSaveFile; }
    CRepeatPrompter& GetFilePrompter() { return mFilePrompter; }
    int GetFailedCount() const { return mFailedItems.GetItemCount(); }
    Item* GetFailedItem(int index) const { return static_cast<Item*>(mFailedItems.GetAt(index)); }
    // Why the item ended "Error" in this run; empty when it did not.
    CString GetErrorText(Item* item) const {
        auto found = mErrorTexts.find(item);
        return found == mErrorTexts.end() ? CString() : found->second;
    }

protected:
    CItemConversionLoop() : mOutput(nullptr), mFolder(nullptr) { this->mWrap = false; }

    // The current item's output path.
    virtual void PrepareSaveFile() = 0;
    // The running job of the current item.
    virtual CProgressAction* GetConversionAction() = 0;

    // The current item failed: status "Error", the reason kept, listed for the report.
    void MarkFailed(const char* reason) {
        if (!this->mCurrentItem)
            return;
        this->mCurrentItem->SetStatus(kStatusError);
        if (mFailedItems.GetIndex(this->mCurrentItem) < 0)
            mFailedItems.Add(this->mCurrentItem);
        mErrorTexts[this->mCurrentItem] = reason ? reason : "";
    }

    void ClearFailures() {
        mFailedItems.RemoveAll();
        mErrorTexts.clear();
    }

    // The header, a line per failed item (its name and the reason), the hints.
    template <class TName> CString ReportOf(const char* header, const char* hints, TName name) const {
        if (mFailedItems.GetItemCount() == 0)
            return CString();
        CString text = header;
        for (int i = 0; i < mFailedItems.GetItemCount(); ++i) {
            Item* item = GetFailedItem(i);
            text += name(item);
            CString reason = GetErrorText(item);
            if (!reason.IsEmpty())
                text += " (" + reason + ")";
            text += "\n";
        }
        text += hints;
        return text;
    }

    // The items done plus the running one's share of its own length.
    double GetConversionProgress() {
        CProgressAction* running = this->mCurrentItem ? GetConversionAction() : nullptr;
        return WalkProgress(this->mTotalTime, this->mDoneTime, running,
                            this->GetItemLength(this->mCurrentItem));
    }

    CMediaOutput2* mOutput;
    CSaveDir2* mFolder;
    CPointerList mFailedItems;
    std::map<Item*, CString> mErrorTexts;
    CSaveFile2 mSaveFile;
    CRepeatPrompter mFilePrompter;
};
