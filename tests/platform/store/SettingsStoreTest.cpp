#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include "FaultyDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <climits>
#include <fstream>
#include <map>
#include <thread>
#include <vector>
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

// The files of the store's folder: name, size and a hash of the contents.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        files[e.path().filename().string()] = std::to_string(bytes.size()) + " bytes, hash " +
                                              std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

bool AnythingMovedAside(const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

// Another program (the sqlite3 shell, a second copy of the game) holding the store locked is no
// damage: the store waits for it and reads it; a lock held past every retry leaves the file as
// it is and the run in memory.
TEST_F(SettingsStoreTest, AStoreLockedByAnotherProgramIsWaitedForAndNeverReplaced) {
    { sf::SettingsStore(path).SetInt("COINS", 1234); }
    auto lock = [&] {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT OR REPLACE INTO settings VALUES('OTHER', 0, 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        return other;
    };
    {
        sqlite3* other = lock();
        std::thread release([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        });
        sf::LogCapture log;
        sf::SettingsStore s(path);
        release.join();
        EXPECT_FALSE(s.InMemoryOnly());
        EXPECT_EQ(s.GetInt("COINS", 0), 1234);
        EXPECT_EQ(s.GetInt("OTHER", 0), 1);
        EXPECT_TRUE(s.SetInt("COINS", 1235));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    }
    {
        sqlite3* other = lock();
        {
            sf::LogCapture log;
            sf::SettingsStore s(path);
            EXPECT_TRUE(s.InMemoryOnly());
            EXPECT_TRUE(log.Contains("settings will not be kept"));
        }
        sqlite3_close(other);
    }
    EXPECT_FALSE(AnythingMovedAside(dir));
    sf::SettingsStore s(path);
    EXPECT_FALSE(s.WasRecovered());
    EXPECT_EQ(s.GetInt("COINS", 0), 1235);
}

// Runs of the game started at the same moment on a fresh folder all open the one store and keep
// every write; none is taken for a damaged file.
TEST_F(SettingsStoreTest, InstancesStartedTogetherOnAFreshFolderKeepEveryWrite) {
    constexpr int kRounds = 30, kInstances = 4, kWrites = 5;
    for (int round = 0; round < kRounds; ++round) {
        fs::path folder = dir / ("round" + std::to_string(round));
        std::string file = (folder / "settings.db").string();
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < kInstances; ++c) {
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                char b;
                if (::read(go[0], &b, 1) != 0) ::_exit(5);  // released together when the pipe closes
                sf::SettingsStore s(file);
                if (s.WasRecovered() || s.InMemoryOnly()) ::_exit(3);
                for (int i = 0; i < kWrites; ++i)
                    if (!s.SetInt("P" + std::to_string(c) + "_" + std::to_string(i), i)) ::_exit(4);
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": status " << status;
        }
        EXPECT_FALSE(AnythingMovedAside(folder)) << "round " << round;
        sf::SettingsStore s(file);
        for (int c = 0; c < kInstances; ++c)
            for (int i = 0; i < kWrites; ++i)
                ASSERT_EQ(s.GetInt("P" + std::to_string(c) + "_" + std::to_string(i), -1), i) << "round " << round;
    }
}

// A full disk or a folder that cannot be written is no damage either: the run reads the
// player's values, keeps its own changes in memory, says once that they will not be kept, and
// leaves the file exactly as it was for the next run.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsReadAndLeftUntouched) {
    for (auto fault : {sftest::FaultyDisk::Fault::Full, sftest::FaultyDisk::Fault::ReadOnlyDir}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        { sf::SettingsStore(path).SetInt("COINS", 1234); }
        auto before = Snapshot(dir);
        {
            sftest::FaultyDisk disk(fault);
            sf::LogCapture log;
            sf::SettingsStore s(path);
            EXPECT_TRUE(s.InMemoryOnly());
            EXPECT_FALSE(s.WasRecovered());
            EXPECT_EQ(s.GetInt("COINS", 0), 1234);
            EXPECT_TRUE(s.SetInt("COINS", 1235));
            EXPECT_EQ(s.GetInt("COINS", 0), 1235) << "the run plays on with its own changes";
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("settings will not be kept")) << log.Lines()[0];
        }
        // SQLite may leave its empty side files (-wal, -shm) where it could not tidy them away.
        EXPECT_EQ(Snapshot(dir)["settings.db"], before["settings.db"]) << "the file is left as it was";
        EXPECT_FALSE(AnythingMovedAside(dir));
        sf::SettingsStore s(path);
        EXPECT_FALSE(s.InMemoryOnly());
        EXPECT_EQ(s.GetInt("COINS", 0), 1234);
    }
    // A fresh folder on a full disk leaves no empty store behind to be taken for the real one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        sftest::FaultyDisk disk(sftest::FaultyDisk::Fault::Full);
        sf::SettingsStore s(path);
        EXPECT_TRUE(s.InMemoryOnly());
    }
    EXPECT_FALSE(fs::exists(path));
}

// Values another program wrote read within range: ints saturate, floats a float cannot hold
// read as the default, a value of the wrong kind reads as missing.
TEST_F(SettingsStoreTest, StoredValuesReadWithinRange) {
    { sf::SettingsStore s(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('COINS', 0, 9223372036854775807), ('DEBT', 0, -9223372036854775808),"
                           "('WORD', 0, 'twelve'), ('HIGH_SCORE', 1, 1e39), ('LOW', 1, -1e300), ('NAN', 1, NULL),"
                           "('XP', 1, 0.5), ('WHOLE', 1, 3)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    sf::SettingsStore s(path);
    EXPECT_EQ(s.GetInt("COINS", 0), INT_MAX);
    EXPECT_EQ(s.GetInt("DEBT", 0), INT_MIN);
    EXPECT_EQ(s.GetInt("WORD", 7), 7);
    EXPECT_EQ(s.GetFloat("HIGH_SCORE", 0.f), 0.f);
    EXPECT_EQ(s.GetFloat("LOW", 2.f), 2.f);
    EXPECT_EQ(s.GetFloat("NAN", 2.f), 2.f);
    EXPECT_EQ(s.GetFloat("XP", 0.f), 0.5f);
    EXPECT_EQ(s.GetFloat("WHOLE", 0.f), 3.f);
}

}  // namespace
