#pragma once

#include "objectcontrols/CDurationNode.h"

class CMediaFile2;
class CSliceDuration2;

// One slice of a media file drawn as a tube on the slices timeline; a slice
// joined to its neighbour gets a cut end where the two meet. The tube bitmaps
// are shared by every node and live while any node does.
class CSliceDurationNode : public CDurationNode {
public:
    // The selected slice of every slices timeline, or null.
    static CSliceDuration2* sSelection;
    static int sReferenceCount;
    static CBitmap* sTube;
    static CBitmap* sTubeCut;
    static CBitmap* sTubeSelect;
    static CBitmap* sTubeCutSelect;
    static CDC* sTubeDC;
    static CDC* sTubeCutDC;
    static CDC* sTubeSelectDC;
    static CDC* sTubeCutSelectDC;
    static int sTubeWidth;
    static int sTubeHeight;
    static int sTubeCutWidth;

    // The width of a tube's rounded or cut end.
    enum : int { kCapWidth = 4 };

    explicit CSliceDurationNode(CObjectDisplay* parent);
    ~CSliceDurationNode() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void DrawDuration(CDC* dc, unsigned short startPixel, unsigned short endPixel, int xOrigin,
                      int yOrigin) override;

    // The file whose slice list tells the node its neighbours.
    void SetMediaFile(CMediaFile2* file) { mMediaFile = file; }
    CMediaFile2* GetMediaFile() const { return mMediaFile; }
    CSliceDuration2* GetSlice() const;

    // Whether the ends are drawn cut: joined to the previous, to the next slice.
    bool IsLinkedFromPrevious() const;
    bool IsLinkedToNext() const;

private:
    static void LoadBitmaps();
    static void FreeBitmaps();

    CMediaFile2* mMediaFile;

    CSliceDurationNode(const CSliceDurationNode&) = delete;
    CSliceDurationNode& operator=(const CSliceDurationNode&) = delete;
};
