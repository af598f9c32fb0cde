/*
 * Checks block pools, nested scratch memory and the handler that operator new calls when memory
 * runs out. Pools cut their blocks from chunks drawn from one global pool and return whole chunks
 * to it on a purge or at their end. The global pool, the scratch memory and the handler are shared
 * by the whole process, so tests must leave them fit for the next one.
 */
#include <cstring>
#include <new>

#include <gmock/gmock.h>

#include "engine/utils/memory/AllocatorGlobalPool.h"
#include "engine/utils/memory/NewHandler.h"
#include "engine/utils/memory/Pool.h"
#include "engine/utils/memory/ScratchMemory.h"

namespace {

TEST(PoolTest, CutsAChunkIntoBlocksInAddressOrder) {
    FcPool pool(12);
    std::vector<char*> blocks;
    // These 341 blocks of 12 bytes, 4092 in all, fit in one chunk, so the last starts 340 * 12
    // bytes after the first.
    while (blocks.size() < 341)
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(blocks.back() - blocks.front(), 340 * 12);
    EXPECT_LT(pool.WastedMemory(), 100u);

    // One block more opens a second chunk, nearly all of which then counts as wasted.
    blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_GT(pool.WastedMemory(), 4096u);
    for (char* block : blocks)
        pool.Deallocate(block);
}

TEST(PoolTest, BlocksHoldAPointerAndKeepTheirAlignment) {
    EXPECT_EQ(FcTypedPool<uint32_t>().ElementSize(), sizeof(void*));
    // Sizes are rounded up to a multiple of the alignment, 20 to 32 here and 100 to 128 below, so
    // that each following block is aligned too.
    EXPECT_EQ(FcPool(20, 16).ElementSize(), 32u);

    // Even an alignment stricter than the heap's, in every chunk, and each block within its chunk.
    FcPool strict(100, 64);
    EXPECT_EQ(strict.ElementSize(), 128u);
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) {
        blocks.push_back(strict.Allocate());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks.back()) % 64, 0u) << i;
        std::memset(blocks.back(), 0, strict.ElementSize());
    }
    for (void* block : blocks)
        strict.Deallocate(block);
}

TEST(PoolTest, AStrictAlignmentSkipsTheStartOfAChunkThatLacksIt) {
    // A chunk that the heap has aligned to 16 bytes only, handed to the global pool so that the next pool takes it.
    alignas(64) static std::byte memory[FcAllocatorGlobalPool::kChunkSize + 64];
    // The array is aligned to 64, so this address is not, and the first fitting one is memory +
    // 64, 48 bytes into the chunk. The array's extra 64 bytes leave room for the shift.
    std::byte* chunk = memory + 16;
    FcAllocatorGlobalPool& chunks = FcAllocatorGlobalPool::Instance();
    chunks.Deallocate(chunk);
    {
        FcPool strict(640, 64);
        std::vector<std::byte*> blocks;
        // Six blocks take 3840 bytes, and the 48 skipped ones come on top.
        for (int i = 0; i < 6; ++i)
            blocks.push_back(static_cast<std::byte*>(strict.Allocate()));
        EXPECT_EQ(blocks.front(), memory + 64);
        for (std::byte* block : blocks) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
            EXPECT_LE(block + 640, chunk + FcAllocatorGlobalPool::kChunkSize);
        }
        for (std::byte* block : blocks)
            strict.Deallocate(block);
    }
    // The pool has given the chunk back; take it out again before anything frees it.
    EXPECT_EQ(chunks.Allocate(), chunk);
}

TEST(PoolTest, PurgeWaitsForTheLastBlock) {
    FcPool pool(64);
    void* block = pool.Allocate();
    // A block is still in use, so its chunk has to stay with the pool.
    pool.Purge();
    EXPECT_GT(pool.WastedMemory(), 4000u);

    pool.Deallocate(block);
    pool.Purge();
    void* chunk = FcAllocatorGlobalPool::Instance().Allocate();
    // The second purge gave the chunk to the global pool, which hands it out again. The block had
    // been the first in it, so the addresses agree.
    EXPECT_EQ(chunk, block);
    FcAllocatorGlobalPool::Instance().Deallocate(chunk);
    FcAllocatorGlobalPool::Instance().Purge();
}

TEST(PoolTest, LargerSubclassesOfAPooledTypeGoToTheHeap) {
    struct sSmall : FcPooled<sSmall> {
        // The unique_ptr below deletes an sLarge through sSmall, which is undefined without a
        // virtual destructor.
        virtual ~sSmall() = default;
    };
    struct sLarge : sSmall {
        char more[100] = {};
    };
    const std::unique_ptr<sSmall> small(new sSmall);
    const std::unique_ptr<sSmall> large(new sLarge);
    // The pool's blocks are sized for sSmall, so only the small object may be counted.
    EXPECT_EQ(sSmall::Pool().NumAllocations(), 1u);
}

TEST(ScratchMemoryTest, EachLevelKeepsItsBlock) {
    FcScratchMemory& scratch = FcScratchMemory::Instance();
    scratch.Begin();
    void* outer = scratch.Allocate(100);
    scratch.Begin();
    EXPECT_NE(scratch.Allocate(200), outer);
    scratch.End();
    // Back on the outer level, Allocate hands out the same block again, so a caller must have
    // finished with what the level's earlier call returned.
    EXPECT_EQ(scratch.Allocate(50), outer);
    scratch.End();
}

TEST(ScratchMemoryTest, LevelsStayApartAfterAPurgeInsideOne) {
    FcScratchMemory& scratch = FcScratchMemory::Instance();
    scratch.Begin();
    // The purge comes while a level is open, and the End that follows must not upset the count of
    // levels for the next Begin.
    scratch.Purge();
    scratch.End();

    scratch.Begin();
    void* outer = scratch.Allocate(100);
    scratch.Begin();
    EXPECT_NE(scratch.Allocate(100), outer);
    scratch.Purge();
}

TEST(NewHandlerTest, GivesUpTheReserveOnceAndThenLetsTheAllocationFail) {
    const std::new_handler before = std::get_new_handler();
    FcNewHandler::Begin(true);
    ASSERT_TRUE(FcNewHandler::IsSet());

    const std::new_handler installed = std::get_new_handler();
    // Calling the handler directly spares the test from using up memory. The first call gives up
    // the reserve and returns, upon which operator new would try again.
    installed();
    EXPECT_FALSE(FcNewHandler::IsSet());
    // With nothing left to free, returning would make operator new retry for ever, so the handler
    // has to throw.
    EXPECT_THROW(installed(), std::bad_alloc);

    // A second Begin makes the handler ready again while it is installed. It must not record
    // itself as the previous handler, or End could not restore the one from before.
    FcNewHandler::Begin(false);
    EXPECT_EQ(std::get_new_handler(), installed);
    installed();
    EXPECT_FALSE(FcNewHandler::IsSet());

    FcNewHandler::End();
    EXPECT_EQ(std::get_new_handler(), before);
}

}  // namespace
