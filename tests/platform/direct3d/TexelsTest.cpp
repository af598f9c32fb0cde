/*
 * Checks the decoding of packed and block-compressed texels into 32-bit values with alpha in the
 * top byte.
 */
#include <gmock/gmock.h>

#include "platform/direct3d/opengl/Texels.h"

namespace {

using testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

// Bytes are little-endian: 0x01, 0x7E is 0x7E01, or red 31, green 16 and blue 1, which widen to
// FF, 84 and 08. Its clear top bit still gives full alpha.
TEST(TexelsTest, ChannelsAreWidenedSoThatFullStaysFull) {
    EXPECT_THAT(FDecodeTexels(kFormat555, 2, 1, Bytes{0x01, 0x7E, 0xFF, 0xFF}), ElementsAre(0xFFFF8408, 0xFFFFFFFF));
    EXPECT_THAT(FDecodeTexels(kFormat565, 1, 1, Bytes{0x01, 0xFC}), ElementsAre(0xFFFF8208));
    EXPECT_THAT(FDecodeTexels(kFormat4444, 1, 1, Bytes{0x8F, 0x30}), ElementsAre(0x330088FF));
    EXPECT_THAT(FDecodeTexels(kFormatX888, 1, 1, Bytes{1, 2, 3, 0}), ElementsAre(0xFF030201));
    EXPECT_THAT(FDecodeTexels(kFormat8888, 1, 1, Bytes{1, 2, 3, 4}), ElementsAre(0x04030201));
}

TEST(TexelsTest, DXT1BlocksHaveFourColoursOrThreeAndAHole) {
    // Red then blue, and blue then red. The first rows choose 0, 1, 2, 3 and the second rows 3, 0, 0, 0.
    const Bytes blocks{0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x03, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x03, 0, 0};
    // Blocks are 4 by 4 texels in 8 bytes, so 7 by 2 needs two blocks, 16 bytes.
    ASSERT_EQ(FTexelBytes(kFormatDXT1, 7, 2), blocks.size());
    // The second block's fourth column lies outside the width and is dropped.
    EXPECT_THAT(FDecodeTexels(kFormatDXT1, 7, 2, blocks),
                ElementsAre(0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA, 0xFF0000FF, 0xFFFF0000, 0xFF7F007F,  //
                            0xFF5500AA, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0, 0xFF0000FF, 0xFF0000FF));
}

}  // namespace
