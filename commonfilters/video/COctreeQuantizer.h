#pragma once

#include <windows.h>

#include <cstdint>

// Octree colour quantization (Gervautz and Purgathofer) of a packed DIB:
// every pixel is added to a tree of at most `colorBits` levels whose leaves
// are merged, deepest first, whenever there are more of them than colours.
class COctreeQuantizer {
public:
    COctreeQuantizer(UINT maxColors, UINT colorBits);
    virtual ~COctreeQuantizer();
    COctreeQuantizer(const COctreeQuantizer&) = delete;
    COctreeQuantizer& operator=(const COctreeQuantizer&) = delete;

    // A DIB of 1, 4, 8 (through its colour table) or 24 bits per pixel.
    bool ProcessImage(const void* dib);
    // Writes the output colours to the palette, which holds at least that many entries.
    void SetColorTable(RGBQUAD* palette);

    UINT GetLeafCount() const { return mLeafCount; }

private:
    struct Node {
        bool leaf;
        UINT pixelCount;
        ULONGLONG red, green, blue, alpha;
        Node* child[8];
        Node* next; // the next reducible node of the same level
    };

    void AddColor(BYTE r, BYTE g, BYTE b, BYTE a);
    Node* CreateNode(UINT level);
    void ReduceTree();
    static void DeleteTree(Node* node);
    static void CollectLeaves(const Node* node, RGBQUAD* colors, uint64_t* counts, UINT& index);

    Node* mTree;
    UINT mLeafCount;
    UINT mMaxColors;    // while building
    UINT mOutputColors; // in the palette
    UINT mColorBits;
    Node* mReducible[9];
};
