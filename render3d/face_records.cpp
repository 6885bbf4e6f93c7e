/*
 * Stores faces as doubly linked nodes, each holding a chain of fragments that own their vertex
 * arrays. AddFaceFragment boxes a polygon, drops it if it lies outside the cull rectangle, and
 * otherwise hangs it on a node; AppendFaceNode then strings nodes into a list. Both record types
 * come zeroed from pools, so links start out null. Freeing runs the other way, from chain to node
 * to fragment to vertices, and also clears the back links of the objects a node lists.
 */
#include "render3d/face_records.h"

#include <cstdlib>
#include <cstring>

#include "model/camera.h"
#include "model/output_redirection.h"
#include "model/records.h"

FaceNode* gFaceList = nullptr;
FaceNode* gFaceListFlat = nullptr;
FaceNode* gBuildingFaceNode = nullptr;
int32_t gFaceCullOrigin[2] = {0, 0};
int16_t gFaceCullSize[2] = {0, 0};
uint8_t gRoofSeen = 0;

namespace {

// Boxes are ordered min y, min x, min z, max y, max x, max z, with y before x.
void WidenBounds(float bounds[6], const float other[6]) {
    for (int i = 0; i < 3; ++i) {
        if (other[i] < bounds[i]) bounds[i] = other[i];
        if (other[i + 3] > bounds[i + 3]) bounds[i + 3] = other[i + 3];
    }
}

// Origin and size are x first while the box is y first, hence the crossed indices. Touching edges
// count as inside: with origin x 100 and width 50, a box ending at x 99 is outside, one starting
// at 150 is kept. Doubles keep the sums from overflowing.
bool OutsideCullRect(const float bounds[6]) {
    const double ox = gFaceCullOrigin[0], oy = gFaceCullOrigin[1];
    return ox > bounds[4] || oy > bounds[3] || ox + gFaceCullSize[0] < bounds[1] ||
           oy + gFaceCullSize[1] < bounds[0];
}

#if defined(__SANITIZE_ADDRESS__)
#define CARVETTE_RECORD_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CARVETTE_RECORD_POOLS 0
#endif
#endif
#ifndef CARVETTE_RECORD_POOLS
#define CARVETTE_RECORD_POOLS 1
#endif

// Nodes and fragments are built and freed by the hundred thousand on every
// render: they come from blocks of one size, and a freed record waits on
// its pool's free list for the next build. Address-checking builds use the
// heap, so that leaks and stale pointers stay visible.
template <typename Record>
class RecordPool {
public:
    // Takes the most recently freed slot first, then the next unused one in the newest block; the
    // 1025th live record opens a second block. Null means malloc failed, and the pool's state is
    // unchanged.
    Record* Allocate() {
#if CARVETTE_RECORD_POOLS
        Slot* slot = free_;
        if (slot) {
            free_ = slot->next;
        } else {
            if (used_ == kPerBlock || !block_) {
                auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
                if (!block) return nullptr;
                block->previous = block_;
                block_ = block;
                used_ = 0;
            }
            slot = &block_->slots[used_++];
        }
        // A reused slot still holds its free-list link and old fields; clearing it gives the same
        // start as calloc in the other branch.
        std::memset(static_cast<void*>(slot), 0, sizeof(Slot));
        return reinterpret_cast<Record*>(slot);
#else
        return static_cast<Record*>(std::calloc(1, sizeof(Record)));
#endif
    }
    void Release(Record* record) {
#if CARVETTE_RECORD_POOLS
        auto* slot = reinterpret_cast<Slot*>(record);
        slot->next = free_;
        free_ = slot;
#else
        std::free(record);
#endif
    }

private:
    // The link overlays the record's own bytes, so releasing a record destroys its first field;
    // read whatever is needed from it beforehand.
    union Slot {
        Slot* next;
        alignas(Record) unsigned char bytes[sizeof(Record)];
    };
    static constexpr size_t kPerBlock = 1024;
    struct Block {
        Block* previous;
        Slot slots[kPerBlock];
    };
    Slot* free_ = nullptr;
    Block* block_ = nullptr;
    size_t used_ = 0;
};

RecordPool<FaceNode> gNodePool;
RecordPool<FaceFragment> gFragmentPool;

}  // namespace

FaceNode* CreateFaceNode() {
    auto* node = gNodePool.Allocate();
    if (!node) return nullptr;
    node->enabled = 1;
    node->capRepeatU = node->capRepeatV = 1.0f;
    node->wallRepeatU = node->wallRepeatV = 1.0f;
    return node;
}

// Keeps the vertex pointer without copying. The array must come from malloc, since
// FreeFaceFragment frees it; on a null result it still belongs to the caller.
FaceFragment* CreateFaceFragment(FaceVertex* vertices, int32_t count, float a, float b, float c,
                                 float d, const float bounds[6]) {
    if (!vertices || !bounds) return nullptr;
    auto* fragment = gFragmentPool.Allocate();
    if (!fragment) return nullptr;
    fragment->vertices = vertices;
    fragment->vertexCount = count;
    for (int i = 0; i < 6; ++i) fragment->bounds[i] = bounds[i];
    fragment->planeA = a;
    fragment->planeB = b;
    fragment->planeC = c;
    fragment->planeD = d;
    fragment->visible = 1;
    return fragment;
}

// Given an array and a node, takes the array over: it is freed at once if culled or if no fragment
// can be made. Culling is skipped while output is redirected.
void AddFaceFragment(FaceVertex* vertices, int32_t count, float a, float b, float c, float d,
                     FaceNode* node, uint8_t cullOutside, uint16_t side, ObjectRecord* owner) {
    if (!vertices || !node) return;
    float bounds[6] = {0, 0, 0, 0, 0, 0};
    ComputeVertexArrayBounds(vertices, count, bounds);
    if (cullOutside && !gDrawToOutputDC && OutsideCullRect(bounds)) {
        std::free(vertices);
        return;
    }
    FaceFragment* fragment = CreateFaceFragment(vertices, count, a, b, c, d, bounds);
    if (!fragment) {
        std::free(vertices);
        return;
    }
    fragment->side = side;
    fragment->owner = owner;
    if (!node->firstFragment) {
        node->firstFragment = fragment;
        return;
    }
    FaceFragment* last = node->firstFragment;
    while (last->next) last = last->next;
    last->next = fragment;
    fragment->prev = last;
}

// An empty array leaves bounds untouched, which is why AddFaceFragment zeroes them first.
void ComputeVertexArrayBounds(const FaceVertex* vertices, int32_t count, float bounds[6]) {
    if (!vertices || !bounds || count < 1) return;
    bounds[0] = bounds[3] = vertices[0].y;
    bounds[1] = bounds[4] = vertices[0].x;
    bounds[2] = bounds[5] = vertices[0].z;
    for (int32_t k = 1; k < count; ++k) {
        const float axis[3] = {vertices[k].y, vertices[k].x, vertices[k].z};
        for (int i = 0; i < 3; ++i) {
            if (axis[i] > bounds[i + 3]) {
                bounds[i + 3] = axis[i];
            } else if (axis[i] < bounds[i]) {
                bounds[i] = axis[i];
            }
        }
    }
}

void ComputeFragmentListBounds(const FaceNode* node, float bounds[6]) {
    if (!node || !bounds || !node->firstFragment) return;
    // Starts from the first visible fragment so that hidden ones don't widen the box; if none is
    // visible, the last fragment's box is the result.
    const FaceFragment* f = node->firstFragment;
    while (!f->visible && f->next) f = f->next;
    for (int i = 0; i < 6; ++i) bounds[i] = f->bounds[i];
    for (f = f->next; f; f = f->next) {
        if (f->visible) WidenBounds(bounds, f->bounds);
    }
}

namespace {

// The list appended to last and its last node, so that a list being built
// grows in constant time; forgotten when either node is freed.
FaceNode* gAppendHead = nullptr;
FaceNode* gAppendTail = nullptr;

}  // namespace

FaceNode* AppendFaceNode(FaceNode* node, FaceNode* list) {
    if (!node) return list;
    FaceNode* tail = node;
    while (tail->next) tail = tail->next;
    FaceNode* head = list ? list : node;
    if (list) {
        // The remembered tail is used only for the same list and while nothing follows it;
        // otherwise the walk starts at the head.
        FaceNode* last = list == gAppendHead && gAppendTail && !gAppendTail->next ? gAppendTail : list;
        while (last->next) last = last->next;
        last->next = node;
        node->prev = last;
    }
    gAppendHead = head;
    gAppendTail = tail;
    return head;
}

void FreeFaceFragment(FaceFragment* fragment) {
    if (!fragment) return;
    std::free(fragment->vertices);
    gFragmentPool.Release(fragment);
}

void FreeFaceFragmentChain(FaceFragment* first) {
    while (first) {
        FaceFragment* next = first->next;
        FreeFaceFragment(first);
        first = next;
    }
}

void FreeFaceNode(FaceNode* node) {
    if (!node) return;
    // The pool may hand this address out again, so a remembered pointer could match an unrelated
    // list.
    if (node == gAppendHead || node == gAppendTail) gAppendHead = gAppendTail = nullptr;
    FreeFaceFragmentChain(node->firstFragment);
    if (node->childObjects) {
        // The child array ends with a null entry. Clearing each child's link keeps objects from
        // pointing at a released node. Neighbouring nodes are not relinked, so the chain loop
        // reads next first.
        for (ObjectRecord** child = node->childObjects; *child; ++child) (*child)->faceCache = nullptr;
        std::free(node->childObjects);
    }
    gNodePool.Release(node);
}

void FreeFaceNodeChain(FaceNode* first) {
    while (first) {
        FaceNode* next = first->next;
        FreeFaceNode(first);
        first = next;
    }
}

void ClearFaceNodeMarks(FaceNode* first) {
    for (; first; first = first->next) {
        // Disabled nodes keep their marks.
        if (first->enabled) first->mark = 0;
    }
}

void ClearFragmentMarks(FaceFragment* first) {
    for (; first; first = first->next) {
        if (first->visible) first->mark = 0;
    }
}

void ComputeFragmentPlane(const FaceVertex* vertices, int32_t count, float* a, float* b, float* c,
                          float* d) {
    if (!a || !b || !c || !d) return;
    *a = *b = *c = *d = 0.0f;
    if (!vertices || count < 3) return;
    const FaceVertex& v0 = vertices[0];
    ComputePlaneEquation(v0.x, v0.y, v0.z, vertices[1].x, vertices[1].y, vertices[1].z,
                         vertices[2].x, vertices[2].y, vertices[2].z, a, b, c, d);
    // A zero normal means the first three points are collinear or coincide, so the sum over all
    // edges, closing edge included, is used instead. For (0,0,3), (1,0,3), (2,0,3), (2,2,3) only
    // the last edge adds to nc: (2-0)*(2+0) = 4, twice the area, giving the plane 0, 0, 4 with d =
    // 3*4 = 12. This normal is not scaled to unit length.
    if (*a != 0.0f || *b != 0.0f || *c != 0.0f) return;
    double na = 0, nb = 0, nc = 0;
    for (int32_t i = 0; i < count; ++i) {
        const FaceVertex& p = vertices[i];
        const FaceVertex& q = vertices[(i + 1) % count];
        na += (static_cast<double>(p.y) - q.y) * (static_cast<double>(p.z) + q.z);
        nb += (static_cast<double>(p.z) - q.z) * (static_cast<double>(p.x) + q.x);
        nc += (static_cast<double>(p.x) - q.x) * (static_cast<double>(p.y) + q.y);
    }
    *a = static_cast<float>(na);
    *b = static_cast<float>(nb);
    *c = static_cast<float>(nc);
    *d = static_cast<float>(static_cast<double>(v0.x) * *a + static_cast<double>(v0.y) * *b +
                            static_cast<double>(v0.z) * *c);
}
