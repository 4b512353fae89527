// The settings store: the file format, reading values back, damaged files, and crash safety.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "engine/services/store_file.h"
#include "engine/services/user_defaults.h"
#include "platform/common/file_user_defaults.h"
#include "platform/common/json_values.h"
#include "shared/temp_dir.h"
#include "tests/fixtures/log_capture.h"

namespace {

using engine::StoreMap;
using engine::StoreValue;

// Checks the settings store from its text format up to a process killed in the middle of saving.
// parseStoreFile and formatStoreFile turn a StoreMap into one JSON line per entry and back, and
// the parser drops bad lines and counts them. MemoryUserDefaults shows how the getters convert
// between types and how writes are observed. FileUserDefaults adds the file: it reads its
// directory's file when opened, keeps values in memory, and saves on flush or destruction. The
// last test kills a writer again and again and expects each reopened store to hold one complete
// flush.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// --- the file format ---

struct ParseCase {
  // Becomes part of the test's name, so it may use only letters, digits and underscores.
  const char* name;
  std::string text;
  StoreMap expected;
  size_t badEntries;
};

class StoreFileParse : public testing::TestWithParam<ParseCase> {};

TEST_P(StoreFileParse, KeepsEveryValidEntryAndCountsTheRest) {
  const ParseCase& c = GetParam();
  // Bad input shows up in the returned counts and not as an exception, so even junk gives a result
  // to compare.
  engine::StoreFileContents got = engine::parseStoreFile(c.text);
  EXPECT_EQ(got.values, c.expected);
  EXPECT_EQ(got.badEntries, c.badEntries);
  // The problem text is filled in exactly when at least one entry was bad.
  EXPECT_EQ(got.firstProblem.empty(), c.badEntries == 0) << got.firstProblem;
}

// Both lines are defined above the cases that use them, since globals in one source file are
// initialised from top to bottom.
const std::string kA = R"({"key":"a","type":"int","value":7})";
const std::string kB = R"({"key":"b","type":"bool","value":true})";

// Blank lines are not entries and do not count as bad. Numbers outside their type are dropped, not
// clamped: 2147483648 is one too many for an int, and 1e39 is beyond the largest float, about
// 3.4e38. A float may be the text "inf" but not "1.5". An unknown member is ignored if it holds a
// plain value, but an array there costs the whole entry. The binary junk is given with its length
// of 9 because it starts with a null byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreFileParse,
    testing::Values(
        ParseCase{"every_type",
                  R"({"key":"b","type":"bool","value":false})"
                  "\n"
                  R"({"key":"i","type":"int","value":-5})"
                  "\n"
                  R"({"key":"f","type":"float","value":0.9})"
                  "\n"
                  R"({"key":"s","type":"string","value":"x y"})"
                  "\n",
                  {{"b", false}, {"i", -5}, {"f", 0.9f}, {"s", std::string("x y")}},
                  0},
        ParseCase{"empty", "", {}, 0},
        ParseCase{"blank_lines_crlf_and_no_final_newline",
                  "\r\n" + kA + "\r\n\n  \n" + kB,
                  {{"a", 7}, {"b", true}},
                  0},
        ParseCase{"later_entry_wins",
                  kA + "\n" + R"({"key":"a","type":"string","value":"z"})",
                  {{"a", std::string("z")}},
                  0},
        ParseCase{"unknown_member_holding_an_array",
                  R"({"value":3,"extra":[1,2],"type":"int","key":"k"})",
                  {},
                  1},
        ParseCase{"members_in_any_order_unknown_scalar_ignored",
                  R"({"value":3,"extra":"x","type":"int","key":"k"})",
                  {{"k", 3}},
                  0},
        ParseCase{"int_limits",
                  R"({"key":"lo","type":"int","value":-2147483648})"
                  "\n"
                  R"({"key":"hi","type":"int","value":2147483647})"
                  "\n"
                  R"({"key":"over","type":"int","value":2147483648})"
                  "\n"
                  R"({"key":"under","type":"int","value":-2147483649})"
                  "\n"
                  R"({"key":"huge","type":"int","value":99999999999999999999999})",
                  {{"lo", std::numeric_limits<int32_t>::min()},
                   {"hi", std::numeric_limits<int32_t>::max()}},
                  3},
        ParseCase{
            "float_forms",
            R"({"key":"whole","type":"float","value":2})"
            "\n"
            R"({"key":"exp","type":"float","value":1.5e3})"
            "\n"
            R"({"key":"inf","type":"float","value":"inf"})"
            "\n"
            R"({"key":"big","type":"float","value":1e39})"
            "\n"
            R"({"key":"bigger","type":"float","value":1e999})"
            "\n"
            R"({"key":"word","type":"float","value":"1.5"})",
            {{"whole", 2.0f}, {"exp", 1500.0f}, {"inf", std::numeric_limits<float>::infinity()}},
            3},
        ParseCase{"value_of_the_wrong_type",
                  R"({"key":"a","type":"int","value":"7"})"
                  "\n"
                  R"({"key":"b","type":"bool","value":1})"
                  "\n"
                  R"({"key":"c","type":"int","value":1.5})"
                  "\n"
                  R"({"key":"d","type":"string","value":null})"
                  "\n"
                  R"({"key":"e","type":"double","value":1})"
                  "\n"
                  R"({"key":5,"type":"int","value":1})",
                  {},
                  6},
        ParseCase{"not_an_entry",
                  "[1,2,3]\n\"text\"\n42\n{}\n" + std::string(R"({"key":"a","type":"int"})") +
                      "\n" + R"({"key":"a","type":"int","value":{"x":1}})" + "\n" + kB,
                  {{"b", true}},
                  6},
        ParseCase{"truncated_last_line",
                  kA + "\n" + kB + "\n" + R"({"key":"c","type":"in)",
                  {{"a", 7}, {"b", true}},
                  1},
        ParseCase{"binary_junk_between_entries",
                  kA + "\n" + std::string("\x00\xff\xfe{\x01\"key", 9) + "\n" + kB,
                  {{"a", 7}, {"b", true}},
                  1},
        ParseCase{"trailing_garbage_after_an_entry", kA + " x\n" + kB, {{"b", true}}, 1},
        ParseCase{"deep_nesting", std::string(10000, '[') + "\n" + kA, {{"a", 7}}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StoreFileFormat, EveryValueReadsBackExactly) {
  // The last key contains a newline, which must be escaped for the line count below to match. NaN
  // is left out because it is unequal to itself and would make the map comparison fail.
  const StoreMap values = {
      {"", std::string("empty key")},
      {"bool", true},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"tenth", 0.1f},
      {"negzero", -0.0f},
      {"fmax", FLT_MAX},
      {"denorm", std::numeric_limits<float>::denorm_min()},
      {"ninf", -std::numeric_limits<float>::infinity()},
      {"text", std::string("quote \" backslash \\ newline \n tab \t é ✓")},
      {"key with spaces\nand a newline", std::string()},
  };
  std::string text = engine::formatStoreFile(values);
  engine::StoreFileContents back = engine::parseStoreFile(text);
  EXPECT_EQ(back.badEntries, 0u) << back.firstProblem;
  EXPECT_EQ(back.values, values);
  // -0.0f equals 0.0f, so the comparison above would not notice a lost sign.
  EXPECT_TRUE(std::signbit(std::get<float>(back.values.at("negzero"))));
  // One line per entry: a damaged line can only lose its own entry.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(values.size()));
}

TEST(StoreFileFormat, NotANumberSurvives) {
  StoreMap values = {{"nan", std::numeric_limits<float>::quiet_NaN()}};
  engine::StoreFileContents back = engine::parseStoreFile(engine::formatStoreFile(values));
  // An assertion, because at() below would throw if the key were missing.
  ASSERT_EQ(back.values.count("nan"), 1u);
  EXPECT_TRUE(std::isnan(std::get<float>(back.values.at("nan"))));
}

TEST(StoreFileFormat, FloatsAreWrittenInTheirShortestForm) {
  // Formatted as a float. Converted to double first, the value would come out as
  // 0.8999999761581421.
  EXPECT_EQ(engine::formatStoreFile({{"Scale_Ratio", 0.9f}}),
            "{\"key\":\"Scale_Ratio\",\"type\":\"float\",\"value\":0.9}\n");
  // A whole number keeps its ".0", so the text still reads as a float.
  EXPECT_EQ(engine::formatStoreFile({{"Scale_Ratio", 1.0f}}),
            "{\"key\":\"Scale_Ratio\",\"type\":\"float\",\"value\":1.0}\n");
}

// --- reading values ---

struct ReadCase {
  const char* name;
  StoreValue stored;
  // From here on, what each of the four getters must return for the one stored value.
  bool asBool;
  int32_t asInt;
  float asFloat;
  std::string asString;
};

class UserDefaultsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(UserDefaultsRead, ConvertsBetweenNumbersButNotStrings) {
  const ReadCase& c = GetParam();
  engine::MemoryUserDefaults store;
  // Stores the value with the setter of its own type, then the checks below read the same key
  // through all four getters.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The lambda is compiled once for each type the value can have. if constexpr discards the
        // calls that do not fit, such as setString with a bool, which would not compile.
        if constexpr (std::is_same_v<T, bool>) store.setBool("k", v);
        if constexpr (std::is_same_v<T, int32_t>) store.setInt("k", v);
        if constexpr (std::is_same_v<T, float>) store.setFloat("k", v);
        if constexpr (std::is_same_v<T, std::string>) store.setString("k", v);
      },
      c.stored);
  EXPECT_EQ(store.getBool("k"), c.asBool);
  EXPECT_EQ(store.getInt("k"), c.asInt);
  EXPECT_EQ(store.getFloat("k"), c.asFloat);
  EXPECT_EQ(store.getString("k"), c.asString);
}

// Any number other than zero reads as true. Fractions are cut toward zero, so 2.75 gives 2 and
// -2.75 gives -2, and 1e20 gives 0 because no int can hold it. Text is never converted in either
// direction: "12" reads as 0, and a number read as a string is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDefaultsRead,
    testing::Values(ReadCase{"bool_true", true, true, 1, 1.0f, ""},
                    ReadCase{"int_zero", 0, false, 0, 0.0f, ""},
                    ReadCase{"int_negative", -3, true, -3, -3.0f, ""},
                    ReadCase{"float_fraction", 2.75f, true, 2, 2.75f, ""},
                    ReadCase{"float_negative_fraction", -2.75f, true, -2, -2.75f, ""},
                    ReadCase{"float_beyond_int", 1e20f, true, 0, 1e20f, ""},
                    ReadCase{"string_digits", std::string("12"), false, 0, 0.0f, "12"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(UserDefaults, NeverWrittenKeysReadAsDefaults) {
  engine::MemoryUserDefaults store;
  // Gives the store some content, so the defaults come from the missing keys and not from an empty
  // store.
  store.setInt("other", 5);
  EXPECT_FALSE(store.getBool("IsLocalAppLanguage"));
  EXPECT_EQ(store.getInt("MyMultiLanguageID"), 0);
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.0f);
  EXPECT_EQ(store.getString("name"), "");
}

TEST(UserDefaults, ObserverSeesEveryWriteWithTypeAndValue) {
  engine::MemoryUserDefaults store;
  std::vector<std::string> seen;
  // Writes key, type and JSON value into one text, so the order of writes and all three parts are
  // compared at once.
  store.setWriteObserver([&](const std::string& key, const engine::StoreValue& value) {
    seen.push_back(key + " " + engine::storeTypeName(value) + " " +
                   platform::storeValueToJson(value).dump());
  });
  store.setBool("IsLocalAppLanguage", true);
  store.setInt("MyMultiLanguageID", 3);
  store.setFloat("Scale_Ratio", 0.9f);
  store.setFloat("Scale_Ratio", 0.9f);  // the same value again is still a write
  store.setString("name", "Zeve");
  EXPECT_EQ(seen, (std::vector<std::string>{"IsLocalAppLanguage bool true",
                                            "MyMultiLanguageID int 3", "Scale_Ratio float 0.9",
                                            "Scale_Ratio float 0.9", "name string \"Zeve\""}));
}

// --- the file store ---

class FileStore : public testing::Test {
 protected:
  std::string storePath() const { return dir.file(platform::FileUserDefaults::kFileName); }

  pmtest::TempDir dir;
  pmtest::LogCapture log;
};

TEST_F(FileStore, ValuesSurviveAReopen) {
  {
    platform::FileUserDefaults store(dir.path());
    store.setBool("IsLocalAppLanguage", true);
    store.setInt("MyMultiLanguageID", 2);
    store.setFloat("Scale_Ratio", 0.9f);
    store.setString("s", "two words");
    store.flush();
  }
  // The first store is already destroyed, so these values can only come from the file.
  platform::FileUserDefaults store(dir.path());
  EXPECT_TRUE(store.getBool("IsLocalAppLanguage"));
  EXPECT_EQ(store.getInt("MyMultiLanguageID"), 2);
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.9f);
  EXPECT_EQ(store.getString("s"), "two words");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileStore, UnflushedWritesAreSavedOnDestruction) {
  // The temporary store is destroyed at the end of this statement without a flush, so its
  // destructor has to save the value.
  platform::FileUserDefaults(dir.path()).setInt("n", 41);
  EXPECT_EQ(platform::FileUserDefaults(dir.path()).getInt("n"), 41);
}

TEST_F(FileStore, MakesItsDirectoryOnTheFirstFlush) {
  std::string nested = dir.file("a/b/c");
  {
    platform::FileUserDefaults store(nested);
    // Opening and reading a store whose directory does not exist gives defaults and logs nothing.
    EXPECT_EQ(store.getInt("n"), 0);
    store.setInt("n", 1);
    store.flush();
  }
  EXPECT_EQ(platform::FileUserDefaults(nested).getInt("n"), 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileStore, DamagedFileIsReportedOnceAndItsValidEntriesKept) {
  writeFile(storePath(), kA + "\n\x7f\x45LF\x02\x01\x01 junk\n" +
                             R"({"key":"x","type":"int","value":1e9999})" + "\n" + kB + "\n" +
                             R"({"key":"c","type":"str)");
  {
    platform::FileUserDefaults store(dir.path());
    EXPECT_EQ(store.getInt("a"), 7);
    EXPECT_TRUE(store.getBool("b"));
    EXPECT_EQ(store.getInt("x"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("3 invalid entries"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("line 2"), std::string::npos) << log.lines()[0];
    // Replaces the entry that was cut off. The flush writes the file anew from the values in
    // memory, so the damaged lines disappear.
    store.setInt("c", 3);
    store.flush();
  }
  // The next flush wrote a clean file.
  log.clear();
  platform::FileUserDefaults store(dir.path());
  EXPECT_EQ(store.values(), (StoreMap{{"a", 7}, {"b", true}, {"c", 3}}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileStore, OversizedFileIsReadOnlyAsFarAsTheLimit) {
  // The 17 MiB line crosses the 16 MiB limit, so entry a lies before the cut and entry b after it.
  std::string big = kA + "\n" + std::string(17u << 20, 'x') + "\n" + kB + "\n";
  writeFile(storePath(), big);
  platform::FileUserDefaults store(dir.path());
  EXPECT_EQ(store.values(), (StoreMap{{"a", 7}}));
  EXPECT_EQ(log.count("larger than 16 MiB"), 1u);
}

TEST_F(FileStore, FailingFlushIsLoggedOnceAndKeepsTheValues) {
  // A regular file where the directory should be.
  std::string blocked = dir.file("blocked");
  writeFile(blocked, "");
  platform::FileUserDefaults store(blocked);
  // Each of the three flushes fails, yet only the first is logged. The values stay in memory, so
  // the last one, 2, can still be read.
  for (int i = 0; i < 3; ++i) {
    store.setInt("n", i);
    store.flush();
  }
  EXPECT_EQ(store.getInt("n"), 2);
  EXPECT_EQ(log.count("cannot save"), 1u);
}

// --- crash safety ---

std::string payloadFor(int32_t n) {
  // A few KiB, so that a torn write would be visible.
  return std::string(1000 + static_cast<size_t>(n % 3000), static_cast<char>('a' + n % 26)) +
         std::to_string(n);
}

// The writer: continues the counter, flushing after every step, until it is killed. Tells the
// parent through `ready` once its first flush is on disk.
[[noreturn]] void writerProcess(const std::string& dir, int ready) {
  platform::FileUserDefaults store(dir);
  // Goes on from the saved number, so the counter keeps rising over all rounds.
  int32_t n = store.getInt("counter");
  for (bool first = true;; first = false) {
    ++n;
    store.setInt("counter", n);
    // The text depends on n alone, so the parent can work it out again from the counter. For 27 it
    // is 1027 times the letter b followed by "27".
    store.setString("payload", payloadFor(n));
    store.setFloat("half", static_cast<float>(n) / 2);
    store.flush();
    // One byte is enough, since the parent reads just once and then closes its end of the pipe.
    if (first) {
      char byte = 1;
      // Ends the child at once, without running destructors or the test framework's exit code a
      // second time.
      if (::write(ready, &byte, 1) != 1) ::_exit(3);
    }
  }
}

TEST_F(FileStore, WriterKilledAtRandomMomentsAlwaysLeavesAWrittenState) {
  constexpr int kRounds = 300;
  // A fixed seed repeats the same delays in each run, though the moment the writer is hit still
  // varies with scheduling.
  std::mt19937 rng(20240611);
  int32_t last = 0;
  for (int round = 0; round < kRounds; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      // Never returns, so the child cannot go on into the parent's checks or start children of its
      // own.
      writerProcess(dir.path(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    // Blocks until the first flush is reported. The parent has closed its own write end, so if the
    // child dies early the read returns 0 and does not hang.
    ssize_t got = ::read(pipeFds[0], &byte, 1);
    ::close(pipeFds[0]);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Checked after the child has been waited for, so a failure here leaves no writer running.
    ASSERT_EQ(got, 1) << "the writer died before its first flush";
    // The writer must have ended by the kill and not by an exit of its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    platform::FileUserDefaults store(dir.path());
    // Any damaged line would have been logged on opening, so an empty log means that the file
    // parsed completely.
    ASSERT_TRUE(log.lines().empty()) << "round " << round << ": " << log.lines()[0];
    int32_t counter = store.getInt("counter");
    // At least the flush the writer reported is there, and all three keys come from one flush.
    ASSERT_GT(counter, last) << "round " << round;
    // Recomputed from the counter, so a payload from another flush or a shortened one would not
    // match.
    ASSERT_EQ(store.getString("payload"), payloadFor(counter)) << "round " << round;
    ASSERT_EQ(store.getFloat("half"), static_cast<float>(counter) / 2) << "round " << round;
    // The next writer starts from this number and reports only after saving a higher one, which is
    // why the counter must grow by at least one each round.
    last = counter;
  }
  // Nothing but the store file and, at most, the temporary file of an interrupted flush.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // A kill can leave the temporary file behind, and later rounds then start with it in the
    // directory. It must not pile up under other names.
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == platform::FileUserDefaults::kFileName ||
                name == std::string(platform::FileUserDefaults::kFileName) + ".tmp")
        << name;
  }
}

}  // namespace
