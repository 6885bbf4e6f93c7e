// Global memory: blocks are plain allocations behind a handle.
#include "platform/kernel/kernel_private.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct MemoryBlock {
    void* data;
    SIZE_T size;
    bool movable;
    UINT lockCount;
};

// Keyed by handle: a fixed block's handle is its data pointer, a movable
// block's handle is the address of its record.
std::mutex gMemoryMutex;
std::unordered_map<HGLOBAL, MemoryBlock*> gBlocks;

MemoryBlock* LookUpBlock(HGLOBAL h) {
    auto it = gBlocks.find(h);
    if (it == gBlocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    // A block always has storage, so even an empty one locks to a pointer.
    void* data = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, dwBytes ? dwBytes : 1)
                                          : std::malloc(dwBytes ? dwBytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    MemoryBlock* block = new MemoryBlock{data, dwBytes, (uFlags & GMEM_MOVEABLE) != 0, 0};
    HGLOBAL handle = block->movable ? static_cast<HGLOBAL>(block) : data;
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    gBlocks[handle] = block;
    return handle;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    MemoryBlock* block = LookUpBlock(hMem);
    if (!block) return nullptr;
    if (uFlags & GMEM_MODIFY) {
        // Changing a block's kind is not offered.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dwBytes <= block->size && !block->movable) {
        // A fixed block shrinks in place, keeping its handle.
        block->size = dwBytes;
        return hMem;
    }
    // A fixed block may move only when the caller allows it; a movable one
    // keeps its handle wherever its storage goes.
    if (!block->movable && !(uFlags & GMEM_MOVEABLE)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* data = std::realloc(block->data, dwBytes ? dwBytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, dwBytes - block->size);
    block->data = data;
    block->size = dwBytes;
    if (block->movable) return hMem;
    gBlocks.erase(hMem);
    gBlocks[data] = block;
    return data;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    MemoryBlock* block = LookUpBlock(hMem);
    if (!block) return nullptr;
    if (block->movable) ++block->lockCount;
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    MemoryBlock* block = LookUpBlock(hMem);
    if (!block) return FALSE;
    if (block->lockCount == 0) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    --block->lockCount;
    SetLastError(ERROR_SUCCESS);
    return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    if (!hMem) return nullptr;
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    MemoryBlock* block = LookUpBlock(hMem);
    if (!block) return hMem;
    gBlocks.erase(hMem);
    std::free(block->data);
    delete block;
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    MemoryBlock* block = LookUpBlock(hMem);
    return block ? block->size : 0;
}
