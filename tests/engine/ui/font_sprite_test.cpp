// The interface's assets: fonts found on the system and laid out, sprites from images and icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "engine/core/debug.h"
#include "engine/data/assets.h"
#include "engine/render/font.h"
#include "engine/render/image_file.h"
#include "engine/render/sprite.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/ui_module.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Fixture for the asset tests. Each test gets a fresh object and so a fresh world; whatever a test
// changes through the static Assets calls is not a member here.
class AssetTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the world already exists when the interface
  // types are registered.
  AssetTest() { RegisterUiTypes(); }
  template <class T>
  T* Get(const std::string& spec, std::string& error) {
    return Assets::Get<T>(spec, error);
  }
  // Writes `image` as `file` in a new folder `name` of the test's own; the folder's path.
  std::string FolderWithPicture(const std::string& name, const std::string& file,
                                const ImagePixels& image) {
    // WritePng needs the folder to exist first. The check is EXPECT, since ASSERT cannot be used
    // in a function that returns a value; a failed write is recorded and the path still comes
    // back.
    const std::string root = world.tempDir() + "/" + name;
    std::filesystem::create_directories(root);
    EXPECT_TRUE(WritePng(root + "/" + file, image));
    return root;
  }
  TestWorld world;
};

// A picture of one value in every channel of every pixel.
ImagePixels PlainPicture(int width, int height, uint8_t value) {
  ImagePixels image;
  image.width = width;
  image.height = height;
  // Four bytes per pixel; the cast makes the whole product a size_t. A 4x5 picture gets 80 bytes.
  image.rgba.assign(static_cast<size_t>(width) * height * 4, value);
  return image;
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps every byte as it is on disk, which the PNG tests need in order to cut and
  // patch files. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AssetTest, SystemFontsByName) {
  for (const char* name : {"dejavu-sans", "dejavu-sans-bold", "fontawesome"}) {
    std::string error;
    Font* font = Get<Font>(name, error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_GE(font->LineHeight(40), 40.0f) << name;
  }
  std::string error;
  // A name that is not known must give null and a message that helps: it says what is wrong and
  // lists names that would work.
  EXPECT_EQ(Get<Font>("comic-sans", error), nullptr);
  EXPECT_NE(error.find("unknown font"), std::string::npos) << error;
  EXPECT_NE(error.find("dejavu-sans"), std::string::npos)
      << "the known names are listed: " << error;
}

TEST_F(AssetTest, FontFilesUnderTheAssetsFolder) {
  std::string error;
  // Specs that are paths fail with null as well. The missing file must be named in the message;
  // for the path that climbs out of the folder only some message is required.
  EXPECT_EQ(Get<Font>("fonts/missing.ttf", error), nullptr);
  EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(Get<Font>("../../etc/x.ttf", error), nullptr);
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_EQ(Get<Font>("sprites/button.png.ttf", error), nullptr) << "not a file";
  std::string notAFont;
  // This file exists, so the failure has to come from its content and not from the path.
  EXPECT_EQ(Font::FromFile(SourcePath("assets/sprites/button.png"), notAFont), nullptr);
  EXPECT_NE(notAFont.find("not a TrueType font"), std::string::npos) << notAFont;
}

TEST_F(AssetTest, Utf8CodePoints) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codePoints;
  };
  // Two bytes C3 A9 decode as (0x03 << 6) | 0x29 = 0xE9. The literals with a following A are split
  // in two because a hex escape takes in every hex digit after it: "\x82A" would be read as one
  // escape.
  const Case cases[] = {
      {"A$", {'A', '$'}},
      {"\xC3\xA9", {0xE9}},             // é
      {"\xE2\x82\xAC", {0x20AC}},       // €
      {"\xF0\x9F\x98\x80", {0x1F600}},  // an emoji
      {"\xFF"
       "A",
       {0xFFFD, 'A'}},  // a byte that starts nothing
      {"\xE2\x82"
       "A",
       {0xFFFD, 0xFFFD, 'A'}},  // cut short: each byte on its own
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // NextCodePoint moves the offset past what it has read and returns false at the end of the
    // text, so cp is read only after a call that has set it.
    size_t offset = 0;
    uint32_t cp;
    while (Font::NextCodePoint(c.text, offset, cp)) got.push_back(cp);
    EXPECT_EQ(got, c.codePoints) << c.text;
  }
}

TEST_F(AssetTest, LayoutMeasuresAndPlacesLines) {
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  // The height counts both lines, while the width is that of the wider one, here "Level".
  const Vec2 size = font->Measure("Level\n12", 50);
  EXPECT_FLOAT_EQ(size.y, 2 * font->LineHeight(50));
  EXPECT_FLOAT_EQ(size.x, font->MeasureLine("Level", 50));
  std::vector<GlyphQuad> quads;
  // The line break takes up a byte of the text but yields no quad: a, b, c, d sit at bytes 0, 1,
  // 3, 4, so the third quad has offset 3. Layout's y grows downwards, which is why the second line
  // has the larger values.
  font->Layout("ab\ncd", 50, TextAlign::Left, quads);
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[2].textOffset, 3u) << "'c' after the line break";
  EXPECT_GT(quads[2].min.y, quads[0].max.y - 1.0f) << "the second line lies below the first";
  for (const GlyphQuad& q : quads) {
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_LE(q.uvMax.y, 1.0f);
    EXPECT_LT(q.min.x, q.max.x);
  }
}

// The web build's fonts hold only the glyphs the game draws (tools/web_fonts.py): the game's texts
// measure as with the system's fonts, kerning included, and a character they lack is told once.
TEST_F(AssetTest, WebFontsLayTheGameTextsOutAsTheSystemFontsAndTellAMissingGlyph) {
  const std::string folder = std::string(OVERHEAT_SOURCE_DIR) + "/engine/platform/web/fonts/";
  for (const char* name : {"dejavu-sans", "dejavu-sans-bold"}) {
    std::string error;
    const Font* system = Get<Font>(name, error);
    ASSERT_NE(system, nullptr) << error;
    // The web font is looked up under the file name of the system font, so both sides of the
    // comparison are the same face.
    const std::string file = std::filesystem::path(system->path()).filename().string();
    std::unique_ptr<Font> web = Font::FromFile(folder + file, error);
    ASSERT_NE(web, nullptr) << error;
    for (const char* text :
         {"1ST PLACE \xC3\x97"
          "5",
          "AVAYA Tower WAVE 10.5 s \xE2\x86\x92 9.8 s", "$1,250 + 15% {Level} [x] ~!?"}) {
      // "AVAYA" has pairs that kerning moves together, so a font that lost its kerning would
      // measure wider. The escapes are the multiplication sign U+00D7 and the arrow U+2192.
      EXPECT_FLOAT_EQ(web->MeasureLine(text, 40), system->MeasureLine(text, 40)) << file << text;
      EXPECT_TRUE(web->HasGlyph(0xD7)) << file;
    }
    // Messages from loading and measuring must not count below, so the capture is emptied just
    // before the two layouts.
    Debug::ClearCaptured();
    std::vector<GlyphQuad> quads;
    // Both texts lack the same character. The message quotes the text that met it first, so the
    // second layout must add nothing: one matching line, and one line in all.
    web->Layout("caf\xC3\xA9", 40, TextAlign::Left, quads);
    web->Layout("caf\xC3\xA9 au lait", 40, TextAlign::Left, quads);
    const std::string told = "ui: font " + folder + file +
                             " has no glyph for U+00E9 (in \"caf\xC3\xA9\"): it shows as a box";
    EXPECT_EQ(Debug::CountCaptured(told), 1) << file;
    EXPECT_EQ(Debug::Captured().size(), 1u) << file;
  }
}

TEST_F(AssetTest, AtlasGrowsByPagesWithoutMovingGlyphs) {
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  std::vector<GlyphQuad> first;
  // The quad kept here records the page and the place of the glyph before the atlas has to grow.
  font->LayoutLine("A", 120, {0, 0}, first);
  ASSERT_EQ(first.size(), 1u);
  // Enough large glyphs to fill more than one 512x512 page.
  std::string many;
  // The two loops add A to Z and a to z, 52 letters; at three sizes that makes 156 quads to lay
  // out.
  for (uint32_t c = 0x41; c < 0x41 + 26; ++c) many += static_cast<char>(c);
  for (uint32_t c = 0x61; c < 0x61 + 26; ++c) many += static_cast<char>(c);
  std::set<TextureId> pages;
  for (float size : {128.0f, 96.0f, 80.0f}) {
    std::vector<GlyphQuad> quads;
    font->LayoutLine(many, size, {0, 0}, quads);
    for (const GlyphQuad& q : quads) pages.insert(q.texture);
  }
  EXPECT_GT(pages.size(), 1u);
  std::vector<GlyphQuad> again;
  // The same letter at the same size must still have its old page and corner. Quads laid out
  // before the atlas grew would otherwise point at the wrong pixels.
  font->LayoutLine("A", 120, {0, 0}, again);
  EXPECT_EQ(again[0].texture, first[0].texture);
  EXPECT_EQ(again[0].uvMin, first[0].uvMin);
}

TEST_F(AssetTest, IconSprites) {
  std::string error;
  Sprite* star = Get<Sprite>("icon/star", error);
  ASSERT_NE(star, nullptr) << error;
  EXPECT_EQ(star->size(), Vec2(128, 128));
  int w = 0, h = 0;
  const std::vector<uint8_t>* pixels = UiDrawList::TexturePixels(star->texture(), &w, &h);
  ASSERT_NE(pixels, nullptr);
  // Rows follow one another with four bytes per pixel, alpha last. At (64, 64) in a 128 wide
  // picture that is (64 * 128 + 64) * 4 + 3 = 33027.
  const auto alpha = [&](int x, int y) {
    return (*pixels)[(static_cast<size_t>(y) * w + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(64, 64), 255) << "the star's middle";
  EXPECT_EQ(alpha(2, 2), 0) << "a corner";
  // This is the first byte of the corner pixel, which is fully transparent: the colour stays white
  // even where nothing shows.
  EXPECT_EQ((*pixels)[0], 255) << "white, so that a colour tints it";
  for (const char* name :
       {"volume-up", "volume-off", "mobile", "gear", "cog", "lock", "check", "dollar"})
    EXPECT_NE(Sprite::IconCodePoint(name), 0u) << name;
  // Two names may stand for one icon.
  EXPECT_EQ(Sprite::IconCodePoint("gear"), Sprite::IconCodePoint("cog"));
  EXPECT_EQ(Get<Sprite>("icon/unicorn", error), nullptr);
  EXPECT_NE(error.find("unknown icon"), std::string::npos) << error;
  EXPECT_NE(error.find("volume-up"), std::string::npos) << error;
}

TEST_F(AssetTest, ImageSprites) {
  std::string error;
  Sprite* button = Get<Sprite>("sprites/button.png", error);
  ASSERT_NE(button, nullptr) << error;
  EXPECT_EQ(button->size(), Vec2(256, 128));
  EXPECT_EQ(button->uvMin(), Vec2(0.0f));
  EXPECT_EQ(button->uvMax(), Vec2(1.0f));
  EXPECT_EQ(Get<Sprite>("sprites/nothing.png", error), nullptr);
  EXPECT_NE(error.find("sprites/nothing.png"), std::string::npos) << error;
  // The same missing file, now named by a component in a scene, must make the scene's load report
  // an error too.
  EXPECT_NE(world.LoadError(R"({"objects": [{"name": "I", "components": [
      {"type": "Image", "sprite": "sprite:sprites/nothing.png"}]}]})"),
            "");
}

// A picture's pixels are kept only once they are read (drawn), yet a broken file is still an
// error when it is loaded.
TEST_F(AssetTest, ImageSpritePixelsAreTheFilesAndABrokenFileFailsTheLoad) {
  ImagePixels image;
  image.width = 3;
  image.height = 2;
  // The bytes run 0, 10, 20 up to 230, all different, so a swapped channel, row or pixel would
  // show in the comparison. Alpha varies with them, starting at 30.
  for (int i = 0; i < 3 * 2 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i * 10));
  const std::string root = FolderWithPicture("pictures", "p.png", image);
  const std::string bytes = FileBytes(root + "/p.png");
  // The temporary stream is closed at the end of this statement, so the half file is complete on
  // disk before anything loads it.
  std::ofstream(root + "/broken.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  Assets::SetRoot(root);

  std::string error;
  Sprite* sprite = Assets::Get<Sprite>("p.png", error);
  ASSERT_NE(sprite, nullptr) << error;
  EXPECT_EQ(sprite->size(), Vec2(3, 2));
  int w = 0, h = 0;
  const std::vector<uint8_t>* pixels = UiDrawList::TexturePixels(sprite->texture(), &w, &h);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(*pixels, image.rgba);

  EXPECT_EQ(Assets::Get<Sprite>("broken.png", error), nullptr);
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// A PNG whose chunks are whole is measured at load and decoded only when shown; one whose
// picture then cannot be decoded (its compressed data replaced, its checksums made to fit) is
// told once, naming the file, and shows as transparent pixels.
TEST_F(AssetTest, APngThatIsWholeButCannotBeDecodedIsToldWhenShown) {
  const std::string root = FolderWithPicture("undecodable", "p.png", PlainPicture(4, 5, 200));
  std::string bytes = FileBytes(root + "/p.png");
  // A PNG chunk is a four-byte length, a four-byte type, the data and a four-byte checksum. All
  // offsets below count from the type.
  const size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // The length is stored high byte first. Only its two low bytes are read, enough for a chunk
  // below 65536 bytes: 0x01 0x2C would be 300.
  const size_t length = (static_cast<unsigned char>(bytes[idat - 2]) << 8) |
                        static_cast<unsigned char>(bytes[idat - 1]);
  // The data keeps its length, so the chunks still line up. The first byte now names compression
  // method 15, where PNG allows only 8.
  for (size_t i = idat + 4; i < idat + 4 + length; ++i) bytes[i] = '\xFF';
  // The checksum covers the type and the data but not the length field, hence length + 4 bytes
  // from the type on.
  const uint32_t c = Crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + idat, length + 4);
  // Written high byte first: k = 0 takes the top eight bits, k = 3 the lowest.
  for (int k = 0; k < 4; ++k)
    bytes[idat + 4 + length + k] = static_cast<char>((c >> (24 - 8 * k)) & 0xFF);
  std::ofstream(root + "/p.png", std::ios::binary | std::ios::trunc) << bytes;
  Assets::SetRoot(root);

  std::string error;
  Sprite* sprite = Assets::Get<Sprite>("p.png", error);
  ASSERT_NE(sprite, nullptr) << error;
  EXPECT_EQ(sprite->size(), Vec2(4, 5));
  // Emptied after the load, so that what is counted below comes from asking for the pixels.
  Debug::ClearCaptured();
  const std::vector<uint8_t>* pixels =
      UiDrawList::TexturePixels(sprite->texture(), nullptr, nullptr);
  ASSERT_NE(pixels, nullptr);
  // The size measured at load still holds: 4 * 5 pixels of four zero bytes.
  EXPECT_EQ(*pixels, std::vector<uint8_t>(4 * 5 * 4, 0));
  int told = 0;
  for (const std::string& line : Debug::Captured())
    told +=
        line.find("p.png") != std::string::npos && line.find("cannot be read") != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST_F(AssetTest, SpriteSettingsBesideTheImage) {
  std::string error;
  Sprite* button = Assets::Get<Sprite>("sprites/button.png", error);
  ASSERT_NE(button, nullptr) << error;
  // Read from the project's own assets, so it has to come before the root is changed.
  EXPECT_EQ(button->border(), Vec4(44.0f));
  // A folder of our own holding a 64x32 image and, case by case, its settings file.
  const std::string root = FolderWithPicture("assets", "s.png", PlainPicture(64, 32, 255));
  Assets::SetRoot(root);
  struct Case {
    const char* settings;
    const char* error;  // "" when it loads
    Vec4 border;
  };
  // Borders must fit the picture: 8 + 8 and 4 + 4 do, while 40 + 40 = 80 exceeds both 64 and 32.
  // The last text is JSON that breaks off; such errors must name the settings file.
  const Case cases[] = {
      {R"({"border": [8, 4, 8, 4]})", "", {8, 4, 8, 4}},
      {R"({"border": [40, 0, 40, 0]})", "does not fit the 64x32 image", {}},
      {R"({"border": [-1, 0, 0, 0]})", "does not fit", {}},
      {R"({"borders": [1, 1, 1, 1]})", "unknown key", {}},
      {R"({"border": [1, 1]})", "s.png.json", {}},
      {R"({"border": )", "s.png.json", {}},
  };
  for (const Case& c : cases) {
    // Without this the sprite of an earlier case could be handed out again and the new settings
    // never read.
    Assets::Clear();
    Assets::SetRoot(root);
    // The settings file is named after the whole image name plus ".json". Opening it for writing
    // drops the text of the case before.
    std::ofstream(root + "/s.png.json") << c.settings;
    error.clear();
    Sprite* sprite = Assets::Get<Sprite>("s.png", error);
    if (!*c.error) {
      ASSERT_NE(sprite, nullptr) << error;
      EXPECT_EQ(sprite->border(), c.border);
    } else {
      EXPECT_EQ(sprite, nullptr) << c.settings;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.settings << ": " << error;
    }
  }
  // Points the assets back at the project's folder, away from this test's own.
  Assets::SetRoot(SourcePath("assets"));
}

}  // namespace
}  // namespace engine::test
