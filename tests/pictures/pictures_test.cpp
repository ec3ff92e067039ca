// The pictures of the install folder: every listed file is there, in the
// format its name says and at its listed size. Checked from the bytes, so
// the test does not depend on any image library.

#include "../../tools/pictures/picture_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

fs::path installDir()
{
    // An unset variable gives an empty path, which both tests reject before they look for a file.
    const char* dir = std::getenv("QUORVIK_INSTALL_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path();
}

Bytes readAll(const fs::path& path)
{
    // Binary mode keeps line-end translation from altering the bytes and the length. A file that
    // cannot be opened yields an empty vector, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t le16(const Bytes& b, std::size_t at)
{
    // Past the end the result is a value no 16-bit field can hold, so a comparison with a real
    // field value fails instead of reading out of bounds.
    return at + 2 <= b.size() ? static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8)) : 0xFFFFFFFFu;
}

std::uint32_t le32(const Bytes& b, std::size_t at)
{
    if (at + 4 > b.size())
        return 0xFFFFFFFFu;
    // Each byte is widened before its shift, since a high byte moved up 24 places would not fit a
    // signed int.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint32_t be16(const Bytes& b, std::size_t at)
{
    // JPEG stores the high byte first: the bytes FF D8 give 0xFFD8.
    return at + 2 <= b.size() ? static_cast<std::uint32_t>((b[at] << 8) | b[at + 1]) : 0xFFFFFFFFu;
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    // The length test comes first, as the subtraction would wrap around for a name shorter than
    // the suffix. Case matters.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void checkBmp(const Bytes& b, int width, int height)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header. A fatal failure leaves
    // only this helper, so the calling test goes on to the next picture.
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), b.size()) << "file size field";
    EXPECT_EQ(le32(b, 10), 54u) << "pixel offset";
    EXPECT_EQ(le32(b, 14), 40u) << "info header size";
    EXPECT_EQ(le32(b, 18), static_cast<std::uint32_t>(width));
    // A bitmap stored top-down has a negative height and fails here.
    EXPECT_EQ(le32(b, 22), static_cast<std::uint32_t>(height));
    EXPECT_EQ(le16(b, 28), 24u) << "bits per pixel";
    EXPECT_EQ(le32(b, 30), 0u) << "compression";
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15, and (15 + 3) with the
    // low two bits cleared is 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    EXPECT_EQ(b.size(), 54 + stride * static_cast<std::size_t>(height)) << "pixel data length";
}

void checkJpeg(const Bytes& b, int width, int height)
{
    ASSERT_GE(b.size(), 4u);
    EXPECT_EQ(be16(b, 0), 0xFFD8u) << "start of image";
    // The end marker has to be the last two bytes, so nothing may trail the image.
    EXPECT_EQ(be16(b, b.size() - 2), 0xFFD9u) << "end of image";
    // Walk the marker segments up to the frame header.
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
        const unsigned marker = b[at + 1];
        const std::size_t length = be16(b, at + 2);
        // C0 to CF are frame headers except C4, C8 and CC, which hold Huffman tables, a reserved
        // code and arithmetic coding settings.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and the one-byte precision take the first five bytes; height then
            // comes before width.
            EXPECT_EQ(be16(b, at + 5), static_cast<std::uint32_t>(height));
            EXPECT_EQ(be16(b, at + 7), static_cast<std::uint32_t>(width));
            return;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
}

void checkIco(const Bytes& b, int largest)
{
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), 1u) << "icon type";
    const std::uint32_t count = le16(b, 4);
    ASSERT_GE(count, 1u);
    // A 6-byte header is followed by 16 bytes per image, so three images need at least 54 bytes.
    // This makes the unchecked reads of the entries below stay in range.
    ASSERT_GE(b.size(), 6 + 16 * static_cast<std::size_t>(count));
    std::set<int> sizes;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
        // The size is held in one byte, where 0 stands for 256.
        const int w = b[e] == 0 ? 256 : b[e];
        const int h = b[e + 1] == 0 ? 256 : b[e + 1];
        EXPECT_EQ(w, h);
        sizes.insert(w);
        // Offset and size are added in 64 bits, because a 32-bit sum could wrap and slip under the
        // file size.
        const std::uint64_t size = le32(b, e + 8);
        const std::uint64_t offset = le32(b, e + 12);
        EXPECT_LE(offset + size, b.size()) << "image " << i << " runs past the end";
        if (offset + 40 <= b.size()) {
            // Each image is a bitmap whose height counts colour and mask rows.
            EXPECT_EQ(le32(b, offset), 40u);
            EXPECT_EQ(le32(b, offset + 4), static_cast<std::uint32_t>(w));
            EXPECT_EQ(le32(b, offset + 8), static_cast<std::uint32_t>(2 * h));
        }
    }
    // The set is ordered, so its last element is the largest size; the count check above ensures
    // there is one.
    EXPECT_EQ(*sizes.rbegin(), largest);
    EXPECT_EQ(sizes.count(16), 1u) << "small icon";
    EXPECT_EQ(sizes.count(32), 1u) << "large icon";
}

} // namespace

TEST(InstallPictures, EveryListedPictureHasItsFormatAndSize)
{
    const fs::path dir = installDir();
    ASSERT_FALSE(dir.empty()) << "QUORVIK_INSTALL_DIR is not set";
    std::set<std::string> names;
    for (const auto& p : qvpictures::kPictures) {
        // Adds the picture's name to failures raised inside the helpers, which do not know it.
        SCOPED_TRACE(p.name);
        const std::string name = p.name;
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
        const Bytes b = readAll(dir / name);
        // Carrying on after a missing file lets one run report every bad picture.
        if (b.empty()) {
            ADD_FAILURE() << "missing or empty";
            continue;
        }
        // The suffixes are matched by exact case, so ".jpg" counts as unexpected. An icon is
        // checked against its listed width alone, taken as its largest image.
        if (endsWith(name, ".bmp"))
            checkBmp(b, p.width, p.height);
        else if (endsWith(name, ".JPG"))
            checkJpeg(b, p.width, p.height);
        else if (endsWith(name, ".ico"))
            checkIco(b, p.width);
        else
            ADD_FAILURE() << "unexpected file type";
    }
}

// The files without which the program or one of its dialogs cannot be
// created, by the exact names (and case) the program opens.
TEST(InstallPictures, FilesNeededAtStartArePresent)
{
    const fs::path dir = installDir();
    ASSERT_FALSE(dir.empty()) << "QUORVIK_INSTALL_DIR is not set";
    const char* needed[] = {
        "inp_num.bmp", "inp_rot_line.bmp", "inp_trans.bmp", "sel_win.bmp", "sel_seg.bmp", "dupli_on.bmp",
        "dupli_off.bmp", "para_hori_3pts.bmp", "para_verti_3pts.bmp", "para_hori_2pts_tang.bmp",
        "para_verti_2pts_tang.bmp", "config_mat_hrdplast.bmp", "config_mot_3stp0svr.bmp", "config_cnc_mach3.bmp",
        "leadrefpic1.bmp", "qvlogo.ico", "outline_pic.bmp", "sans_pic.bmp", "White.JPG",
        "axis_lefthand_topleft.bmp", "axis_righthand_bottomleft.bmp",
    };
    for (const char* name : needed)
        EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
}
