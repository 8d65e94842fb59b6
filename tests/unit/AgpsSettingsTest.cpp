#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "TempDir.h"
#include "agps/AgpsSettings.h"

namespace quelmar::agps {
namespace {

class SettingsFile : public ::testing::Test {
 protected:
  // Writes the user's file with that mode and loads it.
  Result<AgpsSettings> Load(const std::string& text, mode_t mode = 0600) {
    { std::ofstream(file_) << text; }
    ::chmod(file_.c_str(), mode);
    return LoadAgpsSettings({file_, {}});
  }
  // The reason a file is refused with; empty when it is accepted.
  std::string Refusal(const std::string& text, mode_t mode) {
    const auto loaded = Load(text, mode);
    return loaded ? std::string() : loaded.error().detail;
  }

  testing::TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "agps.conf";
};

// The example of the README's settings section, exactly as a user would copy it.
std::string ReadmeExample() {
  std::ifstream readme(QUELMAR_README);
  std::stringstream text;
  text << readme.rdbuf();
  const std::string all = text.str();
  const auto start = all.find("```ini\n");
  const auto end = all.find("```", start + 7);
  if (start == std::string::npos || end == std::string::npos) return {};
  return all.substr(start + 7, end - start - 7);
}

TEST_F(SettingsFile, TheReadmeExampleWorksAsWritten) {
  const std::string example = ReadmeExample();
  ASSERT_NE(example.find("server="), std::string::npos) << "no settings example in the README";
  const AgpsSettings settings = *Load(example);
  EXPECT_EQ(settings.server, "ftp.example.net");
  EXPECT_EQ(settings.port, 21);
  EXPECT_EQ(settings.user, "myaccount");
  EXPECT_EQ(settings.password, "my-secret");
}

TEST_F(SettingsFile, CommentsStartAtAHashAfterWhiteSpace) {
  const AgpsSettings settings = *Load(
      "# the assistance server\n"
      "   # indented comment\n"
      "server = 192.0.2.7:2121\t# a port of its own\n"
      "user=name#1\n"
      "password=pa#ss #not part of it\n");
  EXPECT_EQ(settings.server, "192.0.2.7");
  EXPECT_EQ(settings.port, 2121);
  EXPECT_EQ(settings.user, "name#1") << "a # inside a value belongs to it";
  EXPECT_EQ(settings.password, "pa#ss");
}

TEST_F(SettingsFile, OnlyAPasswordOthersCanReachIsRefused) {
  const std::string withPassword = "server=192.0.2.7\nuser=demo\npassword=s3cret\n";
  const std::string withoutPassword = "server=192.0.2.7\nuser=anonymous\n";
  const std::string accountInUrl = "url=https://alice:pw@epo.example.net/MTK7d.EPO\n";
  const struct {
    const char* legend;
    std::string text;
    mode_t mode;
    const char* reason;  // empty: accepted
  } cases[] = {
      {"private", withPassword, 0600, ""},
      {"readable by all", withPassword, 0644, "other users may read it"},
      {"readable by the group", withPassword, 0640, "other users may read it"},
      {"writable by the group", withPassword, 0620, "other users may change it"},
      {"open to all", withPassword, 0666, "other users may read and change it"},
      {"no password, readable by all", withoutPassword, 0644, ""},
      {"no password, open to all", withoutPassword, 0666, ""},
      {"account in the url, readable by all", accountInUrl, 0644, "other users may read it"},
      {"account in the url, writable by the group", accountInUrl, 0620,
       "other users may change it"},
      {"account in the url, private", accountInUrl, 0600, ""},
      {"url without an account, readable by all", "url=https://epo.example.net/MTK7d.EPO\n", 0644,
       ""},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal(c.text, c.mode);
    if (*c.reason == '\0') {
      EXPECT_EQ(refusal, "") << c.legend;
      continue;
    }
    EXPECT_NE(refusal.find(std::string("holds a password but ") + c.reason), std::string::npos)
        << c.legend << ": " << refusal;
    EXPECT_NE(refusal.find("chmod 600"), std::string::npos) << c.legend;
  }
}

TEST_F(SettingsFile, ServerTakesAPortAndIPv6Addresses) {
  const struct {
    const char* line;
    const char* host;  // nullptr: refused
    int port;
  } cases[] = {
      {"server=192.0.2.7", "192.0.2.7", 21},
      {"server=ftp.example.net:2121", "ftp.example.net", 2121},
      {"server=[::1]:2121", "::1", 2121},
      {"server=[2001:db8::7]", "2001:db8::7", 21},
      {"server=::1", "::1", 21},
      {"server=2001:db8::7", "2001:db8::7", 21},
      {"server=host:", nullptr, 0},
      {"server=host:70000", nullptr, 0},
      {"server=[::1]2121", nullptr, 0},
      {"server=[::1", nullptr, 0},
      {"server=:2121", nullptr, 0},
  };
  for (const auto& c : cases) {
    const auto loaded = Load(std::string(c.line) + "\n");
    if (c.host == nullptr) {
      EXPECT_FALSE(loaded) << c.line;
      continue;
    }
    ASSERT_TRUE(loaded) << c.line << ": " << loaded.error().detail;
    EXPECT_EQ(loaded->server, c.host) << c.line;
    EXPECT_EQ(loaded->port, c.port) << c.line;
  }
}

}  // namespace
}  // namespace quelmar::agps
