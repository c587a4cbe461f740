#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        sf::Log::SetStderr(false);
        dir = fs::temp_directory_path() / ("sf_store_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningAndKeepTheirTypes) {
    {
        sf::SettingsStore s(path);
        EXPECT_EQ(s.GetInt("LEVEL", 1), 1) << "a missing key reads its default";
        EXPECT_TRUE(s.SetInt("LEVEL", 4));
        EXPECT_TRUE(s.SetFloat("XP", 0.75f));
        EXPECT_TRUE(s.SetString("NAME", "it's \"quoted\"; DROP TABLE settings;"));
        EXPECT_TRUE(s.SetInt("LEVEL", 5));
    }
    sf::SettingsStore s(path);
    EXPECT_FALSE(s.WasRecovered());
    EXPECT_EQ(s.GetInt("LEVEL", 1), 5);
    EXPECT_FLOAT_EQ(s.GetFloat("XP", 0), 0.75f);
    EXPECT_EQ(s.GetString("NAME"), "it's \"quoted\"; DROP TABLE settings;");
    // A value of another type reads as missing.
    EXPECT_EQ(s.GetInt("XP", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("LEVEL", -1.f), -1.f);
}

TEST_F(SettingsStoreTest, EveryReportedWriteSurvivesAKillMidStream) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        sf::SettingsStore s(path);
        for (int i = 0; i < 100000; ++i) {
            if (!s.SetInt("K" + std::to_string(i), i)) ::_exit(3);
            // Reported only once committed.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    int last = -1, v;
    while (last < 1500 && ::read(fds[0], &v, sizeof v) == sizeof v) last = v;
    ::kill(child, SIGKILL);
    // Drain what the child managed to report before it died.
    while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed; write more keys";
    ASSERT_GE(last, 1500);

    sf::LogCapture log;
    sf::SettingsStore s(path);
    EXPECT_FALSE(s.WasRecovered()) << "the store must pass its integrity check after a kill";
    for (int i = 0; i <= last; ++i) ASSERT_EQ(s.GetInt("K" + std::to_string(i), -1), i) << "lost committed write " << i;
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreTest, AGarbageFileIsMovedAsideAndDefaultsAreRead) {
    { std::ofstream(path) << "this is not a database, just some bytes that happen to be here\n"; }
    sf::LogCapture log;
    sf::SettingsStore s(path);
    EXPECT_TRUE(s.WasRecovered());
    EXPECT_EQ(s.GetInt("LEVEL", 1), 1);
    EXPECT_TRUE(s.SetInt("LEVEL", 2));
    EXPECT_EQ(s.GetInt("LEVEL", 1), 2);
    EXPECT_TRUE(log.Contains("moved to"));
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.db.broken-", 0) == 0) {
            ++aside;
            std::ifstream in(e.path());
            std::string first;
            std::getline(in, first);
            EXPECT_EQ(first, "this is not a database, just some bytes that happen to be here") << "kept as it was";
        }
    EXPECT_EQ(aside, 1);
}

TEST_F(SettingsStoreTest, ADamagedDatabaseFailsItsCheckAndIsReplaced) {
    {
        sf::SettingsStore s(path);
        for (int i = 0; i < 2000; ++i) s.SetString("KEY" + std::to_string(i), std::string(200, 'x'));
    }
    // Checkpointed into the main file by the close; now scribble over its interior pages.
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 * 3);
        std::string junk(4096 * 4, '\x5a');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    sf::LogCapture log;
    sf::SettingsStore s(path);
    EXPECT_TRUE(s.WasRecovered());
    EXPECT_EQ(s.GetString("KEY5", "default"), "default");
    EXPECT_TRUE(s.SetInt("LEVEL", 3));
    EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
