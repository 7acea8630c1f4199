/*
 * Reduces a picture's colours to a small palette by means of an octree. ProcessImage feeds a DIB's
 * pixels to AddColor, which sums them in leaves, and calls ReduceTree whenever the leaves
 * outnumber the limit. SetColorTable then averages the leaves into palette entries, so it must
 * come after ProcessImage. Inner nodes hang both in the tree and in a list per level, from which
 * ReduceTree picks its next node.
 */
#include "commonfilters/video/COctreeQuantizer.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The tree gets at least 16 leaves even if fewer colours are wanted; SetColorTable merges the
// surplus. More than 8 bits would make the shift in AddColor negative.
COctreeQuantizer::COctreeQuantizer(UINT maxColors, UINT colorBits)
    : mTree(nullptr), mLeafCount(0), mMaxColors(maxColors < 16 ? 16 : maxColors), mOutputColors(maxColors),
      mColorBits(colorBits > 8 ? 8 : colorBits) {
    memset(mReducible, 0, sizeof(mReducible));
}

COctreeQuantizer::~COctreeQuantizer() { DeleteTree(mTree); }

void COctreeQuantizer::DeleteTree(Node* node) {
    if (!node)
        return;
    for (Node* c : node->child)
        DeleteTree(c);
    delete node;
}

COctreeQuantizer::Node* COctreeQuantizer::CreateNode(UINT level) {
    Node* node = new Node();
    node->leaf = level == mColorBits;
    if (node->leaf) {
        ++mLeafCount;
    } else {
        // Only inner nodes enter the level's list, newest first; leaves are just counted.
        node->next = mReducible[level];
        mReducible[level] = node;
    }
    return node;
}

void COctreeQuantizer::AddColor(BYTE r, BYTE g, BYTE b, BYTE a) {
    Node** slot = &mTree;
    for (UINT level = 0;; ++level) {
        if (!*slot)
            *slot = CreateNode(level);
        Node* node = *slot;
        // After a reduction a leaf can sit above the full depth. Colours that would have gone
        // below it are then added to its sums.
        if (node->leaf) {
            ++node->pixelCount;
            node->red += r;
            node->green += g;
            node->blue += b;
            node->alpha += a;
            return;
        }
        const int shift = 7 - static_cast<int>(level);
        // One bit of red, green and blue selects the child, highest bit first. For (255, 128, 0),
        // level 0 gives 4 + 2 + 0 = 6 and level 1 gives 4.
        const int index = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
        slot = &node->child[index];
    }
}

// Takes a node from the deepest level that still has inner nodes. Its children are thus all
// leaves, so their sums are complete and deleting them leaves no dangling entry in a list.
void COctreeQuantizer::ReduceTree() {
    int level = static_cast<int>(mColorBits) - 1;
    while (level >= 0 && !mReducible[level])
        --level;
    if (level < 0)
        return;
    Node* node = mReducible[level];
    mReducible[level] = node->next;

    UINT children = 0;
    for (Node*& c : node->child) {
        if (!c)
            continue;
        node->red += c->red;
        node->green += c->green;
        node->blue += c->blue;
        node->alpha += c->alpha;
        node->pixelCount += c->pixelCount;
        DeleteTree(c);
        c = nullptr;
        ++children;
    }
    node->leaf = true;
    // Three merged children take away three leaves and add one, so the count drops by 2. A single
    // child changes nothing, which is why the caller loops.
    mLeafCount -= children - 1;
}

bool COctreeQuantizer::ProcessImage(const void* dib) {
    if (!dib)
        return false;
    const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(dib);
    const WORD bits = header->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    const LONG width = header->biWidth;
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (width <= 0 || height <= 0)
        return false;
    // For indexed pictures a biClrUsed of 0 means a full table, such as 16 entries at 4 bits. For
    // 24 bits the pixels are taken to follow the header directly.
    const DWORD colors = bits == 24 ? 0 : (header->biClrUsed ? header->biClrUsed : 1u << bits);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(static_cast<const BYTE*>(dib) + header->biSize);
    const BYTE* pixels = reinterpret_cast<const BYTE*>(table + colors);
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4, hence 16
    // bytes.
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;

    for (LONG y = 0; y < height; ++y) {
        const BYTE* row = pixels + size_t(y) * stride;
        for (LONG x = 0; x < width; ++x) {
            if (bits == 24) {
                // A DIB stores blue, green, red in that order.
                AddColor(row[3 * x + 2], row[3 * x + 1], row[3 * x], 0);
            } else {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - bits * (1 + x % perByte);
                const DWORD index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                if (index >= colors)
                    continue; // an index past the table names no colour
                AddColor(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue, 0);
            }
            // A pixel adds at most one leaf, so checking after each one keeps the tree near its
            // limit.
            while (mLeafCount > mMaxColors)
                ReduceTree();
        }
    }
    return true;
}

// Appends leaves in child order, so neighbours in the arrays tend to be similar colours.
void COctreeQuantizer::CollectLeaves(const Node* node, RGBQUAD* colors, uint64_t* counts, UINT& index) {
    if (!node)
        return;
    if (node->leaf) {
        const ULONGLONG n = node->pixelCount ? node->pixelCount : 1;
        colors[index].rgbRed = static_cast<BYTE>(node->red / n);
        colors[index].rgbGreen = static_cast<BYTE>(node->green / n);
        colors[index].rgbBlue = static_cast<BYTE>(node->blue / n);
        colors[index].rgbReserved = static_cast<BYTE>(node->alpha / n);
        counts[index] = node->pixelCount;
        ++index;
        return;
    }
    for (const Node* c : node->child)
        CollectLeaves(c, colors, counts, index);
}

// The palette needs room for as many entries as there are leaves, up to the number of colours
// asked for. Entries beyond those written are left untouched.
void COctreeQuantizer::SetColorTable(RGBQUAD* palette) {
    // At least one element, so an empty tree still yields usable arrays.
    std::vector<RGBQUAD> leaves(mLeafCount ? mLeafCount : 1);
    std::vector<uint64_t> counts(leaves.size());
    UINT count = 0;
    CollectLeaves(mTree, leaves.data(), counts.data(), count);

    // From 16 colours on the tree never holds more leaves than colours.
    if (mOutputColors >= 16 || count <= mOutputColors) {
        memcpy(palette, leaves.data(), count * sizeof(RGBQUAD));
        return;
    }
    // Fewer colours than were built: each output colour is the weighted mean of a run of leaves.
    for (UINT j = 0; j < mOutputColors; ++j) {
        // For 10 leaves and 4 colours the bounds are 0, 2, 5, 7 and 10. The runs cover each leaf
        // once, and none is empty because there are more leaves than colours.
        const UINT first = j * count / mOutputColors, last = (j + 1) * count / mOutputColors;
        ULONGLONG r = 0, g = 0, b = 0, a = 0, n = 0;
        for (UINT i = first; i < last; ++i) {
            r += leaves[i].rgbRed * counts[i];
            g += leaves[i].rgbGreen * counts[i];
            b += leaves[i].rgbBlue * counts[i];
            a += leaves[i].rgbReserved * counts[i];
            n += counts[i];
        }
        if (n == 0)
            n = 1;
        palette[j].rgbRed = static_cast<BYTE>(r / n);
        palette[j].rgbGreen = static_cast<BYTE>(g / n);
        palette[j].rgbBlue = static_cast<BYTE>(b / n);
        palette[j].rgbReserved = static_cast<BYTE>(a / n);
    }
}
