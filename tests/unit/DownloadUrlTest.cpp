#include <gtest/gtest.h>

#include "agps/DownloadUrl.h"
#include "agps/FtpDownload.h"

namespace quelmar::agps {
namespace {

TEST(DownloadUrl, AnAccountIsNeverShown) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"http://alice:pw123@127.0.0.1:28080/nothing", "http://***@127.0.0.1:28080/nothing"},
      {"ftp://demo@[::1]:2121/MTK7d.EPO", "ftp://***@[::1]:2121/MTK7d.EPO"},
      {"https://a:p@ss@host/f", "https://***@host/f"},  // an "@" in the password
      {"https://host/path@2x?q=a@b#c@d", "https://host/path@2x?q=a@b#c@d"},  // none in the host
      {"https://host?q=a@b", "https://host?q=a@b"},
      {"https://epo.example.net/MTK7d.EPO", "https://epo.example.net/MTK7d.EPO"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RedactedUrl(c.url), c.shown) << c.url;
    EXPECT_EQ(HasUserInfo(c.url), std::string(c.url) != c.shown) << c.url;
  }
}

TEST(DownloadUrl, SourceOfServerSettings) {
  AgpsSettings server;
  server.server = "::1";
  server.port = 2121;
  EXPECT_EQ(DownloadSource(server), "[::1]:2121");
  server.server = "192.0.2.7";
  EXPECT_EQ(DownloadSource(server), "192.0.2.7:2121");
  server.url = "ftp://demo:s3cret@192.0.2.7/MTK7d.EPO";
  EXPECT_EQ(DownloadSource(server), "ftp://***@192.0.2.7/MTK7d.EPO");
}

}  // namespace
}  // namespace quelmar::agps
