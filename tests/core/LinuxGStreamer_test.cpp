/*
 * Checks how file paths become file addresses for GStreamer and how the player calls treat a
 * missing player. No sound is played: the only player made points at a file that does not exist.
 */
#include "core/LinuxGStreamer.h"

#include <fstream>

#include "tests/support/TestEnv.h"
#include <gtest/gtest.h>

namespace {

TEST(LinuxGStreamer, FileAddressesArePercentEncoded) {
  // Letters, digits and / - . _ ~ stay; other bytes become % and two upper-case hex digits.
  // Encoding goes byte by byte, so é, C3 A9 in UTF-8, gives %C3%A9.
  struct Case {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/home/user/Sounds/door bell #2.wav", "file:///home/user/Sounds/door%20bell%20%232.wav"},
      {"/tmp/Caf\xC3\xA9+(1).mp3", "file:///tmp/Caf%C3%A9%2B%281%29.mp3"},
      {"/a/100%?x:y~_-.z", "file:///a/100%25%3Fx%3Ay~_-.z"},
      {"/t/\x01\x0F", "file:///t/%01%0F"},
  };
  for (const auto& c : cases) EXPECT_EQ(LinuxGStreamer::PathToURI(c.path), c.uri) << c.path;

  const auto dir = kc_test::FreshFolder("gst-uri");
  std::ofstream(dir / "door bell #2.wav") << "RIFF";
  EXPECT_EQ(LinuxGStreamer::FileToURI(fw::FolderItem((dir / "door bell #2.wav").string())),
            LinuxGStreamer::PathToURI(dir.string()) + "/door%20bell%20%232.wav");
  // Unlike PathToURI, FileToURI gives an empty address for a missing file.
  EXPECT_EQ(LinuxGStreamer::FileToURI(fw::FolderItem((dir / "missing.wav").string())), "");
  EXPECT_EQ(LinuxGStreamer::FileToURI(fw::FolderItem()), "");
}

TEST(LinuxGStreamer, NoPlayerIsIgnoredAndReleaseForgetsThePlayer) {
  LinuxGStreamer::Player none;
  LinuxGStreamer::Play(none);
  LinuxGStreamer::Pause(none);
  LinuxGStreamer::Stop(none);
  LinuxGStreamer::SetVolume(none, 0.5);
  LinuxGStreamer::ReleasePlayer(none);
  EXPECT_EQ(LinuxGStreamer::GetPositionMs(none), -1);
  EXPECT_EQ(LinuxGStreamer::CreatePlayer(""), nullptr);

  auto p = LinuxGStreamer::CreatePlayer("file:///nonexistent/x.wav");
  ASSERT_TRUE(p);
  // Volume is limited to 1.0 at the top.
  LinuxGStreamer::SetVolume(p, 2.5);
  EXPECT_DOUBLE_EQ(p->Volume(), 1.0);
  // Also clears the caller's pointer.
  LinuxGStreamer::ReleasePlayer(p);
  EXPECT_EQ(p, nullptr);
}

}  // namespace
